/*
 * Shows a team's race: its total against three box thresholds and a ranking of its members.
 * OnEnter starts three independent strands: the mask and loading circle timer, the activity state
 * that feeds the countdown, and the team lookup followed by the rank data. The rank answer sets
 * roadNum, on which the bar, the box states and the taps on the boxes all depend, and starts
 * InitGrid for the rows. Because answers can arrive after the panel has closed or reopened,
 * generation_ changes on every enter and exit, and the team, rank and box state callbacks drop out
 * when their number is old.
 */
#include "src/Script/UIScript/events/UIRoadRace.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "src/Script/UIScript/events/EventPanelParts.h"
#include "src/Script/UIScript/events/TeamRankRow.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"
#include "src/app/ToolUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActiveStateService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/RoadRaceService.h"
#include "src/data/service/TeamService.h"
#include "src/events/EventTime.h"
#include "src/events/RoadRaceController.h"
#include "src/ui/BoxFinishShowAnim.h"
#include "src/ui/BoxProShowAnim.h"
#include "src/ui/GeneralRewardShow.h"
#include "src/ui/LangController.h"

namespace brelm {

using namespace event_parts;
namespace row_parts = team_rank_row;

void UIRoadRace::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "TimeText"), TimeText);
  ctx.BindRef(TemplateContext::Field(fields, "LogoImg"), LogoImg);
  ctx.BindRef(TemplateContext::Field(fields, "TeamName"), TeamName);
  ctx.BindRef(TemplateContext::Field(fields, "CircleCom"), CircleCom);
  ctx.BindRef(TemplateContext::Field(fields, "DetailBtn"), DetailBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "Item"), Item);
  ctx.BindRef(TemplateContext::Field(fields, "scrollRect"), scrollRect);
  ctx.BindRef(TemplateContext::Field(fields, "BoxProShowAnim"), BoxProShowAnimRef);
  ctx.BindRef(TemplateContext::Field(fields, "BoxAnim"), BoxAnim);
  ctx.BindRef(TemplateContext::Field(fields, "GeneralReward"), GeneralReward);
}

bool UIRoadRace::Blocked() const {
  return event_parts::Blocked(UpMaskBtn);
}

void UIRoadRace::Start() {
  engine::Handle<UIRoadRace> self(this);
  // Takes a member function instead of a free action, so the panel is resolved and the mask
  // checked at each click before the call is made on it.
  auto guard = [self](void (UIRoadRace::*op)()) {
    return [self, op] {
      if (UIRoadRace* p = self.Get(); p && !p->Blocked()) (p->*op)();
    };
  };
  if (CloseBtn) CloseBtn->onClick.AddListener(guard(&UIRoadRace::OnClickClose));
  if (DetailBtn) DetailBtn->onClick.AddListener(guard(&UIRoadRace::OnClickDetails));
  // The handlers are numbered from 1 and the boxes from 0: a tap on Box0 runs OnClickBox1, which
  // calls OnClickBoxShow(0).
  void (UIRoadRace::*taps[3])() = {&UIRoadRace::OnClickBox1, &UIRoadRace::OnClickBox2,
                                   &UIRoadRace::OnClickBox3};
  for (int i = 0; i < 3; ++i) {
    BoxFinishShowAnim* box = Box(i);
    auto* btn = box ? box->gameObject()->GetComponent<engine::Button>() : nullptr;
    if (btn) btn->onClick.AddListener(guard(taps[i]));
  }
}

BoxFinishShowAnim* UIRoadRace::Box(int index) const {
  if (!BoxAnim) return nullptr;
  engine::GameObject* o =
      GameObjectSp::FindGameObject(BoxAnim.Get(), "Box" + std::to_string(index));
  return o ? o->GetComponent<BoxFinishShowAnim>() : nullptr;
}

void UIRoadRace::OnEnter(const Params& param) {
  (void)param;
  // Full screen: no opening pop.
  TakeParts();
  if (UIGroup) UIGroup->alpha = 1;
  // Raised before the requests below, which capture the new value; answers meant for an earlier
  // opening no longer match.
  ++generation_;
  roadNum = 0;
  RemoveBtnEvent();
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, WaitEvent());
  if (GeneralReward) GeneralReward->gameObject()->SetActive(false);
  engine::Handle<UIRoadRace> self(this);
  ActiveStateService::Instance().GetType(RoadRaceController::kType, [self](const ActiveState* a) {
    UIRoadRace* p = self.Get();
    if (!p || !a || !p->gameObject()->activeInHierarchy()) return;
    // The state is copied because Refresh reads it every second, long after this callback and its
    // pointer are gone.
    p->activeState = *a;
    engine::StartCoroutine(p, p->Refresh());
    // Decided once, at the opening.
    if (p->DetailBtn)
      p->DetailBtn->gameObject()->SetActive(!a->close && EventTime::LeftSeconds(*a) > 0);
  });
  InitTeamInfo();
  RoadRaceController::Instance().GetData(nullptr);
}

