/*
 * Shows the collection event: a head with the progress to a milestone, a countdown, and a list of
 * rows whose rewards are claimed by a tap. OnEnter draws the head at once and the list one fixed
 * step later. RefreshList resets AvailableIndex and IsGetNum in CollectController, and DrawRow
 * fills them again, so the rows must be drawn in order and before the scroll place is worked out.
 * OnClickRow claims through the controller, redraws the row, and then either floats the reward or
 * opens UIReward.
 */
#include "src/Script/UIScript/events/UICollect.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "src/Script/UIScript/events/EventPanelParts.h"
#include "src/app/ComUtil.h"
#include "src/app/GameObjectSp.h"
#include "src/app/ObjectUtil.h"
#include "src/app/PathUtil.h"
#include "src/app/PosUtil.h"
#include "src/app/SoundManager.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/CollectService.h"
#include "src/events/CollectController.h"
#include "src/events/EventReward.h"
#include "src/home/HomeController.h"
#include "src/shop/RewardController.h"
#include "src/ui/BoxProShowAnim.h"
#include "src/ui/LangController.h"

namespace brelm {

using namespace event_parts;

void UICollect::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "TimeText"), TimeText);
  ctx.BindRef(TemplateContext::Field(fields, "ProText"), ProText);
  ctx.BindRef(TemplateContext::Field(fields, "LeftIcon"), LeftIcon);
  ctx.BindRef(TemplateContext::Field(fields, "RightIcon"), RightIcon);
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "Item"), Item);
  ctx.BindRef(TemplateContext::Field(fields, "scrollRect"), scrollRect);
  ctx.BindRef(TemplateContext::Field(fields, "BoxProShowAnim"), BoxProShowAnim);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
  ctx.BindRef(TemplateContext::Field(fields, "DetailBtn"), DetailBtn);
}

void UICollect::Start() {
  engine::Handle<UICollect> self(this);
  // The two actions go to singletons, so they need no panel pointer; the handle serves to check
  // that the panel lives and its mask does not block.
  auto guard = [self](auto op) {
    return [self, op] {
      UICollect* p = self.Get();
      if (p && !event_parts::Blocked(p->UpMaskBtn)) op();
    };
  };
  if (CloseBtn) CloseBtn->onClick.AddListener(guard([] { UIMananger::Instance().HideByName(kName); }));
  if (DetailBtn) DetailBtn->onClick.AddListener(guard([] { CollectController::Instance().OnClickDetail(); }));
}

void UICollect::OnEnter(const Params& param) {
  UIEffectPanel::OnEnter(param);
  RemoveBtnEvent();
  // Without this a reopened panel would keep the old countdown running next to the new one.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, LowerAfterFixedStep(UpMaskBtn));
  engine::StartCoroutine(this, Countdown());
  engine::StartCoroutine(this, ListRoutine());
  DrawHead();
}

void UICollect::OnExit(const Params& param) {
  RemoveBtnEvent();
  UIEffectPanel::OnExit(param);
}

void UICollect::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UICollect::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

// Looks at the period text once a second and touches the label only when it has changed.
engine::Routine UICollect::Countdown() {
  while (true) {
    std::string t = CollectController::Instance().PeriodText(TimeUtil::NowTime);
    if (TimeText && TimeText->text() != t) TimeText->SetText(t);
    co_await engine::WaitForSeconds{1.0f};
  }
}

// Fills the bar, the count and the two icons from the row that BarFor picks for the collected
// number. It leaves the head as it is when the table is absent or empty.
void UICollect::DrawHead() {
  auto& collect = CollectController::Instance();
  if (!collect.homeCollectCnfs || collect.homeCollectCnfs->empty()) return;
  const auto& rows = *collect.homeCollectCnfs;
  auto bar = CollectController::BarFor(rows, CollectService::Instance().CollectNum());
  MaxTargetNum = bar.number;
  // A target of zero gives the bar nothing to fill towards, so the animation is skipped.
  if (brelm::BoxProShowAnim* anim = BoxProShowAnim.Get(); anim && MaxTargetNum > 0) {
    anim->RestorePro();
    anim->SetBoxNum(bar.now, {MaxTargetNum});
    anim->StartAnim(true);
  }
  // With 30 collected towards 50 this reads 30/50.
  if (ProText) ProText->SetText(std::to_string(bar.now) + "/" + std::to_string(bar.number));
  const PathUtil& paths = PathUtil::Instance();
  // Both icons come from the same row: its ID on the left, its reward on the right.
  GameObjectSp::SetSprite(LeftIcon.Get(), paths.GetGameIcon(rows[bar.row].ID));
  GameObjectSp::SetSprite(RightIcon.Get(), paths.GetPropsIcon(rows[bar.row].RewardID));
}

