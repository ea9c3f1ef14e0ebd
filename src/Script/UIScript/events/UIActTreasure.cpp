/*
 * Shows the current treasure step with the steps after it as cards, and pays a step when its
 * button is tapped. OnEnter starts the one-second countdown and calls RebuildCards, which gets the
 * table and then runs InitGrid, and that fills the cards through InitItem. A tap on the current
 * card goes through OnClickGetBtn to FinishGetAward, where the controller's answer picks a
 * floating reward on this panel or the UIReward panel. IsGetItem and current_card_ point into the
 * cards now on screen, so they are cleared at each rebuild and tell the float where to start.
 */
#include "src/Script/UIScript/events/UIActTreasure.h"

#include "engine/platform/log.h"
#include "engine/ui/layout.h"
#include "src/Script/UIScript/events/EventPanelParts.h"
#include "src/app/ComUtil.h"
#include "src/app/GameObjectSp.h"
#include "src/app/GameUtil.h"
#include "src/app/PathUtil.h"
#include "src/app/PosUtil.h"
#include "src/app/SoundManager.h"
#include "src/app/TimeUtil.h"
#include "src/app/ToolUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/TreasureService.h"
#include "src/events/EventReward.h"
#include "src/events/TreasureController.h"
#include "src/home/HomeController.h"
#include "src/shop/RewardController.h"
#include "src/ui/GeneralRewardShow.h"
#include "src/ui/LangController.h"

namespace brelm {

using namespace event_parts;

namespace {

// The card area left over above and below the three cards, shared out as spacing.
constexpr float kHeadHeight = 670, kFootHeight = 300, kCardsHeight = 1164;
// A third of kCardsHeight, 1164 / 3 = 388. With the layout's spacing it gives the step from one
// card to the next, which places the preview bubble.
constexpr float kCardHeight = 388;
// The bubble's height for the first card; the cards below count down from here.
constexpr float kPreviewY = -700;

// Unlimited energy takes its label from EventReward; other items show their count through
// ConversionUnit.
std::string CountLabel(const PropsClass& p) {
  if (p.PropsId == EventReward::kUnlimitedEnergy) return EventReward::Label(p.PropsId, p.PropsNum);
  return ToolUtil::Instance().ConversionUnit(p.PropsNum);
}

}  // namespace

void UIActTreasure::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "Item"), Item);
  ctx.BindRef(TemplateContext::Field(fields, "Item2"), Item2);
  ctx.BindRef(TemplateContext::Field(fields, "TimeText"), TimeText);
  ctx.BindRef(TemplateContext::Field(fields, "GeneralReward"), GeneralReward);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
}

// The listener holds a handle, not the bare pointer, so a tap that comes when the panel is gone
// finds null and does nothing.
void UIActTreasure::Start() {
  engine::Handle<UIActTreasure> self(this);
  if (CloseBtn)
    CloseBtn->onClick.AddListener([self] {
      UIActTreasure* p = self.Get();
      if (p && !event_parts::Blocked(p->UpMaskBtn)) p->OnClickClose();
    });
}

void UIActTreasure::OnEnter(const Params& param) {
  (void)param;
  // Full screen: no opening pop.
  TakeParts();
  // The base class's OnEnter is not called here, so the group is made opaque by hand.
  if (UIGroup) UIGroup->alpha = 1;
  RemoveBtnEvent();
  // Stops the loops of an earlier opening first; otherwise a reopened panel would run two
  // countdowns side by side.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, LowerAfterFixedStep(UpMaskBtn));
  engine::StartCoroutine(this, Refresh());
  RebuildCards();
}

// Hides the object directly, without the base class's OnExit, to match the opening without a pop.
void UIActTreasure::OnExit(const Params& param) {
  (void)param;
  RemoveBtnEvent();
  gameObject()->SetActive(false);
}

// The names read the other way round from the mask: adding the button events takes the mask away,
// removing them puts it up. The click handlers ask Blocked about this mask.
void UIActTreasure::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UIActTreasure::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

void UIActTreasure::OnClickClose() { UIMananger::Instance().HideByName(kName); }

// Loops until the coroutine is stopped, which OnEnter does before it starts a new one.
engine::Routine UIActTreasure::Refresh() {
  auto& ctl = TreasureController::Instance();
  while (true) {
    int64_t left = ctl.TickPeriod(TimeUtil::NowTime, true);
    if (left > 0) {
      std::string t = ToolUtil::Instance().StrTime(left);
      // The text is set only when it differs from what is shown.
      if (TimeText && TimeText->text() != t) TimeText->SetText(t);
    } else {
      if (TimeText) TimeText->SetText(LangController::Convert("结束"));
      // With no time left the cards are built again, on each tick that finds it so.
      RebuildCards();
    }
    co_await engine::WaitForSeconds{1.0f};
  }
}

