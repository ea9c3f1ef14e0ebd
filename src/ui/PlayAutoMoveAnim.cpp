/*
 * Places a rect at one point and tweens it along a single axis to another, with Awake caching the
 * rect that each later slide needs.
 */
#include "src/ui/PlayAutoMoveAnim.h"

#include "src/ui/MotionTypes.h"

namespace brelm {

void PlayAutoMoveAnim::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.Read(fields, "StartV2", StartV2);
  ctx.Read(fields, "EndV2", EndV2);
  ReadDirectionField(fields, "directionAnim", ctx, directionAnim);
  ctx.Read(fields, "duration", duration);
  ReadEaseField(fields, "AnimEase", ctx, AnimEase);
}

void PlayAutoMoveAnim::Awake() { rectTransform = transform(); }

void PlayAutoMoveAnim::OnEnable() {
  if (rectTransform) ToStart();
}

void PlayAutoMoveAnim::ToStart() { Slide(EndV2, StartV2); }
void PlayAutoMoveAnim::ToEnd() { Slide(StartV2, EndV2); }

// Both axes jump to the from point but only one is tweened, so the other keeps its from value.
// With Left, EndV2 (300, 50) and StartV2 (0, 0), ToStart comes to rest at (0, 50).
void PlayAutoMoveAnim::Slide(engine::Vec2 from, engine::Vec2 to) {
  engine::RectTransform* rect = rectTransform.Get();
  if (!rect) return;
  rect->anchoredPosition = from;
  switch (directionAnim) {
    case DirectionAnim::Up:
    case DirectionAnim::Down:
      engine::Tweens::AnchorPosY(rect, to.y, duration).SetEase(AnimEase);
      break;
    case DirectionAnim::Left:
    case DirectionAnim::Right:
      engine::Tweens::AnchorPosX(rect, to.x, duration).SetEase(AnimEase);
      break;
  }
}

}  // namespace brelm