// Waits one fixed step after the opening before it builds and scrolls the list.
engine::Routine UICollect::ListRoutine() {
  co_await engine::WaitFixedStep{};
  RefreshList();
}

void UICollect::RefreshList() {
  auto& collect = CollectController::Instance();
  engine::RectTransform* grid = Grid.Get();
  if (!collect.homeCollectCnfs || !grid || !Item) return;
  const auto& rows = *collect.homeCollectCnfs;
  int current = CollectController::MilestoneIndex(rows, CollectService::Instance().CollectNum());
  // DrawRow adds to these two while it goes through the rows, so they start afresh; otherwise a
  // second refresh would count the same rewards again.
  collect.AvailableIndex = -1;
  collect.IsGetNum = 0;
  auto children = grid->gameObject()->children();
  // Rows already there are reused when their number matches the table. If it differs, all of them
  // are destroyed and made anew.
  if (children.size() != rows.size()) {
    for (engine::GameObject* c : children) engine::DestroyImmediate(c);
    for (size_t i = 0; i < rows.size(); ++i) {
      engine::GameObject* row = engine::Instantiate(Item.Get(), grid->gameObject());
      row->SetName("Row" + std::to_string(i));
      row->SetActive(true);
      row->transform()->localScale = {1, 1, 1};
    }
    // Read again, since the earlier list still holds the destroyed rows.
    children = grid->gameObject()->children();
  }
  for (size_t i = 0; i < children.size(); ++i) DrawRow(static_cast<int>(i), children[i], current);
  collect.IsRefreshList = false;
  // Near the top the list stays at its top; further down it shows the row to claim.
  // The scroll view counts 1 at its top.
  float target = 1 - CollectController::ScrollTarget(collect.AvailableIndex, static_cast<int>(rows.size()));
  if (engine::ScrollRect* sr = scrollRect.Get()) {
    // The tween runs on after this call, so its setter holds a handle and stops writing once the
    // scroll view is gone.
    engine::Handle<engine::ScrollRect> h(sr);
    float from = sr->verticalNormalizedPosition();
    engine::Tweens::To([from]() mutable { return from; },
                       [h](float v) {
                         if (h) h->SetVerticalNormalizedPosition(v);
                       },
                       target, 0.2f)
        .SetTarget(sr);
  }
}

// Draws a row in one of its states: claimed, ready to claim, current or locked. It also updates
// the controller's count and scroll row, so redrawing a row that is ready to claim counts it once
// more.
void UICollect::DrawRow(int i, engine::GameObject* row, int current) {
  auto& collect = CollectController::Instance();
  const auto& rows = *collect.homeCollectCnfs;
  const HomeCollectCnf& cnf = rows[i];
  auto& service = CollectService::Instance();
  const int64_t threshold = CollectController::Threshold(rows, i);
  const auto& got = service.GetIndex();
  const bool reached = service.CollectNum() >= threshold;
  // The service's list holds the indexes of the rows already claimed.
  const bool claimed = std::find(got.begin(), got.end(), i) != got.end();
  LangController::SetUILang(row);
  engine::Handle<UICollect> self(this);
  Bind(row, "BG1", [self, i] {
    if (UICollect* p = self.Get(); p && !event_parts::Blocked(p->UpMaskBtn)) p->OnClickRow(i);
  });
  SetText(row, "FinishIndex", std::to_string(i + 1));
  SetText(row, "NoFinishIndex", std::to_string(i + 1));
  SetIcon(row, "Icon", PathUtil::Instance().GetPropsIcon(cnf.RewardID));
  SetText(row, "RewardNum", EventReward::Label(cnf.RewardID, cnf.RewardNum));
  const int last = static_cast<int>(rows.size()) - 1;
  // One of three line pieces is shown by place: with 5 rows, row 0 gets Pro2, rows 1 to 3 get Pro1
  // and row 4 gets Pro3. A single row counts as the first and gets Pro2.
  Show(row, "Pro1", i != 0 && i != last);
  Show(row, "Pro2", i == 0);
  Show(row, "Pro3", i == last && i != 0);
  if (reached) {
    Show(row, "NoFinishCom", false);
    Show(row, "UnlockImg", false);
    Show(row, "FinishCom", true);
    Show(row, "Icon", !claimed);
    Show(row, "FinishImg", claimed);
    Show(row, "Glow", !claimed);
    if (claimed) {
      // A claimed row shows its finish mark, so the reward count set above is emptied again.
      SetText(row, "RewardNum", "");
    } else {
      ++collect.IsGetNum;
      // A later row overwrites an earlier one: if rows 1 and 3 are ready, the list scrolls for row
      // 3.
      collect.AvailableIndex = i;
    }
    return;
  }
  Show(row, "Icon", true);
  Show(row, "NoFinishCom", true);
  Show(row, "FinishCom", false);
  Show(row, "FinishImg", false);
  Show(row, "Glow", false);
  // The row now being worked towards is not reached either, but shows no lock.
  Show(row, "UnlockImg", i != current);
  // The current row is the scroll target only if no row drawn before it was ready to claim.
  if (i == current && collect.AvailableIndex == -1) collect.AvailableIndex = i;
}

