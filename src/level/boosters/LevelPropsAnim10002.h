#pragma once
// The shuffle on the level screen: a spinning wheel slides in from the left, grows, has the board
// dealt again at its largest, shrinks and slides out to the right; then the tap blocker goes and
// the effect removes itself, 2.6 s after it started.
#include <functional>
#include <string>

#include "engine/core/core.h"

namespace brelm {

class LevelPropsAnim10002 : public engine::Component {
 public:
  static constexpr const char* kName = "LevelPropsAnim10002";
  engine::Handle<engine::RectTransform> ThisRect;
  engine::Vec2 StartV{-760, 0};
  engine::Vec2 EndV{0, 0};
  engine::Vec2 EndV2{760, 0};
  std::function<void()> EndAction;

  std::string TypeName() const override { return kName; }
  void PlayPropsAnim(std::function<void()> endAction);
};

}  // namespace brelm
