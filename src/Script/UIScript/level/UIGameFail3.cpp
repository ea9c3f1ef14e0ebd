#include "src/Script/UIScript/level/UIGameFail3.h"

#include <memory>

#include "engine/ui/ui_assets.h"
#include "src/Script/UIScript/level/UIGameFail.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"
#include "src/app/ResManager.h"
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
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "LevelText"), LevelText);
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "Item"), Item);
  ctx.BindRef(TemplateContext::Field(fields, "ClearAllTarget"), ClearAllTarget);
  ctx.BindRef(TemplateContext::Field(fields, "DefautTarget"), DefautTarget);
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
  rows_built_ = false;
  engine::StartCoroutine(this, InitGrid());
  InitUI();
  // A reopening after the energy pack counts as one more loss.
  RecordFail();
}

engine::Routine UIGameFail3::InitGrid() {
  GameObjectSp::DestroyChild(Grid.Get());
  co_await engine::WaitFixedStep{};
  const std::vector<TargetCnf> targets = LevelController::Instance().FinishTarget;
  if (targets.empty()) {
    if (DefautTarget) DefautTarget->SetActive(false);
    if (ClearAllTarget) ClearAllTarget->SetActive(true);
  } else {
    if (ClearAllTarget) ClearAllTarget->SetActive(false);
    if (DefautTarget) DefautTarget->SetActive(true);
    for (const TargetCnf& t : targets) {
      if (!Item || !Grid) break;
      engine::GameObject* row = engine::Instantiate(Item.Get());
      if (auto* icon = GameObjectSp::Find<engine::Image>(row, "Icon"))
        GameObjectSp::SetSprite(icon, PathUtil::Instance().GetGameIcon(t.id));
      if (auto* num = GameObjectSp::Find<engine::Text>(row, "Num")) num->SetText("x" + std::to_string(t.num));
      row->SetParent(Grid.Get(), false);
      row->SetActive(true);
      row->transform()->localScale = {1, 1, 1};
    }
  }
  co_await engine::WaitEndOfFrame{};
  rows_built_ = true;
}

void UIGameFail3::InitUI() {
  SetShadowedText(LevelText.Get(), LangController::Convert("关卡") + " " +
                                       std::to_string(GameUserService::Instance().Lv()));
}

void UIGameFail3::RecordFail() {
  HardLvController::Instance().SetFail();
  RandomLvController::Instance().SetFail();
  FlyController::Instance().AddFailNum();
  AchiService::Instance().AddEveryTrackNum(kFailTrack, 1);
}

void UIGameFail3::OnClickStart() {
  GiftPopController::Instance().JudgeEnergyGift([](bool popped) {
    if (!popped) LevelController::Instance().RetryPlayLevel();
  });
}

void UIGameFail3::OnClickClose() {
  GiftPopController::Instance().JudgeEnergyGift([](bool popped) {
    if (popped) return;
    UIMananger& ui = UIMananger::Instance();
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
