/*
 * Shows the pop-up before a level, behind a mask that swallows clicks just after opening. OnEnter
 * raises the mask, ends the coroutines of an earlier opening, then starts one that lowers the mask
 * and one that builds the target rows, while InitUI writes the level number. The start button goes
 * on into the level; the close button only hides the panel.
 */
#include "src/Script/UIScript/level/UILevelTarget.h"

#include "src/ui/ShadowedText.h"

#include "src/app/UIMananger.h"
#include "src/data/service/GameUserService.h"
#include "src/events/CollectController.h"
#include "src/level/LevelController.h"
#include "src/level/flow/LevelGuideController.h"
#include "src/ui/LangController.h"

namespace brelm {

void UILevelTarget::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  ReadRowFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "LevelText"), LevelText);
  ctx.BindRef(TemplateContext::Field(fields, "StartBtn"), StartBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
}

void UILevelTarget::Start() {
  engine::Handle<UILevelTarget> self(this);
  if (StartBtn)
    StartBtn->onClick.AddListener([self] {
      if (UILevelTarget* p = self.Get(); p && !p->Blocked()) p->OnClickStart();
    });
  if (CloseBtn)
    CloseBtn->onClick.AddListener([self] {
      if (UILevelTarget* p = self.Get(); p && !p->Blocked()) p->OnClickClose();
    });
}

void UILevelTarget::OnEnter(const Params& param) {
  (void)param;
  TakeParts();
  // No pop: the panel stands still while the targets fill in.
  if (UIGroup) UIGroup->alpha = 1;
  RemoveBtnEvent();
  // Earlier coroutines must end first: an old MaskRoutine could lower the mask just raised, and
  // two BuildRows could work on the same rows.
  engine::StopAllCoroutines(this);
  rows_built_ = false;
  engine::StartCoroutine(this, MaskRoutine());
  engine::StartCoroutine(this, BuildRows());
  InitUI();
}

engine::Routine UILevelTarget::MaskRoutine() {
  co_await engine::WaitFixedStep{};
  AddBtnEvent();
}

void UILevelTarget::InitUI() {
  // The target panel opening is when the level learns its collection face.
  CollectController::Instance().InitTargetID();
  SetShadowedText(LevelText.Get(), LangController::Convert("关卡") + " " +
                                       std::to_string(GameUserService::Instance().Lv()));
}

void UILevelTarget::OnClickStart() {
  LevelGuideController::Instance().LevelInitGuide();
  LevelController::Instance().PlayLevel();
}

void UILevelTarget::OnClickClose() { UIMananger::Instance().Hide<UILevelTarget>(); }

void UILevelTarget::OnExit(const Params& param) {
  (void)param;
  // Leaves the mask up, so taps are refused from here until the next opening lowers it.
  RemoveBtnEvent();
  gameObject()->SetActive(false);
}

// Despite the names, neither this nor RemoveBtnEvent touches a listener: those from Start stay,
// and their Blocked test reads the mask these two switch.
void UILevelTarget::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UILevelTarget::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

}  // namespace brelm
