/*
 * Shows one of two ranked lists, members or teams, in a single grid. OnEnter starts the countdown
 * and fetches the tables, InitSetGrid picks the list from the controller's IsShowIndex, and
 * ShowMembers or ShowTeams takes the list kept from this opening or asks for it before a coroutine
 * builds the rows. generation_ ties these steps together: opening, closing and switching raise it,
 * and answers or half-built lists that carry an older number stop.
 */
#include "src/Script/UIScript/events/UIActTeam.h"

#include "engine/platform/log.h"
#include "engine/ui/layout.h"
#include "src/Script/UIScript/events/EventPanelParts.h"
#include "src/Script/UIScript/events/TeamRankRow.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"
#include "src/app/ToolUtil.h"
#include "src/data/service/ActiveStateService.h"
#include "src/data/service/GameUserService.h"
#include "src/events/BadgeController.h"
#include "src/events/EventTime.h"
#include "src/ui/GeneralRewardShow.h"
#include "src/ui/LangController.h"

namespace brelm {

using namespace event_parts;
namespace row_parts = team_rank_row;

namespace {

// A list longer than the screen can hold in memory is cut, with a line in the log.
template <class T>
size_t Shown(const std::vector<T>& list, const char* what) {
  // A list of exactly kMaxRows is neither cut nor logged. The result bounds the row loops, so the
  // vector itself keeps its full length.
  if (list.size() <= UIActTeam::kMaxRows) return list.size();
  engine::Log::Warning(std::string("UIActTeam: ") + std::to_string(list.size()) + " " + what +
                       "; the first " + std::to_string(UIActTeam::kMaxRows) + " shown");
  return UIActTeam::kMaxRows;
}

}  // namespace

void UIActTeam::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "TimeText"), TimeText);
  ctx.BindRef(TemplateContext::Field(fields, "DetailsBtn"), DetailsBtn);
  ctx.BindRef(TemplateContext::Field(fields, "FightBtn"), FightBtn);
  ctx.BindRef(TemplateContext::Field(fields, "MyTeam"), MyTeam);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CircleCom"), CircleCom);
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "scrollRect"), scrollRect);
  ctx.BindRef(TemplateContext::Field(fields, "BadgeUserItem"), BadgeUserItem);
  ctx.BindRef(TemplateContext::Field(fields, "TeamBadgeItem"), TeamBadgeItem);
  ctx.BindRef(TemplateContext::Field(fields, "GeneralReward"), GeneralReward);
}

bool UIActTeam::Blocked() const {
  return event_parts::Blocked(UpMaskBtn);
}

void UIActTeam::Start() {
  engine::Handle<UIActTeam> self(this);
  // Wraps a click method in a listener that finds the panel through the handle and drops the click
  // when it is gone or blocked, so the methods bound below need no such check.
  auto guard = [self](void (UIActTeam::*op)()) {
    return [self, op] {
      if (UIActTeam* p = self.Get(); p && !p->Blocked()) (p->*op)();
    };
  };
  if (CloseBtn) CloseBtn->onClick.AddListener(guard(&UIActTeam::OnClickClose));
  if (DetailsBtn) DetailsBtn->onClick.AddListener(guard(&UIActTeam::OnClickDetails));
  if (FightBtn) FightBtn->onClick.AddListener(guard(&UIActTeam::OnClickFighting));
  if (MyTeam) MyTeam->onClick.AddListener(guard(&UIActTeam::OnClickMyTeam));
}

