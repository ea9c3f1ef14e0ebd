#pragma once
// The level reward rise: an item icon (or the collection icon) with a plus label in sprite
// digits rises for the caller's time and is gone. The rise scales with the screen so it covers
// the same share of a narrow screen.
//
// Template type "PlayGetPropsMoveAnim"; the copy holds "NumText" (a label with a sprite set:
// digits 0..9, 10 the times sign, 11 the plus sign), "Icon" and, as a direct child,
// "CollectIcon".
#include <string>

#include "engine/core/core.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace brelm {

class PlayGetPropsMoveAnim : public engine::Component {
 public:
  static constexpr const char* kName = "PlayGetPropsMoveAnim";
  std::string TypeName() const override { return kName; }

  void PlayAnim(engine::Vec2 start, const std::string& icon, int amount, float time, int type);
  // "+25" -> "<sprite=11><sprite=2><sprite=5>".
  static std::string ConvertText(const std::string& text);

  bool IsPlayIn = false;
  engine::Vec2 StartV{};
  engine::Vec2 EndV{};
  float MoveDistance = 150;
  float MoveTime = 0.8f;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Handle<engine::RectTransform> ThisRect;
  engine::Handle<engine::Text> NumText;
  engine::Handle<engine::Image> Icon;
  engine::Handle<engine::GameObject> CollectIcon;
};

}  // namespace brelm
