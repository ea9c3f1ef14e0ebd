#pragma once
// On the UI root: keeps a reference to the root's canvas. The engine draws canvases in screen
// space with no camera, so there is no camera to keep current across scene loads.
#include <string>

#include "engine/core/core.h"
#include "engine/ui/graphic.h"

namespace brelm {

class UICanvas : public engine::Component {
 public:
  engine::Handle<engine::Canvas> canvas;
  std::string TypeName() const override { return "UICanvas"; }

 protected:
  void Start() override { canvas = gameObject()->GetComponent<engine::Canvas>(); }
};

}  // namespace brelm