void UIRoadRace::OnExit(const Params& param) {
  (void)param;
  // Makes answers still under way stale, so they do not fill a closed panel.
  ++generation_;
  RemoveBtnEvent();
  gameObject()->SetActive(false);
}

// Input opens after one fixed step without waiting for the data. The later call only takes the
// circle away: an answer that comes after it still fills the panel.
engine::Routine UIRoadRace::WaitEvent() {
  co_await engine::WaitFixedStep{};
  AddBtnEvent();
  co_await engine::WaitForSeconds{kCircleSeconds};
  GetDataFail();
}

void UIRoadRace::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UIRoadRace::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

void UIRoadRace::GetDataFail() {
  if (CircleCom && CircleCom->activeSelf()) CircleCom->SetActive(false);
}

// The panel does not hide itself here; closing is left to the controller, which deals with the
// rewards first.
void UIRoadRace::OnClickClose() {
  RoadRaceController::Instance().OnClickReward();
}
void UIRoadRace::OnClickDetails() {
  RoadRaceController::Instance().OnClickDetails();
}

engine::Routine UIRoadRace::Refresh() {
  while (true) {
    RefreshTime();
    co_await engine::WaitForSeconds{1.0f};
  }
}

// The end label starts below zero, so exactly 0 seconds is still formatted as a time. Without an
// activity state the text is left alone.
void UIRoadRace::RefreshTime() {
  if (!TimeText || !activeState) return;
  const int64_t left = EventTime::LeftSeconds(*activeState);
  const std::string t =
      left < 0 ? LangController::Convert("结束") : ToolUtil::Instance().StrTime(left);
  if (TimeText->text() != t) TimeText->SetText(t);
}

// The rank data is requested inside the team's answer, so the team is stored before SetPro draws
// it. A null team does not stop the chain: the ranking is still loaded and the team fields keep
// what they had.
void UIRoadRace::InitTeamInfo() {
  if (CircleCom) CircleCom->SetActive(true);
  engine::Handle<UIRoadRace> self(this);
  const int gen = generation_;
  TeamService::Instance().GetCurTeam([self, gen](const Team* t) {
    UIRoadRace* p = self.Get();
    if (!p || p->generation_ != gen) return;
    if (t) p->team = *t;
    RoadRaceController::Instance().GetRankData([self, gen](const std::vector<RoadRace>& list) {
      UIRoadRace* p = self.Get();
      if (!p || p->generation_ != gen || !p->gameObject()->activeInHierarchy()) return;
      p->ranks = list;
      // The total starts again from zero for each answer, or a second one would add to the first.
      // Members with 40, 25 and 10 give 75.
      p->roadNum = 0;
      for (const RoadRace& e : list) p->roadNum += e.num;
      if (p->CircleCom) p->CircleCom->SetActive(false);
      engine::StartCoroutine(p, p->InitGrid(gen));
      p->SetPro();
    });
  });
}

std::vector<engine::GameObject*> UIRoadRace::Rows() const {
  std::vector<engine::GameObject*> out;
  if (!Grid) return out;
  for (engine::GameObject* c : Grid->gameObject()->children())
    if (!c->IsDestroyed() && c->activeSelf()) out.push_back(c);
  return out;
}

// Rows already under Grid are reused. With 5 rows and 8 entries, 3 are created; with 3 entries,
// the last 2 are switched off and kept for a later, longer list.
engine::Routine UIRoadRace::InitGrid(int generation) {
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
  co_await engine::WaitFixedStep{};
  // The panel may have closed or reopened during the wait, so the generation is compared again
  // before ranks is read.
  if (generation != generation_ || !Grid || !Item) co_return;
  size_t n = ranks.size();
  if (n > kMaxRows) {
    engine::Log::Warning("UIRoadRace: " + std::to_string(n) + " members; the first " +
                         std::to_string(kMaxRows) + " shown");
    n = kMaxRows;
  }
  std::vector<engine::GameObject*> rows;
  for (engine::GameObject* c : Grid->gameObject()->children())
    if (!c->IsDestroyed()) rows.push_back(c);
  while (rows.size() < n) {
    engine::GameObject* row = engine::Instantiate(Item.Get(), Grid->gameObject());
    row->transform()->localScale = {1, 1, 1};
    rows.push_back(row);
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i >= n) {
      rows[i]->SetActive(false);
      continue;
    }
    rows[i]->SetName("Row" + std::to_string(i));
    rows[i]->SetActive(true);
    InitItem(rows[i], ranks[i], static_cast<int>(i));
  }
}

