/*
 * Scales a rect from zero to full size, using the object's own transform unless ThisRect was set
 * beforehand.
 */
#include "src/ui/PlayMinToMaxAnim.h"

#include "engine/tween/tween.h"

namespace brelm {

void PlayMinToMaxAnim::PlayAnim() {
  if (!ThisRect) ThisRect = transform();
  StartAnim();
}

void PlayMinToMaxAnim::StartAnim() {
  engine::RectTransform* rect = ThisRect.Get();
  if (!rect) return;
  // An older scale tween left running would work against the reset to zero.
  engine::Tweens::Kill(rect);
  rect->localScale = {0, 0, 0};
  engine::Tweens::Scale(rect, 1.0f, Time).SetEase(engine::Ease::OutBack);
}

}  // namespace brelm
