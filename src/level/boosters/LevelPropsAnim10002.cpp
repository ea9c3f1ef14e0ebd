/*
 * Builds one tween sequence for the wheel's whole run. The caller's action fires from a callback
 * in the middle, and the last callback hides UINull and destroys the object. The callbacks reach
 * the component through a handle, since it may be gone when they run.
 */
#include "src/level/boosters/LevelPropsAnim10002.h"

#include "engine/tween/tween.h"
#include "src/Script/UIScript/team/UINull.h"
#include "src/app/UIMananger.h"

namespace brelm {

using engine::Ease;
using engine::Tweens;

void LevelPropsAnim10002::PlayPropsAnim(std::function<void()> endAction) {
  ThisRect = engine::Handle<engine::RectTransform>(transform());
  engine::RectTransform* r = ThisRect.Get();
  EndAction = std::move(endAction);
  r->anchoredPosition = StartV;
  engine::Handle<LevelPropsAnim10002> self(this);
  engine::SequenceRef seq = Tweens::Sequence();
  seq.Append(Tweens::AnchorPos(r, EndV, 0.5f).SetEase(Ease::InOutBack));
  seq.AppendCallback([self] {
    LevelPropsAnim10002* a = self.Get();
    if (!a || !a->ThisRect) return;
    // Spins on until the effect is gone.
    Tweens::RotateZ(a->ThisRect.Get(), -360, 1, engine::RotateMode::Add)
        .SetEase(Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
  });
  seq.Append(Tweens::Scale(r, 2, 0.6f));
  // Reached at 0.5 + 0.6 = 1.1 s, once the wheel is at scale 2.
  seq.AppendCallback([self] {
    if (LevelPropsAnim10002* a = self.Get())
      if (a->EndAction) a->EndAction();
  });
  // The scale is already 2, so this step just holds the size until 1.5 s.
  seq.Append(Tweens::Scale(r, 2, 0.4f));
  seq.Append(Tweens::Scale(r, 1, 0.6f));
  seq.Append(Tweens::AnchorPos(r, EndV2, 0.5f).SetEase(Ease::InOutBack));
  seq.AppendCallback([self] {
    UIMananger::Instance().Hide<UINull>();
    if (LevelPropsAnim10002* a = self.Get()) engine::Destroy(a->gameObject());
  });
  seq.SetTarget(r);
}

}  // namespace brelm
