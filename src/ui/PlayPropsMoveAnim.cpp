/*
 * Fills in an icon and an amount label, lifts them in one tween and destroys the object at its
 * end. PlayAnim uses the rect cached by Awake, so Awake must come first.
 */
#include "src/ui/PlayPropsMoveAnim.h"

#include "engine/tween/tween.h"
#include "src/app/GameObjectSp.h"
#include "src/app/ToolUtil.h"

namespace brelm {

void PlayPropsMoveAnim::Awake() {
  ThisRect = transform();
  NumText = GameObjectSp::Find<engine::Text>(gameObject(), "NumText");
  Icon = GameObjectSp::Find<engine::Image>(gameObject(), "Icon");
}

void PlayPropsMoveAnim::OnEnable() {
  // A rise that was hidden midway is dropped when shown again; before PlayAnim the flag is false
  // and nothing happens.
  if (IsPlayIn) engine::Destroy(gameObject());
}

void PlayPropsMoveAnim::PlayAnim(engine::Vec2 start, const std::string& icon, int amount) {
  if (NumText) NumText->SetText("+" + ToolUtil::Instance().ConversionUnit(amount));
  if (Icon) GameObjectSp::SetSprite(Icon.Get(), icon);
  IsPlayIn = true;
  StartV = start;
  // X stays as given; a start of (0, -50) ends at (0, 150) with the default distance.
  EndV = {start.x, start.y + MoveDistance};
  engine::RectTransform* rect = ThisRect.Get();
  rect->SetLocalPosition({start.x, start.y, 0});
  engine::Tweens::Kill(rect);
  engine::Handle<engine::GameObject> self(gameObject());
  engine::Tweens::LocalMoveY(rect, EndV.y, MoveTime)
      .SetEase(engine::Ease::OutCubic)
      .OnComplete([self] {
        if (self) engine::Destroy(self.Get());
      });
}

}  // namespace brelm
