#include "src/Script/UIScript/level/UILevelTarget.h"

#include "src/ui/ShadowedText.h"

#include "engine/ui/ui_assets.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"
#include "src/app/ResManager.h"
#include "src/app/UIMananger.h"
#include "src/data/service/GameUserService.h"
#include "src/level/LevelController.h"
#include "src/level/flow/LevelGuideController.h"
#include "src/ui/LangController.h"

namespace brelm {

void UILevelTarget::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "LevelText"), LevelText);
  ctx.BindRef(TemplateContext::Field(fields, "ClearAllTarget"), ClearAllTarget);
  ctx.BindRef(TemplateContext::Field(fields, "DefautTarget"), DefautTarget);
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "Item"), Item);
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
  engine::StopAllCoroutines(this);
  rows_built_ = false;
  engine::StartCoroutine(this, MaskRoutine());
  engine::StartCoroutine(this, TargetRoutine());
  InitUI();
}

engine::Routine UILevelTarget::MaskRoutine() {
  co_await engine::WaitFixedStep{};
  AddBtnEvent();
}

engine::Routine UILevelTarget::TargetRoutine() {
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
      if (engine::GameObject* icon = row->Find("Icon"))
        if (auto* img = icon->GetComponent<engine::Image>()) {
          engine::Handle<engine::Image> hold(img);
          ResManager::Instance().Load<engine::SpriteAsset>(
              PathUtil::Instance().GetGameIcon(t.id),
              [hold](std::shared_ptr<const engine::SpriteAsset> sprite) {
                if (hold && sprite) hold->SetSprite(sprite->sprite);
              },
              ResLoadType::ADDRESS_ABLES);
        }
      if (engine::GameObject* n = row->Find("Num"))
        if (auto* text = n->GetComponent<engine::Text>()) text->SetText("x" + std::to_string(t.num));
      row->SetParent(Grid.Get(), false);
      row->SetActive(true);
      row->transform()->localScale = {1, 1, 1};
    }
  }
  co_await engine::WaitEndOfFrame{};
  rows_built_ = true;
}

void UILevelTarget::InitUI() {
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
  RemoveBtnEvent();
  gameObject()->SetActive(false);
}

void UILevelTarget::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UILevelTarget::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

}  // namespace brelm
