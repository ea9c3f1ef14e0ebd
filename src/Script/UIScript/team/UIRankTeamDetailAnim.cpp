/*
 * Each activation kills the tween still running on the bubble's transform before restarting the
 * pop, so a quick reopen never leaves two scalings competing.
 */
#include "src/Script/UIScript/team/UIRankTeamDetailAnim.h"

#include "engine/tween/tween.h"

namespace brelm {

void UIRankTeamDetailAnim::Awake() { ThisRect = engine::Handle<engine::RectTransform>(transform()); }

void UIRankTeamDetailAnim::SetPos() {
  engine::RectTransform* rt = ThisRect.Get();
  if (!rt) return;
  engine::Tweens::Kill(rt);
  rt->localScale = {kStartScale, kStartScale, 0};
  engine::Tweens::Scale(rt, engine::Vec3{1, 1, 1}, kPopSeconds).SetEase(engine::Ease::OutBack);
}

}  // namespace brelm
