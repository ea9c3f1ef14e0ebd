/*
 * Loads the cup through a chain of requests on each opening: the controller's data, then the
 * event's state, then the ranking, whose rows a coroutine builds over several fixed steps. State
 * and list are kept in members that the countdown, the detail button and the row builder read
 * later. An answer can arrive after the panel was closed, so each one checks that the panel still
 * exists and is active before touching it. Clicks ask UpMaskBtn first, which is raised on entering
 * and on leaving.
 */
#include "src/Script/UIScript/events/UITrophy.h"

#include "engine/ui/layout.h"
#include "src/Script/UIScript/events/EventPanelParts.h"
#include "src/Script/UIScript/events/RankName.h"
#include "src/app/DebugUtil.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"
#include "src/app/ToolUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActiveStateService.h"
#include "src/data/service/GameUserService.h"
#include "src/events/EventTime.h"
#include "src/events/TrophyController.h"
#include "src/ui/GeneralRewardShow.h"
#include "src/ui/LangController.h"

namespace brelm {

using namespace event_parts;

void UITrophy::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "TimeText"), TimeText);
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "Item"), Item);
  ctx.BindRef(TemplateContext::Field(fields, "CircleCom"), CircleCom);
  ctx.BindRef(TemplateContext::Field(fields, "scrollRect"), scrollRect);
  ctx.BindRef(TemplateContext::Field(fields, "GeneralReward"), GeneralReward);
  ctx.BindRef(TemplateContext::Field(fields, "DetailBtn"), DetailBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
}

void UITrophy::Start() {
  engine::Handle<UITrophy> self(this);
  // Wraps a method as a click handler. It holds a handle and not a raw pointer, so a click after
  // the panel is destroyed does nothing, and the mask is tested at the click, not when the
  // listener is added.
  auto guard = [self](void (UITrophy::*op)()) {
    return [self, op] {
      if (UITrophy* p = self.Get(); p && !Blocked(p->UpMaskBtn)) (p->*op)();
    };
  };
  if (CloseBtn) CloseBtn->onClick.AddListener(guard(&UITrophy::OnClickClose));
  if (DetailBtn) DetailBtn->onClick.AddListener(guard(&UITrophy::OnClickDetails));
}

void UITrophy::OnEnter(const Params& param) {
  (void)param;
  // Full screen: no opening pop.
  TakeParts();
  if (UIGroup) UIGroup->alpha = 1;
  RemoveBtnEvent();
  // Ends the countdown and any row building left from an earlier opening; otherwise a second
  // countdown would run beside the first. It has to come before the next line, whose coroutine it
  // would stop too.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, LowerAfterFixedStep(UpMaskBtn));
  // The spinner turns until the ranking has arrived, not merely the state.
  if (CircleCom) CircleCom->SetActive(true);
  if (GeneralReward) GeneralReward->gameObject()->SetActive(false);
  engine::Handle<UITrophy> self(this);
  TrophyController::Instance().GetData([self] {
    UITrophy* p = self.Get();
    if (!p || !p->gameObject()->activeInHierarchy()) return;
    ActiveStateService::Instance().GetType(TrophyController::kType, [self](const ActiveState* a) {
      UITrophy* p = self.Get();
      if (!p || !p->gameObject()->activeInHierarchy()) return;
      // No state clears the one from an earlier opening, so the countdown does not go on with old
      // times; RefreshTime then leaves the label alone.
      if (a)
        p->activeState = *a;
      else
        p->activeState.reset();
      engine::StartCoroutine(p, p->Countdown());
      TrophyController::Instance().RankData([self](const std::vector<BrelmCup>& list) {
        UITrophy* p = self.Get();
        if (!p || !p->gameObject()->activeInHierarchy()) return;
        if (p->CircleCom) p->CircleCom->SetActive(false);
        // Copied, because InitGrid goes on over later steps and cannot rely on the callback's
        // reference.
        p->brelmCups = list;
        engine::StartCoroutine(p, p->InitGrid());
      });
      // Depends on the state alone, so it stays outside the ranking's answer.
      p->InitBtn();
    });
  });
}

void UITrophy::OnExit(const Params& param) {
  (void)param;
  // Raising the mask blocks clicks at once; going inactive makes answers still under way fail
  // their activeInHierarchy check.
  RemoveBtnEvent();
  gameObject()->SetActive(false);
}

// No listener is added or removed by this pair: they only lower and raise the mask that the click
// handlers test.
void UITrophy::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UITrophy::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

void UITrophy::OnClickClose() { TrophyController::Instance().OnClickClose(); }
void UITrophy::OnClickDetails() { TrophyController::Instance().OnClickDetails(); }

void UITrophy::InitBtn() {
  if (DetailBtn) DetailBtn->gameObject()->SetActive(!TrophyController::Ended(activeState ? &*activeState : nullptr));
}

void UITrophy::RefreshTime() {
  if (!TimeText || !activeState) return;
  std::string t = TrophyController::Ended(&*activeState)
                      ? LangController::Convert("结束")
                      : ToolUtil::Instance().StrTime(EventTime::LeftSeconds(*activeState));
  // Sets the text only when it differs, so the end label is not set again every second.
  if (TimeText->text() != t) TimeText->SetText(t);
}

// Writes the label before its first wait and has no exit of its own: it ticks on past the cup's
// end until OnEnter stops it or the panel is gone.
engine::Routine UITrophy::Countdown() {
  while (true) {
    RefreshTime();
    co_await engine::WaitForSeconds{1.0f};
  }
}

