#pragma once
// The press: a quick squeeze to ScaleAll and back to 1.
#include <string>

#include "engine/core/core.h"

namespace brelm {

class PlayHitAnim : public engine::Component {
 public:
  static constexpr const char* kName = "PlayHitAnim";
  engine::Handle<engine::RectTransform> ThisRect;
  float ScaleAll = 0.95f;
  float Time = 0.05f;

  std::string TypeName() const override { return kName; }
  void PlayAnim();
  void StartAnim();
};

}  // namespace brelm
