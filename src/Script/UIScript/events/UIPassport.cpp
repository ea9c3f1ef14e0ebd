/*
 * Draws the season pass and lets the player claim tier rewards. OnEnter raises the mask, starts
 * the coroutines that lower it and run the clock, then asks PassportController for data; with
 * usable tables, ListRoutine fills and scrolls the list and DrawHead sets the progress. FillRow
 * draws each row through DrawCell, whose claim button leads to Claim, and that redraws the cell or
 * moves on to the reward panel. Tiers count from 0 and list row 0 is a header, so tier t sits on
 * row t + 1. GetIndex, shared by MoveList and DrawCell, holds a claimable tier or -1.
 */
#include "src/Script/UIScript/events/UIPassport.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "src/Script/UIScript/events/EventPanelParts.h"
#include "src/app/ComUtil.h"
#include "src/app/PathUtil.h"
#include "src/app/PosUtil.h"
#include "src/app/SoundManager.h"
#include "src/app/TimeUtil.h"
#include "src/app/ToolUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/PassService.h"
#include "src/events/EventReward.h"
#include "src/events/PassportController.h"
#include "src/home/HomeController.h"
#include "src/shop/RewardController.h"
#include "src/ui/BoxProShowAnim.h"
#include "src/ui/GeneralRewardShow.h"
#include "src/ui/LangController.h"
#include "src/ui/SCUtil.h"
#include "src/ui/VirtualScroll.h"

namespace brelm {

using namespace event_parts;

namespace {

bool Has(const std::vector<int32_t>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// A pass countdown, the same in the pass and the activation panels.
std::string SeasonText() {
  int64_t left = PassportController::Instance().SeasonLeft(TimeUtil::NowTime);
  return left > 0 ? ToolUtil::Instance().StrTime(left) : LangController::Convert("结束");
}

}  // namespace

void UIPassport::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "TaskProText"), TaskProText);
  ctx.BindRef(TemplateContext::Field(fields, "TaskNumText"), TaskNumText);
  ctx.BindRef(TemplateContext::Field(fields, "TimeText"), TimeText);
  ctx.BindRef(TemplateContext::Field(fields, "ActiveBtn"), ActiveBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
  ctx.BindRef(TemplateContext::Field(fields, "DetailBtn"), DetailBtn);
  ctx.BindRef(TemplateContext::Field(fields, "VScrollRect"), VScrollRect);
  ctx.BindRef(TemplateContext::Field(fields, "BoxProShowAnim"), BoxProShowAnim);
  ctx.BindRef(TemplateContext::Field(fields, "GeneralReward"), GeneralReward);
}

void UIPassport::Start() {
  engine::Handle<UIPassport> self(this);
  // Wraps a click action so that it runs only while the panel still exists and its mask does not
  // block input; both are checked at the click, not when the listener is added.
  auto guard = [self](auto op) {
    return [self, op] {
      UIPassport* p = self.Get();
      if (p && !event_parts::Blocked(p->UpMaskBtn)) op();
    };
  };
  if (CloseBtn)
    CloseBtn->onClick.AddListener(guard([] {
      // The pass is hidden from the callback, so it stays up until ShowByName has reported back.
      UIMananger::Instance().ShowByName(UIMananger::kMainControl,
                                        [](UIPanel*) { UIMananger::Instance().HideByName(kName); });
    }));
  if (DetailBtn)
    DetailBtn->onClick.AddListener(guard([] { UIMananger::Instance().ShowByName("UIPassDetails"); }));
  if (ActiveBtn) ActiveBtn->onClick.AddListener(guard([] { PassportController::Instance().OnClickActiveUI(); }));
}

