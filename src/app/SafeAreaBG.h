#pragma once
// Stretches a background up over the top safe-area inset, once, when it is created (portrait only):
// inside a panel lowered by the inset it reaches the screen's top edge and a little beyond.
#include <string>

#include "engine/core/core.h"

namespace brelm {

class SafeAreaBG : public engine::Component {
 public:
  std::string TypeName() const override { return "SafeAreaBG"; }

 protected:
  void Awake() override;
};

}  // namespace brelm
