#pragma once
// The item rise: an icon with a plus label rises MoveDistance and is gone.
//
// Template type "PlayPropsMoveAnim"; the copy holds "NumText" and "Icon".
#include <string>

#include "engine/core/core.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace brelm {

class PlayPropsMoveAnim : public engine::Component {
 public:
  static constexpr const char* kName = "PlayPropsMoveAnim";
  std::string TypeName() const override { return kName; }

  void PlayAnim(engine::Vec2 start, const std::string& icon, int amount);

  bool IsPlayIn = false;
  engine::Vec2 StartV{};
  engine::Vec2 EndV{};
  float MoveDistance = 200;
  float MoveTime = 1;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Handle<engine::RectTransform> ThisRect;
  engine::Handle<engine::Text> NumText;
  engine::Handle<engine::Image> Icon;
};

}  // namespace brelm