void UIPassport::OnEnter(const Params& param) {
  // The full-screen pass opens without the common pop.
  TakeParts();
  if (UIGroup) UIGroup->alpha = 1;
  RemoveBtnEvent();
  // Coroutines left from an earlier opening would otherwise run beside the new ones, giving two
  // clocks on one text.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, LowerMask());
  engine::StartCoroutine(this, Clock());
  if (BoxProShowAnim) BoxProShowAnim->RestorePro();
  engine::Handle<UIPassport> self(this);
  PassportController::Instance().GetData([self] {
    UIPassport* p = self.Get();
    if (!p) return;
    // ListRoutine and DrawHead dereference PassKeyCnfs without a check of their own, so this test
    // has to come before both.
    if (!PassportController::Instance().TablesUsable()) {
      engine::Log::Error("UIPassport: the pass tables are unusable; the list stays empty");
      return;
    }
    engine::StartCoroutine(p, p->ListRoutine());
    p->DrawHead();
  });
  // The type is compared first because std::any_cast to a value throws when the parameter holds
  // something else.
  if (!param.empty() && param[0].type() == typeid(int)) StartUIIndex = std::any_cast<int>(param[0]);
}

void UIPassport::OnExit(const Params& param) {
  (void)param;
  RemoveBtnEvent();
  gameObject()->SetActive(false);
}

void UIPassport::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

// Input is cut off by raising the mask; the listeners added in Start stay attached.
void UIPassport::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

engine::Routine UIPassport::LowerMask() {
  co_await engine::WaitForSeconds{0.2f};
  AddBtnEvent();
}

engine::Routine UIPassport::Clock() {
  // Shows the season's time at once, then every second.
  if (TimeText) TimeText->SetText(SeasonText());
  co_await engine::WaitForSeconds{1.0f};
  PassportController::Instance().InitTime();
  while (true) {
    std::string t = SeasonText();
    if (TimeText && TimeText->text() != t) TimeText->SetText(t);
    co_await engine::WaitForSeconds{1.0f};
  }
}

void UIPassport::SetActive() {
  if (!ActiveBtn) return;
  SetText(ActiveBtn->gameObject(), "Label",
          LangController::Convert(PassService::Instance().IsActive() ? "已激活" : "激活"));
}

// Stopping everything also ends the running Clock, which is why it is started again here along
// with the list.
void UIPassport::ActiveRefresh() {
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, Clock());
  engine::StartCoroutine(this, ListRoutine());
}

void UIPassport::DrawHead() {
  auto& ctl = PassportController::Instance();
  auto& pass = PassService::Instance();
  SetActive();
  // DrawHead runs on every opening that has usable data, while ActiveCall keeps what is pushed
  // into it. The flag keeps the panel to one subscription, so one activation does not refresh the
  // list several times.
  if (!subscribed_) {
    subscribed_ = true;
    engine::Handle<UIPassport> self(this);
    ctl.ActiveCall.push_back([self] {
      if (UIPassport* p = self.Get()) {
        p->SetActive();
        p->ActiveRefresh();
      }
    });
  }
  const auto& keys = *ctl.PassKeyCnfs;
  int a = pass.TaskNum();
  // With 30 tiers and a stored count of 45, the count becomes 30 and the progress within the tier
  // 0; both are set before the data is synced.
  if (static_cast<int>(keys.size()) < a) {
    // A tier count from a longer table (or the developer panel) comes back within this one.
    pass.SetTaskOnceNum(0);
    pass.SetTaskNum(static_cast<int32_t>(keys.size()));
    pass.SynCacheData();
    a = pass.TaskNum();
  }
  // The key goal comes from the last open tier: with 3 open tiers it is keys[2]. With none open, a
  // - 1 would be -1, so the first entry is used.
  int K = keys[std::max(a - 1, 0)].Key;
  if (TaskProText) TaskProText->SetText(std::to_string(pass.TaskOnceNum()) + "/" + std::to_string(K));
  // With 29 open tiers this shows 30, and with 30 it shows 30 as well, so the number does not run
  // past the count from there on.
  if (TaskNumText) TaskNumText->SetText(std::to_string(a < kShowOwnTier ? a + 1 : a));
  if (brelm::BoxProShowAnim* bar = BoxProShowAnim.Get()) {
    bar->SetBoxNum(pass.TaskOnceNum(), {K});
    bar->StartAnim(true);
  }
}

