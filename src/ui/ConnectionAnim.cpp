/*
 * Spins the bound rect by chaining single turns: each finished turn calls ReLoad, which starts the
 * next, until OnDisable kills the tween.
 */
#include "src/ui/ConnectionAnim.h"

#include "engine/tween/tween.h"

namespace brelm {

void ConnectionAnim::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "Circle"), Circle);
}

void ConnectionAnim::OnEnable() { ReLoad(); }
void ConnectionAnim::OnDisable() {
  if (Circle) engine::Tweens::Kill(Circle.Get());
}

void ConnectionAnim::ReLoad() {
  engine::RectTransform* rect = Circle.Get();
  if (!rect) return;
  engine::Tweens::Kill(rect);
  // The turn ends at -360, so each one has to begin again from 0.
  rect->localRotationZ = 0;
  engine::Handle<ConnectionAnim> self(this);
  engine::Tweens::RotateZ(rect, -360, kTurnSeconds, engine::RotateMode::FastBeyond360)
      .SetEase(engine::Ease::Linear)
      .OnComplete([self] {
        if (self && self->isActiveAndEnabled()) self->ReLoad();
      });
}

}  // namespace brelm
