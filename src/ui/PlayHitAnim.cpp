#include "src/ui/PlayHitAnim.h"

#include "engine/tween/tween.h"

namespace brelm {

void PlayHitAnim::PlayAnim() {
  if (!ThisRect) ThisRect = transform();
  StartAnim();
}

void PlayHitAnim::StartAnim() {
  engine::RectTransform* rect = ThisRect.Get();
  if (!rect) return;
  // A press during a press takes over from the scale the first one reached.
  engine::Tweens::Kill(rect);
  engine::Handle<engine::RectTransform> h(rect);
  float back = Time;
  engine::Tweens::Scale(rect, ScaleAll, Time).OnComplete([h, back] {
    if (h) engine::Tweens::Scale(h.Get(), 1.0f, back);
  });
}

}  // namespace brelm
