/*
 * Shows a quit prompt whose mask object doubles as the input lock: while UpMaskBtn is active, both
 * buttons ignore clicks. Opening raises the mask, then a coroutine lowers it and plays the icon's
 * idle and break animations. A confirmed quit is recorded with the controllers before the panels
 * are hidden and the home screen is requested, and the ad decision waits for that request's
 * callback.
 */
#include "src/Script/UIScript/level/UILevelExit.h"
#include "engine/tween/tween.h"

#include "engine/tween/tween.h"
#include "src/app/UIMananger.h"
#include "src/data/service/GameUserService.h"
#include "src/events/FlyController.h"
#include "src/events/HomeActController.h"
#include "src/level/HardLvController.h"
#include "src/level/LevelController.h"
#include "src/level/RandomLvController.h"
#include "src/shop/AdvertUtil.h"
#include "src/ui/LangController.h"
#include "src/ui/ShadowedText.h"

namespace brelm {

void UILevelExit::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "ShowText"), ShowText);
  ctx.BindRef(TemplateContext::Field(fields, "skeletonGraphic"), skeletonGraphic);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
  ctx.BindRef(TemplateContext::Field(fields, "ExitBtn"), ExitBtn);
}

void UILevelExit::Start() {
  engine::Handle<UILevelExit> self(this);
  auto guard = [self](void (UILevelExit::*op)()) {
    // The handle is resolved at click time, so a listener that outlives the panel does nothing.
    return [self, op] {
      if (UILevelExit* p = self.Get(); p && !p->Blocked()) (p->*op)();
    };
  };
  if (CloseBtn) CloseBtn->onClick.AddListener(guard(&UILevelExit::OnClickClose));
  if (ExitBtn) ExitBtn->onClick.AddListener(guard(&UILevelExit::OnClickExit));
}

void UILevelExit::OnEnter(const Params& param) {
  (void)param;
  TakeParts();
  // No base pop: the breaking energy icon carries the opening.
  if (UIGroup) {
    // A fade still running from an earlier showing would overwrite the full alpha set next.
    engine::Tweens::Kill(UIGroup.Get());
    UIGroup->alpha = 1;
  }
  RemoveBtnEvent();
  // Reopening within the 0.3 s wait would otherwise leave two routines driving the same animation.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, OpenRoutine());
  InitUI();
}

engine::Routine UILevelExit::OpenRoutine() {
  co_await engine::WaitFixedStep{};
  AddBtnEvent();
  Play(kIdleAnim);
  co_await engine::WaitForSeconds{0.3f};
  Play(kBreakAnim);
}

void UILevelExit::Play(const char* anim) {
  engine::SkeletonGraphic* s = skeletonGraphic.Get();
  if (!s) return;
  // Clearing the track first makes the animation start from its beginning even if it is the one
  // already playing.
  s->ClearTracks();
  s->SetAnimation(0, anim, false);
}

void UILevelExit::InitSkeleton() { Play(kIdleAnim); }

void UILevelExit::PlaySkeleton() { Play(kBreakAnim); }

void UILevelExit::InitUI() { SetShadowedText(ShowText.Get(), LangController::Convert(kWarnText)); }

void UILevelExit::OnClickClose() { UIMananger::Instance().Hide<UILevelExit>(); }

bool UILevelExit::WantsInters(int playerLv, bool noAd, bool ready) {
  // The level limit is inclusive: with ShowIntersLv at 10, level 10 qualifies and level 9 does
  // not.
  return playerLv >= LevelController::Instance().ShowIntersLv && !noAd && ready;
}

void UILevelExit::OnClickExit() {
  // The quit counts against the level; the energy went when it started.
  HardLvController::Instance().InitiativeExit();
  RandomLvController::Instance().InitiativeExit();
  FlyController::Instance().AddFailNum();
  UIMananger& ui = UIMananger::Instance();
  ui.Hide<UILevelExit>();
  ui.HideByName("UILevel");
  ui.ShowByName(UIMananger::kMainControl, [](UIPanel*) {
    GameUserService& user = GameUserService::Instance();
    AdvertUtil& ads = AdvertUtil::Instance();
    if (!WantsInters(user.Lv(), user.NoAd(), ads.CheckInters())) return;
    ads.Ad_Desc = AdvertUtil::kDescInters;
    ads.ShowInters();
  });
  HomeActController::Instance().RefreshHomeBtn();
  GameUserService::Instance().SynCacheData();
}

void UILevelExit::OnExit(const Params& param) {
  (void)param;
  // Closing is immediate: the base OnExit is not called, and the mask stays raised until the next
  // opening lowers it.
  RemoveBtnEvent();
  gameObject()->SetActive(false);
}

// No listener changes here; lowering the mask lets the guard pass clicks to the handlers added in
// Start.
void UILevelExit::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UILevelExit::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

}  // namespace brelm
