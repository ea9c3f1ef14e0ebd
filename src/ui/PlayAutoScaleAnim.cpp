/*
 * Runs a two-part scale tween whose second completion calls PlayAnim again, so the loop lasts
 * until the object is disabled or destroyed.
 */
#include "src/ui/PlayAutoScaleAnim.h"

#include "src/ui/MotionTypes.h"

namespace brelm {

void PlayAutoScaleAnim::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.Read(fields, "IsAuto", IsAuto);
  ReadEaseField(fields, "MinEase", ctx, MinEase);
  ReadEaseField(fields, "MaxEase", ctx, MaxEase);
  ctx.Read(fields, "Time", Time);
  ctx.Read(fields, "MinVal", MinVal);
  ctx.Read(fields, "MaxVal", MaxVal);
}

void PlayAutoScaleAnim::Awake() {
  if (!ThisRect) ThisRect = transform();
}

// Awake and the first OnEnable run together, so starting here covers the first wake too.
void PlayAutoScaleAnim::OnEnable() {
  if (IsAuto) PlayAnim();
}

void PlayAutoScaleAnim::OnDisable() {
  // Killing the tween breaks the chain, because the next cycle starts only from a completion.
  // OnEnable starts a fresh one if IsAuto is set.
  if (ThisRect) engine::Tweens::Kill(ThisRect.Get());
}

void PlayAutoScaleAnim::PlayAnim() {
  engine::RectTransform* rect = ThisRect.Get();
  if (!rect) return;
  // A second call would otherwise leave two loops scaling the same rect.
  engine::Tweens::Kill(rect);
  engine::Handle<PlayAutoScaleAnim> self(this);
  engine::Handle<engine::RectTransform> h(rect);
  // Time covers the whole cycle: 1.2 gives 0.6 s to MinVal and 0.6 s to MaxVal.
  float half = Time * 0.5f;
  engine::Tweens::Scale(rect, MinVal, half).SetEase(MinEase).OnComplete([self, h, half] {
    if (!self || !h) return;
    engine::Tweens::Scale(h.Get(), self->MaxVal, half)
        .SetEase(self->MaxEase)
        .OnComplete([self] {
          if (self && self->isActiveAndEnabled()) self->PlayAnim();
        });
  });
}

}  // namespace brelm
