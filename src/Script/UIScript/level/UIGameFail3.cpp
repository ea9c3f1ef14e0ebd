/*
 * Records the loss as soon as the panel opens, then waits for a retry or a trip home. Both buttons
 * first ask GiftPopController about the energy gift and act only if no offer popped up. The target
 * rows come from the LevelTargetRows base through InitGrid, while the fades are the static ones of
 * UIGameFail.
 */
#include "src/Script/UIScript/level/UIGameFail3.h"

#include "src/Script/UIScript/level/UIGameFail.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/GameUserService.h"
#include "src/events/FlyController.h"
#include "src/events/HomeActController.h"
#include "src/level/HardLvController.h"
#include "src/level/LevelController.h"
#include "src/level/RandomLvController.h"
#include "src/shop/GiftPopController.h"
#include "src/ui/LangController.h"
#include "src/ui/ShadowedText.h"

namespace brelm {

void UIGameFail3::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  // The row fields belong to the second base class, so they need their own read beside that of
  // UIEffectPanel.
  ReadRowFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "LevelText"), LevelText);
  ctx.BindRef(TemplateContext::Field(fields, "StartBtn"), StartBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
}

void UIGameFail3::Start() {
  engine::Handle<UIGameFail3> self(this);
  auto guard = [self](void (UIGameFail3::*op)()) {
    return [self, op] {
      if (UIGameFail3* p = self.Get(); p && !p->Blocked()) (p->*op)();
    };
  };
  if (StartBtn) StartBtn->onClick.AddListener(guard(&UIGameFail3::OnClickStart));
  if (CloseBtn) CloseBtn->onClick.AddListener(guard(&UIGameFail3::OnClickClose));
}

void UIGameFail3::OnEnter(const Params& param) {
  (void)param;
  UIGameFail::OpenFade(this, UpMaskBtn.Get());
  // Reset before BuildRows is started, so the flag left by the previous opening does not pass for
  // this one.
  rows_built_ = false;
  engine::StartCoroutine(this, InitGrid());
  InitUI();
  // A reopening after the energy pack counts as one more loss.
  RecordFail();
}

void UIGameFail3::InitUI() {
  SetShadowedText(LevelText.Get(), LangController::Convert("关卡") + " " +
                                       std::to_string(GameUserService::Instance().Lv()));
}

// The counter raised here under kFailTrack has the same key that UIGameWin::UpTrack reads, so
// losses recorded on this panel appear in the report sent at a win. The two strings must stay
// equal.
void UIGameFail3::RecordFail() {
  HardLvController::Instance().SetFail();
  RandomLvController::Instance().SetFail();
  FlyController::Instance().AddFailNum();
  AchiService::Instance().AddEveryTrackNum(kFailTrack, 1);
}

void UIGameFail3::OnClickStart() {
  // The callback receives true when the offer opened; the retry is then dropped and the player has
  // to tap again. It captures nothing, so it does not depend on this panel still existing.
  GiftPopController::Instance().JudgeEnergyGift([](bool popped) {
    if (!popped) LevelController::Instance().RetryPlayLevel();
  });
}

void UIGameFail3::OnClickClose() {
  GiftPopController::Instance().JudgeEnergyGift([](bool popped) {
    if (popped) return;
    UIMananger& ui = UIMananger::Instance();
    // The level and this panel are hidden before the main screen is shown, and the home buttons
    // are refreshed last, once that screen has been requested. If the offer popped, none of this
    // happens and the panel stays open.
    ui.HideByName("UILevel");
    ui.Hide<UIGameFail3>();
    ui.ShowByName(UIMananger::kMainControl);
    HomeActController::Instance().RefreshHomeBtn();
  });
}

void UIGameFail3::OnExit(const Params& param) {
  (void)param;
  UIGameFail::CloseFade(this, UpMaskBtn.Get());
}

void UIGameFail3::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UIGameFail3::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

}  // namespace brelm