// The table may arrive after the panel was closed or destroyed. The handle covers the second case
// and the activeInHierarchy check the first, so InitGrid is not started on a hidden panel.
void UIActTreasure::RebuildCards() {
  engine::Handle<UIActTreasure> self(this);
  TreasureController::Instance().GetCnf(
      [self] {
        if (UIActTreasure* p = self.Get(); p && p->gameObject()->activeInHierarchy())
          engine::StartCoroutine(p, p->InitGrid());
      },
      [] { engine::Log::Error("UIActTreasure: no treasure table; no cards"); });
}

// Clears the grid, waits one fixed step and then builds the cards from the step the service holds
// at that moment. Without a grid or with an empty table it ends before touching the old cards.
engine::Routine UIActTreasure::InitGrid() {
  engine::RectTransform* grid = Grid.Get();
  auto& ctl = TreasureController::Instance();
  if (!grid || !ctl.treasureCnfs || ctl.treasureCnfs->empty()) co_return;
  // Three cards have two gaps, hence the half. At a height of 2400 the rest is 2400 - 670 - 300 -
  // 1164 = 266, so the spacing is 133. At 2134 or less nothing is left over and the layout keeps
  // the spacing it has.
  float spacing = (GameUtil::height() - kHeadHeight - kFootHeight - kCardsHeight) * 0.5f;
  if (auto* layout = grid->gameObject()->GetComponent<engine::VerticalLayoutGroup>(); layout && spacing > 0)
    layout->spacing = spacing;
  // Walks a copy of the child list, since DestroyImmediate changes the real one during the loop.
  for (engine::GameObject* c : std::vector<engine::GameObject*>(grid->gameObject()->children()))
    engine::DestroyImmediate(c);
  // Both handles belonged to cards that were just destroyed.
  IsGetItem = {};
  current_card_ = {};
  co_await engine::WaitFixedStep{};
  // Fetched again because the grid may have gone during the wait; the pointer taken before it must
  // not be used.
  grid = Grid.Get();
  if (!grid) co_return;
  const int32_t first = TreasureService::Instance().GetIndex();
  const auto rows = TreasureController::ShownRows(first, ctl.treasureCnfs->size());
  // k is the place on screen and first + k the step. With first at 7, the top card is named Step7
  // and the next Step8, while rows[k] gives the table row to read.
  for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
    const TreasureCnf& cnf = (*ctl.treasureCnfs)[rows[k]];
    engine::GameObject* tpl = cnf.Price > 0 ? Item2.Get() : Item.Get();
    if (!tpl) continue;
    engine::GameObject* card = engine::Instantiate(tpl, grid->gameObject());
    card->SetName("Step" + std::to_string(first + k));
    InitItem(first + k, card);
    card->SetActive(true);
    card->transform()->localScale = {1, 1, 1};
    // Slides the card's first child, not the card, whose own place belongs to the vertical layout.
    if (!card->children().empty()) SlideIn(card->children().front()->transform(), k);
  }
}

// Fills one card. The current step gets a working button, and a later one gets the lock and a
// button that only leads to the tip. Needs a loaded table with at least one row, which InitGrid
// has checked.
void UIActTreasure::InitItem(int step, engine::GameObject* card) {
  auto& ctl = TreasureController::Instance();
  // Steps count on past the end of the table and wrap: with 10 rows, step 12 reads row 2.
  const size_t row = static_cast<size_t>(step) % ctl.treasureCnfs->size();
  const TreasureCnf& cnf = (*ctl.treasureCnfs)[row];
  const auto& items = ctl.Items(row);
  const bool current = step == TreasureService::Instance().GetIndex();
  LangController::SetUILang(card);
  if (cnf.Price <= 0) SetText(card, "Price", LangController::Convert("免费"));
  engine::Handle<UIActTreasure> self(this);
  Show(card, "Unlock", !current);
  engine::GameObject* btn = Part(card, "GetBtn");
  if (current) {
    current_card_ = engine::Handle<engine::GameObject>(card);
    engine::Button* b = btn ? btn->GetComponent<engine::Button>() : nullptr;
    // The listener outlives this call, so it keeps a handle to the button.
    engine::Handle<engine::Button> hb(b);
    Bind(card, "GetBtn", [self, step, hb] {
      if (UIActTreasure* p = self.Get(); p && !event_parts::Blocked(p->UpMaskBtn))
        p->OnClickGetBtn(step, hb.Get());
    });
  } else {
    engine::GameObject* lock = Part(card, "Unlock");
    engine::Handle<engine::RectTransform> hl(lock ? lock->transform() : nullptr);
    Bind(card, "GetBtn", [self, hl] {
      if (UIActTreasure* p = self.Get()) p->PlayUnlockAnim(hl.Get());
    });
  }
  engine::GameObject* tpl = Part(card, "Item");
  engine::GameObject* grid = Part(card, "Grid");
  if (!tpl || !grid) return;
  // The card's own item part serves as the pattern. It stays hidden, and add switches its copies
  // on.
  tpl->SetActive(false);
  auto add = [&](const std::string& icon, const std::string& label) {
    engine::GameObject* it = engine::Instantiate(tpl, grid);
    SetIcon(it, "Icon", icon);
    SetText(it, "Num", label);
    it->SetActive(true);
    return it;
  };
  // A chest step shows one chest in place of its contents; a tap on the icon opens the bubble with
  // them.
  if (cnf.Chest != 0) {
    engine::GameObject* chest = add(PathUtil::Instance().GetShowBox3(), "x1");
    if (current) IsGetItem = engine::Handle<engine::GameObject>(chest);
    Bind(chest, "Icon", [self, step] {
      if (UIActTreasure* p = self.Get()) p->OnClickDetails(step);
    });
    return;
  }
  for (const PropsClass& p : items) {
    engine::GameObject* it = add(PathUtil::Instance().GetPropsIcon(p.PropsId), CountLabel(p));
    // With several items no single one can stand for the reward, so IsGetItem stays empty and the
    // float starts at the card.
    if (current && items.size() == 1) IsGetItem = engine::Handle<engine::GameObject>(it);
  }
}