engine::Routine UIPassport::ListRoutine() {
  VirtualScroll* list = VScrollRect.Get();
  if (list) {
    // One row is added for the header, so 30 tiers need 31 rows.
    const int rows = static_cast<int>(PassportController::Instance().PassKeyCnfs->size()) + 1;
    if (list->numItems() != rows) {
      engine::Handle<UIPassport> self(this);
      // The renderer is set before SetNumItems so that it is in place for the rows that call
      // brings in. It holds a handle, since the list keeps it beyond this coroutine.
      list->itemRenderer = [self](int n, engine::GameObject* row) {
        if (UIPassport* p = self.Get()) p->FillRow(n, row);
      };
      list->SetNumItems(rows);
      MoveList();
    } else {
      // The row count is unchanged, but the open and claimed states may not be, so the rows are
      // redrawn after the scroll.
      MoveList();
      list->RefreshList();
    }
  }
  co_await engine::WaitFixedStep{};
}

// A claimable index beyond the table is dropped to -1, and the last open tier is used instead. The
// tier index is passed as a row number: for tier 4 the list scrolls to row 4, directly above the
// tier's own row 5. With no open tier the target -1 becomes 0, the header.
void UIPassport::MoveList() {
  auto& ctl = PassportController::Instance();
  GetIndex = ctl.FirstClaimable();
  const int keyRows = ctl.PassKeyCnfs ? static_cast<int>(ctl.PassKeyCnfs->size()) : 0;
  if (GetIndex >= keyRows) GetIndex = -1;
  int to = GetIndex >= 0 ? GetIndex : PassService::Instance().TaskNum() - 1;
  if (VirtualScroll* list = VScrollRect.Get()) list->ScrollToView(std::max(to, 0), true);
}

// Each row object holds both the header and the tier layout, and one of them is shown. Row 1 is
// tier 0 and carries the number 1 until it opens, when the icon replaces the number.
void UIPassport::FillRow(int n, engine::GameObject* row) {
  LangController::SetUILang(row);
  Show(row, "Item1", n == 0);
  Show(row, "Item2", n != 0);
  if (n == 0) return;
  const int t = n - 1;
  const bool open = t < PassService::Instance().TaskNum();
  DrawCell(t, Part(row, "LeftCom"), false);
  engine::GameObject* pro = Part(row, "Pro");
  SetText(pro, "Num", open ? "" : std::to_string(t + 1));
  Show(pro, "Num", !open);
  Show(pro, "Icon", open);
  Show(pro, "ProImg", open);
  if (open) SetIcon(pro, "Icon", "Assets/UITexture/passport/ui_pass_bz_1.png");
  DrawCell(t, Part(row, "RightCom"), true);
}

// The reward is drawn first, whatever the tier's state, so locked tiers can be looked at too. Then
// the first matching state decides the rest: premium not active, tier not open, claimed,
// claimable. The same cell can be drawn again in another state, as Claim does, so each branch sets
// both FinishImg and GetBtn.
void UIPassport::DrawCell(int t, engine::GameObject* cell, bool pay) {
  if (!cell) return;
  auto& ctl = PassportController::Instance();
  auto& pass = PassService::Instance();
  const auto& items = ctl.TierItems(t, pay);
  const bool several = items.size() > 1;
  const PathUtil& paths = PathUtil::Instance();
  engine::Handle<UIPassport> self(this);
  if (several) {
    SetIcon(cell, "Icon", pay ? paths.GetShowBox3() : paths.GetShowBox1());
    SetText(cell, "NumText", "x1");
    Bind(cell, "Icon", [self, t, pay] {
      UIPassport* p = self.Get();
      if (!p || !p->GeneralReward) return;
      p->GeneralReward->gameObject()->SetActive(true);
      // The items are looked up by tier at the tap, so the handler holds no reference into the
      // controller's tables.
      p->GeneralReward->SetReward(PassportController::Instance().TierItems(t, pay));
      p->GeneralReward->SetPos(p->PreviewPos(t, pay), pay ? 2 : 0);
    });
  } else if (!items.empty()) {
    SetIcon(cell, "Icon", paths.GetPropsIcon(items[0].PropsId));
    SetText(cell, "NumText", EventReward::Label(items[0].PropsId, items[0].PropsNum));
    // A single reward has no preview, so null is passed in place of a tap handler.
    Bind(cell, "Icon", nullptr);
  }
  const bool open = t < pass.TaskNum();
  const bool claimed = Has(pay ? pass.GetIndexPay() : pass.GetIndexFree(), t);
  if (pay) Show(cell, "Unlock", !pass.IsActive());
  // This test precedes the open one, so an inactive premium side offers no claim even on tiers
  // already reached.
  if (pay && !pass.IsActive()) {
    Show(cell, "GetBtn", false);
    Show(cell, "FinishImg", false);
    SetText(cell, "GetText", "");
    return;
  }
  if (!open) {
    Show(cell, "FinishImg", false);
    Show(cell, "GetBtn", false);
    SetText(cell, "GetText", "");
    return;
  }
  Show(cell, "FinishImg", claimed);
  Show(cell, "GetBtn", !claimed);
  if (claimed) return;
  SetText(cell, "GetText", LangController::Convert("领取"));
  Bind(cell, "GetBtn", [self, t, pay] {
    if (UIPassport* p = self.Get(); p && !event_parts::Blocked(p->UpMaskBtn)) p->Claim(t, pay);
  });
  if (GetIndex < 0) GetIndex = t;
}

