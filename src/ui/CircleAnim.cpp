#include "src/ui/CircleAnim.h"

#include "engine/tween/tween.h"

namespace brelm {

void CircleAnim::Awake() { Circle = transform(); }
void CircleAnim::OnEnable() { ReLoad(); }
void CircleAnim::OnDisable() {
  if (Circle) engine::Tweens::Kill(Circle.Get());
}

void CircleAnim::ReLoad() {
  engine::RectTransform* rect = Circle.Get();
  if (!rect) return;
  engine::Tweens::Kill(rect);
  rect->localRotationZ = 0;
  engine::Handle<CircleAnim> self(this);
  // A full clockwise turn: -360 the long way, not the zero-length short way.
  engine::Tweens::RotateZ(rect, -360, kTurnSeconds, engine::RotateMode::FastBeyond360)
      .SetEase(engine::Ease::Linear)
      .OnComplete([self] {
        if (self && self->isActiveAndEnabled()) self->ReLoad();
      });
}

}  // namespace brelm