void UIActTreasure::OnClickGetBtn(int step, engine::Button* btn) {
  // Taken once: the button lets go of the step before it pays.
  if (btn) btn->onClick.RemoveAllListeners();
  FinishGetAward(step);
}

void UIActTreasure::FinishGetAward(int step) {
  auto& ctl = TreasureController::Instance();
  // A copy taken before Take, so the float below still has the step's items whatever Take changes.
  // An empty or absent table gives an empty list.
  const auto items = ctl.treasureCnfs && !ctl.treasureCnfs->empty()
                         ? ctl.Items(static_cast<size_t>(step) % ctl.treasureCnfs->size())
                         : std::vector<PropsClass>{};
  const TreasureController::Paid paid = ctl.Take(step);
  if (paid == TreasureController::Paid::Nothing) return;
  engine::Log::Info("宝藏领取:" + std::to_string(step));
  HomeController& home = HomeController::Instance();
  if (paid == TreasureController::Paid::Float) {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySoundAwardAnim();
    // From the chest or item the step shows, else from its card.
    engine::GameObject* from = IsGetItem ? IsGetItem.Get() : current_card_.Get();
    // Reads items[0], so the Float answer must only come for a step with at least one item.
    ComUtil::AddRewardItem(0, 0, 1, from ? from->transform() : nullptr,
                           PathUtil::Instance().GetPropsIcon(items[0].PropsId),
                           EventReward::Label(items[0].PropsId, items[0].PropsNum));
    engine::StartCoroutine(this, AfterFloat());
    return;
  }
  auto& reward = RewardController::Instance();
  reward.SetRewardEndPos(PosUtil::Instance().HomeLevelPos);
  reward.SetHitObject(home.LevelBtn);
  // Runs later from the reward flow, when this panel is already hidden, so it captures nothing and
  // returns through the controllers.
  reward.AddRewardCall([] {
    HomeController& h = HomeController::Instance();
    if (h.HomeRedDotCall) h.HomeRedDotCall();
    TreasureController::Instance().ShowUIActTreasure();
  });
  UIMananger::Instance().ShowByName("UIReward", [](UIPanel*) { UIMananger::Instance().HideByName(kName); });
}

// Leaves the float its second on the old cards before they are replaced. If the panel is reopened
// meanwhile, OnEnter stops this routine and rebuilds the cards itself.
engine::Routine UIActTreasure::AfterFloat() {
  co_await engine::WaitForSeconds{kFloatSeconds};
  HomeController& home = HomeController::Instance();
  if (home.HomeRedDotCall) home.HomeRedDotCall();
  RebuildCards();
}

void UIActTreasure::OnClickDetails(int step) {
  auto& ctl = TreasureController::Instance();
  if (!GeneralReward || !ctl.treasureCnfs || ctl.treasureCnfs->empty()) return;
  // The card's place from the top: step 9 with the current step at 7 gives 2.
  const int k = step - TreasureService::Instance().GetIndex();
  float spacing = 0;
  if (Grid)
    if (auto* layout = Grid->gameObject()->GetComponent<engine::VerticalLayoutGroup>()) spacing = layout->spacing;
  GeneralReward->gameObject()->SetActive(true);
  GeneralReward->SetReward(ctl.Items(static_cast<size_t>(step) % ctl.treasureCnfs->size()));
  // For the third card with a spacing of 133, y is -700 - 776 - 266 = -1742.
  GeneralReward->SetPos({0, kPreviewY - kCardHeight * k - spacing * k}, 1);
}

// The answer to a tap on a locked card: a tip that the previous one comes first, and a shake of
// the lock.
void UIActTreasure::PlayUnlockAnim(engine::RectTransform* lock) {
  ComUtil::Tips(LangController::Convert("需要先购买上一个"), 0.8f);
  Wobble(lock);
}

}  // namespace brelm