// Handles a tap on a row by its state: not reached, already claimed, or ready. An index outside
// the table is ignored.
void UICollect::OnClickRow(int i) {
  auto& collect = CollectController::Instance();
  if (!collect.homeCollectCnfs || i < 0 || i >= static_cast<int>(collect.homeCollectCnfs->size())) return;
  const auto& rows = *collect.homeCollectCnfs;
  auto& service = CollectService::Instance();
  engine::RectTransform* grid = Grid.Get();
  auto children = grid ? grid->gameObject()->children() : std::vector<engine::GameObject*>{};
  // The row object may be absent; the claim still goes through, and only the drawing and the
  // float's starting point do without it.
  engine::GameObject* row = i < static_cast<int>(children.size()) ? children[i] : nullptr;
  if (service.CollectNum() < CollectController::Threshold(rows, i)) {
    int current = CollectController::MilestoneIndex(rows, service.CollectNum());
    // A locked row shakes its lock. The current row has none on show, so a tap there does nothing.
    if (i != current)
      if (engine::GameObject* lock = Part(row, "UnlockImg")) Wobble(lock->transform());
    return;
  }
  // Copied, so the reward shown below does not depend on the table after the claim.
  const HomeCollectCnf cnf = rows[i];
  if (!collect.Claim(i)) return;  // claimed already: a second tap does nothing
  engine::Log::Info("收集领取:" + std::to_string(i));
  int current = CollectController::MilestoneIndex(rows, service.CollectNum());
  // Redraws just this row, so the list keeps its scroll place.
  if (row) DrawRow(i, row, current);
  HomeController& home = HomeController::Instance();
  const std::string icon = PathUtil::Instance().GetPropsIcon(cnf.RewardID);
  // A reward that is not a booster floats up from the row and the panel stays open. A booster goes
  // on to the UIReward panel below.
  if (!EventReward::IsBooster(cnf.RewardID)) {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySoundAwardAnim();
    ComUtil::AddRewardItem(110, 2, 0.75f, row ? row->transform() : nullptr, icon,
                           EventReward::Label(cnf.RewardID, cnf.RewardNum));
    if (home.HomeRedDotCall) home.HomeRedDotCall();
    return;
  }
  auto& reward = RewardController::Instance();
  // Empties the list first, so that UIReward is given this one reward and nothing left from
  // before.
  reward.ClearRewardList();
  PropsClass p;
  p.PropsId = cnf.RewardID;
  p.PropsNum = cnf.RewardNum;
  reward.AddRewardList(p);
  reward.SetRewardEndPos(PosUtil::Instance().HomeLevelPos);
  reward.SetHitObject(home.LevelBtn);
  // Runs later from the reward flow and captures nothing of this panel. It brings the panel back
  // only while IsGetNum is still above zero.
  reward.AddRewardCall([] {
    HomeController& h = HomeController::Instance();
    if (h.HomeRedDotCall) h.HomeRedDotCall();
    if (CollectController::Instance().IsGetNum > 0) UIMananger::Instance().ShowByName(kName);
  });
  // This panel is hidden from the callback of showing UIReward, not before the call.
  UIMananger::Instance().ShowByName("UIReward", [](UIPanel*) { UIMananger::Instance().HideByName(kName); });
}

}  // namespace brelm
