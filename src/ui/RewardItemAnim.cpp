/*
 * Plays a one-shot reward. SetInfo places and fills the item, then starts the fades and the rise
 * side by side; the end of the rise destroys the object, so an item can be used only once.
 */
#include "src/ui/RewardItemAnim.h"

#include "engine/tween/tween.h"
#include "src/app/GameObjectSp.h"

namespace brelm {
namespace {

engine::TweenRef FadeTo(engine::Graphic* g, float alpha, float duration) {
  // The tween may outlive the graphic; the handle then makes reads give 0 and writes do nothing.
  engine::Handle<engine::Graphic> h(g);
  return engine::Tweens::To([h] { return h ? h->color.a : 0.0f; },
                            [h](float a) {
                              if (h) h->color.a = a;
                            },
                            alpha, duration)
      .SetTarget(g);
}

}  // namespace

void RewardItemAnim::SetInfo(engine::Vec2 point, float scale, engine::RectTransform* parent,
                             const std::string& icon, const std::string& text) {
  ThisRect = transform();
  Icon = GameObjectSp::Find<engine::Image>(gameObject(), "Icon");
  NumText = GameObjectSp::Find<engine::Text>(gameObject(), "NumText");
  if (parent) gameObject()->SetParent(parent->gameObject());
  StartY = point.y;
  // The rise grows with the scale: from y 100 at scale 0.5 it ends at 100 + 80 = 180.
  EndY = point.y + scale * kRise;
  engine::RectTransform* rect = ThisRect.Get();
  // Set after the parent change, since a local position is relative to the parent.
  rect->SetLocalPosition({point.x, point.y, 0});
  rect->localScale = {scale, scale, scale};
  if (Icon) GameObjectSp::SetSprite(Icon.Get(), icon);
  if (NumText) NumText->SetText(text);

  float half = Time * 0.5f;
  float alpha = Alpha;
  engine::Handle<engine::Image> icon_ref = Icon;
  engine::Handle<engine::Text> text_ref = NumText;
  // The icon takes the first half to reach full alpha, then icon and text fade to Alpha together.
  // With Time 1 each half is 0.5 seconds. Without an icon, the text waits out the first half
  // through a delay.
  if (Icon) {
    FadeTo(Icon.Get(), 1, half).OnComplete([icon_ref, text_ref, half, alpha] {
      if (icon_ref) FadeTo(icon_ref.Get(), alpha, half);
      if (text_ref) FadeTo(text_ref.Get(), alpha, half);
    });
  } else if (NumText) {
    FadeTo(NumText.Get(), alpha, half).SetDelay(half);
  }
  engine::Handle<engine::GameObject> self(gameObject());
  engine::Tweens::LocalMoveY(rect, EndY, Time).OnComplete([self] {
    if (self) engine::Destroy(self.Get());
  });
}

}  // namespace brelm