// The index is the entry's zero-based place in the list; it sets both the rank display and the
// row's slide-in. The player's own row is found by user id, not by name.
void UIRoadRace::InitItem(engine::GameObject* row, const RoadRace& entry, int index) {
  SetIcon(row, "Logo", PathUtil::Instance().GetCityIconPath(entry.regIcon));
  row_parts::SetName(row, entry.nickName, entry.pass);
  SetText(row, "NumText2", std::to_string(entry.num));
  row_parts::SetRank(row, index);
  row_parts::SetOwnRow(row, entry.id == GameUserService::Instance().Uid());
  SlideIn(row->transform(), index);
}

void UIRoadRace::SetPro() {
  if (team) {
    if (LogoImg)
      GameObjectSp::SetSprite(LogoImg.Get(), PathUtil::Instance().GetLogoPath(team->icon));
    if (TeamName) {
      // A team's name is what a player typed: shown as typed.
      TeamName->richText = false;
      TeamName->SetText(team->name);
    }
  }
  const std::vector<int> thresholds(std::begin(RoadRaceController::BoxNum),
                                    std::end(RoadRaceController::BoxNum));
  if (BoxProShowAnim* bar = BoxProShowAnimRef.Get()) {
    // The total has 64 bits and the bar takes an int, so it is clamped first: 3000000000 becomes
    // 2147483647 instead of possibly turning negative. The boxes below are given the full value.
    bar->SetBoxNum(static_cast<int>(std::clamp<int64_t>(roadNum, 0, INT32_MAX)), thresholds);
    bar->StartAnim(true);
  }
  engine::Handle<UIRoadRace> self(this);
  const int gen = generation_;
  // The boxes wait for the player's own entry because their state depends on it as well as on the
  // team total. That entry can be null and is passed on as such.
  RoadRaceService::Instance().Get([self, gen](const RoadRace* own) {
    UIRoadRace* p = self.Get();
    if (!p || p->generation_ != gen) return;
    for (int i = 0; i < 3; ++i)
      if (BoxFinishShowAnim* box = p->Box(i)) {
        box->SetBoxText(RoadRaceController::BoxNum[i]);
        box->SetState(RoadRaceController::BoxState(i, p->roadNum, own));
      }
  });
}

// A tap claims a box only when the total has reached its threshold and its index is not in the
// player's claimed list; otherwise it shows the contents. With {0} claimed and the total past
// BoxNum[1], box 0 opens the bubble and box 1 is claimed. The entry is fetched at each tap, so a
// claim made since the last drawing counts.
void UIRoadRace::OnClickBoxShow(int index) {
  engine::Handle<UIRoadRace> self(this);
  RoadRaceService::Instance().Get([self, index](const RoadRace* own) {
    UIRoadRace* p = self.Get();
    if (!p) return;
    const auto claimed = own ? own->receiveBox() : std::vector<int32_t>{};
    const bool taken = own && std::find(claimed.begin(), claimed.end(), index) != claimed.end();
    if (!taken && p->roadNum >= RoadRaceController::BoxNum[index]) {
      RoadRaceController::Instance().OnClickBox(index);
      return;
    }
    p->ShowBubble(index);
  });
}

// Nothing is shown until the controller has its box rewards. The index must be 0 to 2, as it picks
// from the three-element position and direction arrays.
void UIRoadRace::ShowBubble(int index) {
  auto& ctl = RoadRaceController::Instance();
  if (!ctl.BoxReward || !GeneralReward) return;
  GeneralReward->gameObject()->SetActive(true);
  GeneralReward->SetReward(ctl.BoxItems(index));
  GeneralReward->SetPos(GeneralRewardPos[static_cast<size_t>(index)],
                        GeneralRewardNavi[static_cast<size_t>(index)]);
}

}  // namespace brelm