void UIActTeam::OnEnter(const Params& param) {
  (void)param;
  // Full screen: no opening pop.
  TakeParts();
  if (UIGroup) UIGroup->alpha = 1;
  // Raised before new requests go out, so an answer asked for in an earlier opening no longer
  // matches and cannot fill this one.
  ++generation_;
  TeamBadge.clear();
  UserBadges.clear();
  RemoveBtnEvent();
  // Ends the old countdown and any half-built list; otherwise a second Refresh would run beside
  // the first.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, LowerAfterFixedStep(UpMaskBtn));
  if (GeneralReward) GeneralReward->gameObject()->SetActive(false);
  engine::Handle<UIActTeam> self(this);
  ActiveStateService::Instance().GetType(BadgeController::kType, [self](const ActiveState* a) {
    UIActTeam* p = self.Get();
    if (!p || !a || !p->gameObject()->activeInHierarchy()) return;
    p->activeState = *a;
    engine::StartCoroutine(p, p->Refresh());
  });
  // Without the tables the lists still show; only the rewards fall back.
  auto lay = [self] {
    if (UIActTeam* p = self.Get(); p && p->gameObject()->activeInHierarchy()) p->InitSetGrid();
  };
  BadgeController::Instance().GetData(lay, lay);
}

void UIActTeam::OnExit(const Params& param) {
  (void)param;
  // Needed beside StopAllCoroutines because a request still on its way is not a coroutine: its
  // answer is turned away by the changed number, even if the panel has opened again.
  ++generation_;
  RemoveBtnEvent();
  engine::StopAllCoroutines(this);
  gameObject()->SetActive(false);
}

void UIActTeam::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UIActTeam::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

void UIActTeam::OnClickClose() {
  BadgeController::Instance().OnClickEndClose();
}
void UIActTeam::OnClickDetails() {
  BadgeController::Instance().OnClickDetails();
}

engine::Routine UIActTeam::Refresh() {
  while (true) {
    RefreshTime();
    co_await engine::WaitForSeconds{1.0f};
  }
}

void UIActTeam::RefreshTime() {
  if (!activeState) return;
  // Only the time: a closed entry still counts down to its end.
  const int64_t left = EventTime::LeftSeconds(*activeState);
  const std::string t =
      left > 0 ? ToolUtil::Instance().StrTime(left) : LangController::Convert("结束");
  if (TimeText && TimeText->text() != t) TimeText->SetText(t);
  // With 1 second left the details button still shows; at 0 it is hidden.
  if (DetailsBtn) DetailsBtn->gameObject()->SetActive(left > 0);
}

void UIActTeam::SetBtnState(int index) {
  // Each button leads to the other list, so index 0, the members, shows FightBtn and index 1, the
  // teams, shows MyTeam.
  if (FightBtn) FightBtn->gameObject()->SetActive(index == 0);
  if (MyTeam) MyTeam->gameObject()->SetActive(index != 0);
}

void UIActTeam::InitSetGrid() {
  if (CircleCom) CircleCom->SetActive(true);
  auto& ctl = BadgeController::Instance();
  // The index lives on the controller and so outlasts an opening. Anything but 1 becomes 0,
  // because the click methods compare it with exactly these two values.
  if (ctl.IsShowIndex != 1) ctl.IsShowIndex = 0;
  SetBtnState(ctl.IsShowIndex);
  if (ctl.IsShowIndex == 1)
    ShowTeams();
  else
    ShowMembers();
}

void UIActTeam::OnClickFighting() {
  auto& ctl = BadgeController::Instance();
  if (ctl.IsShowIndex == 1) return;
  ctl.IsShowIndex = 1;
  // Makes a member list still being fetched or built stale, so its rows cannot land among the
  // teams.
  ++generation_;
  SetBtnState(1);
  if (CircleCom) CircleCom->SetActive(true);
  ShowTeams();
}

void UIActTeam::OnClickMyTeam() {
  auto& ctl = BadgeController::Instance();
  // A repeated click on the list already chosen neither raises the generation nor rebuilds the
  // rows.
  if (ctl.IsShowIndex == 0) return;
  ctl.IsShowIndex = 0;
  ++generation_;
  SetBtnState(0);
  if (CircleCom) CircleCom->SetActive(true);
  ShowMembers();
}

