#pragma once
// The short magnify: up to ScaleAll and back to 1.
#include <string>

#include "engine/core/core.h"

namespace brelm {

class PlayMagnifyAnim : public engine::Component {
 public:
  static constexpr const char* kName = "PlayMagnifyAnim";
  engine::Handle<engine::RectTransform> ThisRect;
  float ScaleAll = 1.08f;
  float Time = 0.03f;

  std::string TypeName() const override { return kName; }
  void PlayAnim();
  void StartAnim();
};

}  // namespace brelm
