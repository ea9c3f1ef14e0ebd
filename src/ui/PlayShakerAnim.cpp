/*
 * Shakes a rect and puts it back at a saved position when the shake completes.
 */
#include "src/ui/PlayShakerAnim.h"

#include "engine/tween/tween.h"

namespace brelm {

void PlayShakerAnim::PlayAnim() {
  if (!ThisRect) ThisRect = transform();
  // Saves only when nothing is saved yet. If the rest position is (20, 30) and a second play comes
  // while the shake stands at (27, 30), (20, 30) is kept.
  if (ThisRect && Original == kNoPosition) {
    engine::Vec3 p = ThisRect->localPosition();
    Original = {p.x, p.y};
  }
  StartAnim();
}

void PlayShakerAnim::StartAnim() {
  engine::RectTransform* rect = ThisRect.Get();
  if (!rect) return;
  engine::Tweens::Kill(rect);
  // Shake about the saved rest position, not about wherever an interrupted shake left us.
  if (!(Original == kNoPosition)) rect->SetLocalPosition({Original.x, Original.y, 0});
  engine::Handle<PlayShakerAnim> self(this);
  engine::Tweens::ShakeLocalPosition(rect, 0.15f, 60, 40, 120, false, false).OnComplete([self] {
    if (!self || !self->ThisRect) return;
    // Put back first, then clear: the next PlayAnim then saves afresh, so the object may be moved
    // between shakes.
    self->ThisRect->SetLocalPosition({self->Original.x, self->Original.y, 0});
    self->Original = kNoPosition;
  });
}

}  // namespace brelm