void UIActTeam::ShowMembers() {
  engine::Handle<UIActTeam> self(this);
  // Copied now, so that the callback can compare the request's number with the one current when
  // the answer comes.
  const int gen = generation_;
  // A list kept from this opening is drawn again without a request. An empty one counts as not
  // fetched, so an empty answer is asked for again on the next switch.
  if (!UserBadges.empty()) {
    engine::StartCoroutine(this, InitBadgeUserGrid(gen));
    return;
  }
  BadgeController::Instance().GetMemberData([self, gen](const std::vector<Badge>& list) {
    UIActTeam* p = self.Get();
    if (!p || p->generation_ != gen || !p->gameObject()->activeInHierarchy()) return;
    p->UserBadges = list;
    engine::StartCoroutine(p, p->InitBadgeUserGrid(gen));
  });
}

void UIActTeam::ShowTeams() {
  engine::Handle<UIActTeam> self(this);
  const int gen = generation_;
  if (!TeamBadge.empty()) {
    engine::StartCoroutine(this, InitTeamBadgeGrid(gen));
    return;
  }
  BadgeController::Instance().GetTeamData([self, gen](const std::vector<Team>& list) {
    UIActTeam* p = self.Get();
    if (!p || p->generation_ != gen || !p->gameObject()->activeInHierarchy()) return;
    p->TeamBadge = list;
    engine::StartCoroutine(p, p->InitTeamBadgeGrid(gen));
  });
}

void UIActTeam::ClearGrid() {
  // CircleCom shows from the choice of a list until its data is here; building the rows starts by
  // hiding it.
  if (CircleCom) CircleCom->SetActive(false);
  if (Grid) GameObjectSp::DestroyChild(Grid.Get());
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
}

std::vector<engine::GameObject*> UIActTeam::Rows() const {
  std::vector<engine::GameObject*> out;
  if (!Grid) return out;
  for (engine::GameObject* c : Grid->gameObject()->children())
    if (!c->IsDestroyed()) out.push_back(c);
  return out;
}

engine::Routine UIActTeam::InitBadgeUserGrid(int generation) {
  ClearGrid();
  co_await engine::WaitFixedStep{};
  const size_t n = Shown(UserBadges, "members");
  for (size_t i = 0; i < n; ++i) {
    // Tested for each row because the coroutine gives way between batches, and a switch, a close
    // or a lost grid in the meantime must end the build.
    if (generation != generation_ || !Grid || !BadgeUserItem) co_return;
    engine::GameObject* row = engine::Instantiate(BadgeUserItem.Get(), Grid->gameObject());
    row->SetName("Row" + std::to_string(i));
    InitBadgeUserItem(row, UserBadges[i], static_cast<int>(i));
    row->SetActive(true);
    row->transform()->localScale = {1, 1, 1};
    SlideIn(row->transform(), static_cast<int>(i));
    // Waits after rows 0, 10, 20 and so on: the first row comes alone and the rest ten at a time,
    // which spreads the work of a long list.
    if (i % 10 == 0) co_await engine::WaitFixedStep{};
  }
}

engine::Routine UIActTeam::InitTeamBadgeGrid(int generation) {
  ClearGrid();
  co_await engine::WaitFixedStep{};
  const size_t n = Shown(TeamBadge, "teams");
  for (size_t i = 0; i < n; ++i) {
    // Same stop rule and batches as in InitBadgeUserGrid; a change to one usually belongs in both.
    if (generation != generation_ || !Grid || !TeamBadgeItem) co_return;
    engine::GameObject* row = engine::Instantiate(TeamBadgeItem.Get(), Grid->gameObject());
    row->SetName("Row" + std::to_string(i));
    InitTeamBadgeItem(row, TeamBadge[i], static_cast<int>(i));
    row->SetActive(true);
    row->transform()->localScale = {1, 1, 1};
    SlideIn(row->transform(), static_cast<int>(i));
    if (i % 10 == 0) co_await engine::WaitFixedStep{};
  }
}