// The y follows the list's scroll through contentY and drops by 400 plus Spacing per row. For tier
// 2 with contentY 1000, Spacing 10 and no top padding, k is 3 and y is 1000 - 900 - 1200 - 30 + 20
// = -1110. A missing list counts as zeros.
engine::Vec2 UIPassport::PreviewPos(int t, bool pay) const {
  const VirtualScroll* list = VScrollRect.Get();
  float contentY = list && list->content ? list->content->localPosition().y : 0;
  float spacing = list ? list->Spacing : 0;
  float top = list && list->Padding ? static_cast<float>(list->Padding->top) : 0;
  float k = static_cast<float>(t + 1);
  return {pay ? 190.0f : -186.0f, contentY - 900 - 400 * k - spacing * k - top + 20};
}

void UIPassport::Claim(int t, bool pay) {
  auto& ctl = PassportController::Instance();
  engine::Log::Info(std::string(pay ? "通行证付费领取:" : "通行证免费领取:") + std::to_string(t));
  // This is a copy, so the rewards shown below do not depend on what ClaimTier does to the
  // controller's data.
  const std::vector<PropsClass> items = ctl.TierItems(t, pay);
  if (!ctl.ClaimTier(t, pay)) return;  // taken already: a second tap does nothing
  HomeController& home = HomeController::Instance();
  // A single reward is animated in place and the pass stays open; any other count goes through the
  // reward panel.
  if (items.size() == 1) {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySoundAwardAnim();
    VirtualScroll* list = VScrollRect.Get();
    engine::GameObject* row = list ? list->GetListAt(t + 1) : nullptr;
    engine::GameObject* cell = Part(row, pay ? "RightCom" : "LeftCom");
    ComUtil::AddRewardItem(pay ? 21.0f : -25.0f, 0, 1, cell ? cell->transform() : nullptr,
                           PathUtil::Instance().GetPropsIcon(items[0].PropsId),
                           EventReward::Label(items[0].PropsId, items[0].PropsNum));
    // The cell is null when the list returns no object for the row or the row lacks that part; the
    // redraw is then left to the list by index.
    if (cell)
      DrawCell(t, cell, pay);
    else if (list)
      list->RefreshListIndex(t + 1);
    // Looks for a claimable tier afresh, since GetIndex may still name the one just taken.
    MoveList();
    if (home.HomeRedDotCall) home.HomeRedDotCall();
    return;
  }
  auto& reward = RewardController::Instance();
  // Pages other than 0 and 2 leave the end position as RewardController has it.
  if (SCUtil::PageIndex == 0) reward.SetRewardEndPos(PosUtil::Instance().MainDownHomBtn);
  if (SCUtil::PageIndex == 2) {
    reward.SetRewardEndPos(PosUtil::Instance().HomeLevelPos);
    reward.SetHitObject(home.LevelBtn);
  }
  // The follow-up is registered before UIReward is shown, so it is in place by the time the
  // rewards are presented.
  reward.AddRewardCall([] {
    PassportController::Instance().JudgeOpen();
    HomeController& h = HomeController::Instance();
    if (h.HomeRedDotCall) h.HomeRedDotCall();
  });
  UIMananger::Instance().ShowByName(UIMananger::kMainControl, [](UIPanel*) {
    UIMananger::Instance().HideByName(kName);
    UIMananger::Instance().ShowByName("UIReward");
  });
}

}  // namespace brelm
