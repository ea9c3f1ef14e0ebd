#pragma once
// The position shake. The rest position is saved at the first play and cleared only when a shake
// completes, so shakes in quick succession still return the object to where it stood.
#include <string>

#include "engine/core/core.h"

namespace brelm {

class PlayShakerAnim : public engine::Component {
 public:
  static constexpr const char* kName = "PlayShakerAnim";
  static constexpr engine::Vec2 kNoPosition{-1, -1};
  engine::Handle<engine::RectTransform> ThisRect;
  engine::Vec2 Original = kNoPosition;

  std::string TypeName() const override { return kName; }
  void PlayAnim();
  void StartAnim();
};

}  // namespace brelm