void UIActTeam::InitBadgeUserItem(engine::GameObject* row, const Badge& entry, int index) {
  Show(row, "Bg1", false);
  Show(row, "Logo", false);
  row_parts::SetName(row, entry.nickName, entry.pass);
  SetIcon(row, "CityIcon", PathUtil::Instance().GetCityIconPath(entry.regIcon));
  SetText(row, "BadgeNum", std::to_string(entry.num));
  row_parts::SetOwnRow(row, entry.id == GameUserService::Instance().Uid());
  row_parts::SetRank(row, index);
  // The first kBoxRows rows have a box even with a count of 0; below them a member needs at least
  // one badge.
  const bool box = index < kBoxRows || entry.num > 0;
  Show(row, "RewardBtn", box);
  if (!box) return;
  SetIcon(row, "RewardBtn", PathUtil::Instance().GetJudgeShowBox(index));
  engine::Handle<UIActTeam> self(this);
  // The index is captured as the row is built. guard() in Start does not fit here, since it takes
  // methods without arguments, so the same checks are repeated.
  Bind(row, "RewardBtn", [self, index] {
    if (UIActTeam* p = self.Get(); p && !p->Blocked()) p->OnClickBox(index);
  });
}

void UIActTeam::InitTeamBadgeItem(engine::GameObject* row, const Team& entry, int index) {
  Show(row, "RewardBtn", false);
  Show(row, "CityIcon", false);
  Show(row, "UpImg", false);
  // Teams carry no pass, so false gives the plain name colour.
  row_parts::SetName(row, entry.name, false);
  SetText(row, "BadgeNum", std::to_string(entry.badge));
  SetIcon(row, "Logo", PathUtil::Instance().GetLogoPath(entry.icon));
  row_parts::SetOwnRow(row, entry.tid == GameUserService::Instance().TeamId());
  row_parts::SetRank(row, index);
  const bool award = index < kAwardRows;
  Show(row, "Bg1", award);
  if (!award) return;
  const auto& table = BadgeController::Instance().RankReward;
  std::string num = "100";
  // With a table of two entries, index 1 reads the second and index 2 finds none. A missing table,
  // entry or reward list leaves the text at 100 and logs a warning.
  const GeneralRewardCnf* cnf = table && static_cast<size_t>(index) < table->size()
                                    ? &(*table)[static_cast<size_t>(index)]
                                    : nullptr;
  if (cnf && cnf->PropsClass && !cnf->PropsClass->empty())
    num = std::to_string(cnf->PropsClass->front().PropsNum);
  else
    engine::Log::Warning("InitTeamBadgeItem RankReward 数量");
  SetText(row, "AwardNum", num);
}

void UIActTeam::OnClickBox(int index) {
  auto& ctl = BadgeController::Instance();
  if (!ctl.BoxReward || ctl.BoxReward->empty() || !GeneralReward || index < 0) return;
  // The test above makes sure the table has at least one entry before BoxIndex is given its size.
  const auto& cnf = (*ctl.BoxReward)[BadgeController::BoxIndex(static_cast<size_t>(index),
                                                               ctl.BoxReward->size())];
  // These stay 0 when the grid or its layout is missing, and the bubble is still placed.
  float spacing = 0, top = 0;
  if (Grid)
    if (auto* layout = Grid->gameObject()->GetComponent<engine::VerticalLayoutGroup>()) {
      spacing = layout->spacing;
      top = static_cast<float>(layout->padding.top);
    }
  const float gridY = Grid ? Grid->localPosition().y : 0;
  // The place uses the row itself, not the box shown for it.
  const float k = static_cast<float>(index + 1);
  GeneralReward->gameObject()->SetActive(true);
  GeneralReward->SetReward(cnf.PropsClass ? *cnf.PropsClass : std::vector<PropsClass>{});
  GeneralReward->SetPos({kBubbleX, gridY - kListTop - kRowHeight * k - spacing * k - top}, 1);
}

}  // namespace brelm
