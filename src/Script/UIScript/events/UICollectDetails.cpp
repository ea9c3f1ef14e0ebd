/*
 * Fills the collection's rules card from the controller's milestone rows and the player's count.
 * Entering raises the input mask, then starts one coroutine that lowers it and one that rewrites
 * the period text each second. The head is drawn only when the controller calls back with its
 * table, so numbers and icons may arrive after the panel is up. Button taps pass only while the
 * mask is down.
 */
#include "src/Script/UIScript/events/UICollectDetails.h"

#include <algorithm>

#include "src/Script/UIScript/events/EventPanelParts.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/CollectService.h"
#include "src/events/CollectController.h"
#include "src/ui/BoxProShowAnim.h"

namespace brelm {

void UICollectDetails::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "FingerCom"), FingerCom);
  ctx.BindRef(TemplateContext::Field(fields, "TimeText"), TimeText);
  ctx.BindRef(TemplateContext::Field(fields, "ProText"), ProText);
  ctx.BindRef(TemplateContext::Field(fields, "LeftIcon"), LeftIcon);
  ctx.BindRef(TemplateContext::Field(fields, "RightIcon"), RightIcon);
  ctx.BindRef(TemplateContext::Field(fields, "BoxProShowAnim"), BoxProShowAnim);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
  ctx.BindRef(TemplateContext::Field(fields, "StartBtn"), StartBtn);
}

void UICollectDetails::Start() {
  engine::Handle<UICollectDetails> self(this);
  // The panel is looked up through its handle at tap time, so a listener that outlives the panel
  // does nothing.
  auto guard = [self](auto op) {
    return [self, op] {
      UICollectDetails* p = self.Get();
      if (p && !event_parts::Blocked(p->UpMaskBtn)) op();
    };
  };
  if (CloseBtn)
    CloseBtn->onClick.AddListener(guard([] {
      // The card is hidden from the callback of showing the list, not before it.
      UIMananger::Instance().ShowByName("UICollect", [](UIPanel*) { UIMananger::Instance().HideByName(kName); });
    }));
  if (StartBtn) StartBtn->onClick.AddListener(guard([] { CollectController::Instance().OnClickStart(); }));
}

void UICollectDetails::OnEnter(const Params& param) {
  UIEffectPanel::OnEnter(param);
  RemoveBtnEvent();
  // Must come before the two starts below: it would stop them too, and without it a second entry
  // would add another countdown loop.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, event_parts::LowerAfterFixedStep(UpMaskBtn));
  engine::StartCoroutine(this, Countdown());
  engine::Handle<UICollectDetails> self(this);
  CollectController::Instance().GetCnfData([self] {
    if (UICollectDetails* p = self.Get()) p->DrawHead();
  });
}

void UICollectDetails::OnExit(const Params& param) {
  RemoveBtnEvent();
  UIEffectPanel::OnExit(param);
}

void UICollectDetails::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UICollectDetails::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

engine::Routine UICollectDetails::Countdown() {
  while (true) {
    std::string t = CollectController::Instance().PeriodText(TimeUtil::NowTime);
    // The loop wakes each second, but the label is set only when the text differs.
    if (TimeText && TimeText->text() != t) TimeText->SetText(t);
    co_await engine::WaitForSeconds{1.0f};
  }
}

void UICollectDetails::DrawHead() {
  auto& collect = CollectController::Instance();
  const auto& rows = *collect.homeCollectCnfs;
  // A negative index means there is no row to show.
  int r = CollectController::TargetIndex(rows, CollectService::Instance().CollectNum());
  auto& act = ActivityService::Instance();
  if (FingerCom) FingerCom->SetActive(act.GuideID() == kGuideStep);
  // The finger is decided before the step moves from 130 to 140; in the other order it would never
  // show. Both happen before the return below, so the tutorial advances even without a row.
  if (act.GuideID() == kGuideStep) act.SetGuideID(kGuideNext);
  if (r < 0) return;
  const int32_t count = CollectService::Instance().CollectNum();
  MaxTargetNum = rows[r].Number;
  if (brelm::BoxProShowAnim* anim = BoxProShowAnim.Get(); anim && MaxTargetNum > 0) {
    anim->RestorePro();
    anim->SetBoxNum(count, {MaxTargetNum});
    anim->StartAnim(true);
  }
  // The count is capped at the target: with a target of 10, a count of 7 reads "7/10" and a count
  // of 12 reads "10/10".
  if (ProText) ProText->SetText(std::to_string(std::min(count, MaxTargetNum)) + "/" + std::to_string(MaxTargetNum));
  const PathUtil& paths = PathUtil::Instance();
  GameObjectSp::SetSprite(LeftIcon.Get(), paths.GetGameIcon(rows[r].ID));
  GameObjectSp::SetSprite(RightIcon.Get(), paths.GetPropsIcon(rows[r].RewardID));
}

}  // namespace brelm
