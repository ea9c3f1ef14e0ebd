#include "src/ui/PlayMagnifyAnim.h"

#include "engine/tween/tween.h"

namespace brelm {

void PlayMagnifyAnim::PlayAnim() {
  if (!ThisRect) ThisRect = transform();
  StartAnim();
}

void PlayMagnifyAnim::StartAnim() {
  engine::RectTransform* rect = ThisRect.Get();
  if (!rect) return;
  // A magnify during a magnify takes over from where the first one stands.
  engine::Tweens::Kill(rect);
  engine::Handle<engine::RectTransform> h(rect);
  float back = Time;
  engine::Tweens::Scale(rect, ScaleAll, Time).OnComplete([h, back] {
    if (h) engine::Tweens::Scale(h.Get(), 1.0f, back);
  });
}

}  // namespace brelm
