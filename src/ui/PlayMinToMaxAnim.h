#pragma once
// The pop-in: from nothing to full size with an overshoot.
#include <string>

#include "engine/core/core.h"

namespace brelm {

class PlayMinToMaxAnim : public engine::Component {
 public:
  static constexpr const char* kName = "PlayMinToMaxAnim";
  engine::Handle<engine::RectTransform> ThisRect;
  float Time = 0.2f;

  std::string TypeName() const override { return kName; }
  void PlayAnim();
  void StartAnim();
};

}  // namespace brelm