// Returns indices into the full list, so a row keeps its true place. With max 100, 250 players and
// the own row at index 180 the result is 0 to 99 and then 180; with the own row at 40 it is just 0
// to 99.
std::vector<size_t> UITrophy::ShownRows(const std::vector<BrelmCup>& list, int64_t uid, size_t max) {
  std::vector<size_t> rows;
  for (size_t i = 0; i < list.size() && i < max; ++i) rows.push_back(i);
  if (list.size() > max) {
    // Starts behind the head, so an own row already in it is not listed twice.
    for (size_t i = max; i < list.size(); ++i)
      if (list[i].id == uid) {
        rows.push_back(i);
        break;
      }
  }
  return rows;
}

engine::Routine UITrophy::InitGrid() {
  if (!Grid) co_return;
  // Walks a copy of the children, since destroying one changes the list being walked.
  for (engine::GameObject* c : std::vector<engine::GameObject*>(Grid->gameObject()->children()))
    engine::DestroyImmediate(c);
  co_await engine::WaitFixedStep{};
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
  co_await engine::WaitFixedStep{};
  // Read only after the waits, during which the objects behind the handles may have gone.
  engine::RectTransform* grid = Grid.Get();
  engine::GameObject* tpl = Item.Get();
  if (!grid || !tpl) co_return;
  const int64_t uid = GameUserService::Instance().Uid();
  const auto rows = ShownRows(brelmCups, uid, kMaxRows);
  if (rows.size() < brelmCups.size())
    DebugUtil::LogWarning("UITrophy: the ranking holds " + std::to_string(brelmCups.size()) +
                          " rows; showing " + std::to_string(rows.size()));
  // k is the position on the screen, rows[k] the index in the ranking. The own row at index 180
  // behind a head of 100 has k = 100: it slides in right after the head but is named "Rank180" and
  // shows place 181.
  for (size_t k = 0; k < rows.size(); ++k) {
    engine::GameObject* row = engine::Instantiate(tpl, grid->gameObject());
    row->SetName("Rank" + std::to_string(rows[k]));
    InitItem(rows[k], row);
    row->SetActive(true);
    row->transform()->localScale = {1, 1, 1};
    if (!row->children().empty()) SlideIn(row->children().front()->transform(), static_cast<int>(k));
  }
  co_await engine::WaitFixedStep{};
}

// Fills one fresh copy of the template. The index counts from 0 in the full ranking and picks the
// medal, the place number and the box.
void UITrophy::InitItem(size_t index, engine::GameObject* row) {
  const BrelmCup& cup = brelmCups[index];
  const int i = static_cast<int>(index);
  engine::GameObject* body = row->children().empty() ? row : row->children().front();
  PathUtil& path = PathUtil::Instance();
  if (engine::GameObject* name = Part(body, "Name"))
    RankName::Apply(name->GetComponent<engine::Text>(), cup.nickName, cup.pass);
  SetText(body, "NumText2", std::to_string(cup.num));
  SetIcon(body, "CityIcon", path.GetCityIconPath(cup.regIcon));
  const bool own = cup.id == GameUserService::Instance().Uid();
  if (own) {
    if (auto* img = body->GetComponent<engine::Image>()) GameObjectSp::SetSprite(img, path.GetRankItemBGPath());
    SetIcon(body, "Bg2", path.GetRankItemNumPath());
  }
  // Indices 0 to 2 show a medal picture in place of the number; index 3 is the first with a
  // number, "4".
  const bool medal = i < 3;
  Show(body, "RankNum", !medal);
  Show(body, "RankIcon", medal);
  if (medal)
    SetIcon(body, "RankIcon", path.GetRankImgPath(i));
  else
    SetText(body, "RankNum", std::to_string(i + 1));
  const bool box = i < TrophyController::kBoxPlaces;
  Show(body, "RewardBtn", box);
  if (!box) return;
  SetIcon(body, "RewardBtn", path.GetJudgeShowBox(i));
  engine::Handle<UITrophy> self(this);
  // Captures the index and not the row's data. The player's own box acts like the close button,
  // while another player's box opens the preview for that place.
  Bind(body, "RewardBtn", [self, own, i] {
    UITrophy* p = self.Get();
    if (!p || Blocked(p->UpMaskBtn)) return;
    if (own)
      p->OnClickClose();
    else
      p->OnClickBox(i);
  });
}

void UITrophy::OnClickBox(int index) {
  auto& ctl = TrophyController::Instance();
  if (!ctl.BoxReward || !GeneralReward) return;
  // Null when the place has no items; the tap is then logged and the bubble stays as it was.
  const auto* items = TrophyController::PlaceItems(*ctl.BoxReward, index);
  if (!items) {
    DebugUtil::LogError("配置表数量不对称:" + std::to_string(index));
    return;
  }
  float spacing = 0, top = 0, gridY = 0;
  if (Grid) {
    gridY = Grid->localPosition().y;
    if (auto* layout = Grid->gameObject()->GetComponent<engine::VerticalLayoutGroup>()) {
      spacing = layout->spacing;
      top = static_cast<float>(layout->padding.top);
    }
  }
  GeneralReward->gameObject()->SetActive(true);
  GeneralReward->SetReward(*items);
  // Works out the row's offset by hand from the layout's values: for index 2 with spacing 10, top
  // padding 20 and the grid at y 0 it is 0 - 460 - 396 - 20 - 20 = -896. The grid's y is read at
  // the tap, so a grid that has moved shifts the bubble with it.
  GeneralReward->SetPos({kBubbleX, gridY - kBubbleTop - kRowHeight * index - spacing * index - top}, 1);
}

}  // namespace brelm
