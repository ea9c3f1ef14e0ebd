/*
 * Shows the current win count against MaxLvWin each time the component is enabled, as a text and
 * as a bar that a tween fills from empty.
 */
#include "src/Script/UIScript/level/LvWinGift.h"

#include <algorithm>
#include <string>

#include "src/data/service/GameUserService.h"
#include "src/level/LevelController.h"

namespace brelm {

void LvWinGift::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "LvWinProg"), LvWinProg);
  ctx.BindRef(TemplateContext::Field(fields, "lvWinNum"), lvWinNum);
}

void LvWinGift::OnEnable() {
  const int win = GameUserService::Instance().LvWin();
  const int max = LevelController::Instance().MaxLvWin;
  if (engine::Text* t = lvWinNum.Get()) t->SetText(std::to_string(win) + "/" + std::to_string(max));
  engine::Image* bar = LvWinProg.Get();
  if (!bar) return;
  // A tween left from an earlier showing would go on writing fillAmount against the new one.
  if (fill_) fill_.Kill();
  bar->fillAmount = 0;
  bar->SetVerticesDirty();
  // With 3 wins of 10 the bar fills to 0.3. More wins than the maximum stop at a full bar, and a
  // maximum of 0 gives an empty bar instead of a division by zero.
  const float to = max > 0 ? std::clamp(float(win) / max, 0.0f, 1.0f) : 0.0f;
  engine::Handle<engine::Image> h(bar);
  fill_ = engine::Tweens::To([h] { return h ? h->fillAmount : 0.0f; },
                             [h](float v) {
                               if (engine::Image* b = h.Get()) {
                                 b->fillAmount = v;
                                 b->SetVerticesDirty();
                               }
                             },
                             to, kFillSeconds)
              .SetTarget(bar);
}

void LvWinGift::OnDisable() {
  if (fill_) fill_.Kill();
}

}  // namespace brelm
