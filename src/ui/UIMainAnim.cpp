/*
 * A slide first jumps to its starting position and then tweens one axis to the other position.
 * directionAnim chooses only the axis, so Up and Down behave alike; which way the part travels
 * follows from StartV2 and EndV2.
 */
#include "src/ui/UIMainAnim.h"

#include "src/ui/MotionTypes.h"

namespace brelm {

void UIMainAnim::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "AnimCom"), AnimCom);
  ctx.Read(fields, "StartV2", StartV2);
  ctx.Read(fields, "EndV2", EndV2);
  ReadDirectionField(fields, "directionAnim", ctx, directionAnim);
  ctx.Read(fields, "duration", duration);
}

void UIMainAnim::Awake() {
  if (AnimCom) rectTransform = AnimCom->transform();
}

engine::TweenRef UIMainAnim::ToStart() { return Slide(EndV2, StartV2); }
void UIMainAnim::ToEnd() { Slide(StartV2, EndV2); }

engine::TweenRef UIMainAnim::Slide(engine::Vec2 from, engine::Vec2 to) {
  // AnimCom may be set by code after the wake.
  if (!rectTransform && AnimCom) rectTransform = AnimCom->transform();
  engine::RectTransform* rect = rectTransform.Get();
  if (!rect) return {};
  // Sets both axes, though just one is tweened: sliding Up from (5, 300) to (0, 0) ends at (5, 0).
  rect->anchoredPosition = from;
  switch (directionAnim) {
    case DirectionAnim::Up:
    case DirectionAnim::Down:
      return engine::Tweens::AnchorPosY(rect, to.y, duration);
    case DirectionAnim::Left:
    case DirectionAnim::Right:
      return engine::Tweens::AnchorPosX(rect, to.x, duration);
  }
  return {};
}

}  // namespace brelm
