/*
 * Shows an icon with a converted amount label, moves it upwards and destroys the object when the
 * tween completes. Awake has to run before PlayAnim, which uses the cached rect directly.
 */
#include "src/ui/PlayGetPropsMoveAnim.h"

#include "engine/tween/tween.h"
#include "src/app/GameObjectSp.h"
#include "src/app/GameUtil.h"

namespace brelm {

void PlayGetPropsMoveAnim::Awake() {
  ThisRect = transform();
  NumText = GameObjectSp::Find<engine::Text>(gameObject(), "NumText");
  Icon = GameObjectSp::Find<engine::Image>(gameObject(), "Icon");
  CollectIcon = gameObject()->Find("CollectIcon");
}

void PlayGetPropsMoveAnim::OnEnable() {
  if (IsPlayIn) engine::Destroy(gameObject());
}

// Each character becomes one sprite tag, and a character other than + and x is put into the tag as
// it stands, so the input should otherwise hold digits only. "x3" becomes "<sprite=10><sprite=3>".
std::string PlayGetPropsMoveAnim::ConvertText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '+')
      out += "<sprite=11>";
    else if (c == 'x')
      out += "<sprite=10>";
    else
      out += std::string("<sprite=") + c + ">";
  }
  return out;
}

void PlayGetPropsMoveAnim::PlayAnim(engine::Vec2 start, const std::string& icon, int amount,
                                    float time, int type) {
  MoveTime = time;
  if (NumText) NumText->SetText(ConvertText("+" + std::to_string(amount)));
  // Type 0 shows the item icon with the given sprite; other values show CollectIcon and leave the
  // sprite name unused.
  bool collect = type != 0;
  if (Icon) {
    Icon->gameObject()->SetActive(!collect);
    if (!collect) GameObjectSp::SetSprite(Icon.Get(), icon);
  }
  if (CollectIcon) CollectIcon->SetActive(collect);
  IsPlayIn = true;
  StartV = start;
  // With RatioH at 0.8 the default distance of 150 becomes a rise of 120.
  EndV = {start.x, start.y + MoveDistance * GameUtil::RatioH()};
  engine::RectTransform* rect = ThisRect.Get();
  rect->SetLocalPosition({start.x, start.y, 0});
  // An earlier rise left running would move the same rect and destroy the object at its own end.
  engine::Tweens::Kill(rect);
  engine::Handle<engine::GameObject> self(gameObject());
  engine::Tweens::LocalMoveY(rect, EndV.y, MoveTime)
      .SetEase(engine::Ease::OutCubic)
      .OnComplete([self] {
        if (self) engine::Destroy(self.Get());
      });
}

}  // namespace brelm
