/*
 * Pulses the object by chaining two scale tweens, the second of which starts the cycle again
 * through ReLoad. Enabling resets the scale to 1, so only the first shrink starts there; later
 * ones start from 1.1.
 */
#include "src/ui/ScaleLoopAnim.h"

#include "engine/tween/tween.h"

namespace brelm {

void ScaleLoopAnim::Awake() { LoopObj = transform(); }

void ScaleLoopAnim::OnEnable() {
  if (LoopObj) LoopObj->localScale = {1, 1, 1};
  ReLoad();
}

void ScaleLoopAnim::OnDisable() {
  if (LoopObj) engine::Tweens::Kill(LoopObj.Get());
}

void ScaleLoopAnim::ReLoad() {
  engine::RectTransform* rect = LoopObj.Get();
  if (!rect) return;
  // Drops a cycle still running, or two chains would pull at the same scale.
  engine::Tweens::Kill(rect);
  engine::Handle<ScaleLoopAnim> self(this);
  engine::Handle<engine::RectTransform> h(rect);
  engine::Tweens::Scale(rect, 0.9f, kStepSeconds)
      .SetEase(engine::Ease::Linear)
      .OnComplete([self, h] {
        if (!h) return;
        engine::Tweens::Scale(h.Get(), 1.1f, kStepSeconds)
            .SetEase(engine::Ease::Linear)
            .OnComplete([self] {
              if (self && self->isActiveAndEnabled()) self->ReLoad();
            });
      });
}

}  // namespace brelm
