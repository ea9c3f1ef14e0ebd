#include "src/Script/UIScript/level/UILevelKingDialog.h"

#include <utility>

#include "src/app/UIMananger.h"
#include "src/events/HomeActController.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/flow/LevelKingController.h"

namespace brelm {

void UILevelKingDialog::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
  ctx.BindRef(TemplateContext::Field(fields, actionField_), ActionBtn);
}

void UILevelKingDialog::Start() {
  engine::Handle<UILevelKingDialog> self(this);
  auto guard = [self](bool action) {
    return [self, action] {
      UILevelKingDialog* p = self.Get();
      if (!p || p->Blocked()) return;
      if (action)
        p->OnClickAction();
      else
        p->OnClickClose();
    };
  };
  if (CloseBtn) CloseBtn->onClick.AddListener(guard(false));
  if (ActionBtn) ActionBtn->onClick.AddListener(guard(true));
}

void UILevelKingDialog::OnEnter(const Params& param) {
  (void)param;
  TakeParts();
  // No base pop.
  if (UIGroup) {
    engine::Tweens::Kill(UIGroup.Get());
    UIGroup->alpha = 1;
  }
  RemoveBtnEvent();
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, MaskRoutine());
}

engine::Routine UILevelKingDialog::MaskRoutine() {
  co_await engine::WaitFixedStep{};
  AddBtnEvent();
}

void UILevelKingDialog::OnExit(const Params& param) {
  (void)param;
  RemoveBtnEvent();
  gameObject()->SetActive(false);
}

void UILevelKingDialog::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UILevelKingDialog::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

void UILevelKingDialog::GoHome(std::function<void()> hide) {
  UIMananger::Instance().ShowByName(UIMananger::kMainControl,
                                    [hide = std::move(hide)](UIPanel*) { hide(); });
  HomeActController::Instance().RefreshHomeBtn();
}

void UILevelKingExit::OnClickClose() { UIMananger::Instance().Hide<UILevelKingExit>(); }

void UILevelKingExit::OnClickExit() {
  GoHome([] {
    UIMananger& ui = UIMananger::Instance();
    ui.Hide<UILevelKingExit>();
    ui.HideByName("UILevelKing");
  });
}

void UILevelKingFail::OnClickClose() {
  GoHome([] {
    UIMananger& ui = UIMananger::Instance();
    if (LevelFinishController::Instance().FinishType == 1) ui.HideByName("UILevelKing");
    ui.Hide<UILevelKingFail>();
  });
}

void UILevelKingFail::OnClickStart() {
  LevelKingController::Instance().ExeRetry([] { LevelController::Instance().RetryLevelSaveKing(); });
}

}  // namespace brelm
