/*
 * Shows the ranking of players or teams, worldwide or for the player's region. The two selections
 * live in RankController; Select changes them, and Request clears the page and asks for the
 * matching list. The answer is stored and handed to the coroutine BuildRows, which makes the rows
 * in small batches through FillRank and FillUser or FillTeam. The request number drops stale
 * answers, and building_ lets StopRoutines restart an interrupted build. A team row opens a
 * details bubble, which LateUpdate closes on a tap elsewhere.
 */
#include "src/Script/UIScript/team/UIRank.h"

#include <type_traits>
#include <utility>

#include "engine/core/frame_work.h"
#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/events.h"
#include "engine/ui/text.h"
#include "src/Script/UIScript/events/EventPanelParts.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/GameUserService.h"
#include "src/team/PlayerText.h"
#include "src/team/RankController.h"
#include "src/ui/LangController.h"

namespace brelm {

namespace {

using event_parts::Part;
using event_parts::SetIcon;
using event_parts::SetText;
using event_parts::Show;

// The team information panel belongs to the team pages; it is opened by name.
constexpr const char* kTeamInfo = "UITeamInfo";
constexpr const char* kUnknownArea = "Unknown Area";

void SetImage(engine::GameObject* root, std::string_view name, const std::string& address) {
  SetIcon(root, name, address);
}

}  // namespace

void UIRank::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "LeftBtn"), LeftBtn);
  ctx.BindRef(TemplateContext::Field(fields, "RightBtn"), RightBtn);
  ctx.BindRef(TemplateContext::Field(fields, "WorldBtn"), WorldBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CityBtn"), CityBtn);
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "UserItem"), UserItem);
  ctx.BindRef(TemplateContext::Field(fields, "TeamItem"), TeamItem);
  ctx.BindRef(TemplateContext::Field(fields, "CircleCom"), CircleCom);
  ctx.BindRef(TemplateContext::Field(fields, "scrollRect"), scrollRect);
}

void UIRank::Start() {
  // The bubble closes on a tap: pointer presses wake the loop, so a still page need not be polled.
  engine::SetFrameWorkProbe(this, [this] { return was_down_ || engine::EventSystem::Get().IsPointerDown(); });
  engine::Handle<UIRank> self(this);
  // Takes the object instead of the button because WorldBtn and CityBtn are bound as objects; a
  // missing object or Button is skipped.
  auto bind = [self](engine::GameObject* o, void (UIRank::*fn)()) {
    auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
    if (b)
      b->onClick.AddListener([self, fn] {
        if (UIRank* p = self.Get()) (p->*fn)();
      });
  };
  bind(LeftBtn ? LeftBtn->gameObject() : nullptr, &UIRank::OnLeftBtn);
  bind(RightBtn ? RightBtn->gameObject() : nullptr, &UIRank::OnRightBtn);
  bind(WorldBtn.Get(), &UIRank::OnWorldBtn);
  bind(CityBtn.Get(), &UIRank::OnCityBtn);
}

void UIRank::OnEnter(const Params& param) {
  (void)param;
  // The list is not requested here; that waits for the first OnResume.
  StopRoutines();
}

void UIRank::OnResume(const Params& param) {
  (void)param;
  StopRoutines();
  // The list is loaded on the first resume. Later ones keep the rows, apart from an interrupted
  // build, which StopRoutines has already started again.
  if (IsInit) return;
  IsInit = true;
  RefreshBtn();
  Request();
}

void UIRank::OnExit(const Params& param) { (void)param; }

// A list whose rows were still being made when its build was stopped would stay half drawn:
// it is drawn again from the list it has.
void UIRank::StopRoutines() {
  // An answer still on its way is not affected by this: it arrives through a callback, which
  // starts its own build.
  engine::StopAllCoroutines(this);
  if (!building_) return;
  // The tab still names the list being built, because a change of tab goes through Request, which
  // clears building_. The flag stays set until the restarted build ends.
  if (RankController::Instance().RankSelect1 == RankController::kTeams) {
    engine::StartCoroutine(this, BuildRows(RankTeam));
  } else {
    engine::StartCoroutine(this, BuildRows(RankUser));
  }
}

// Gives the pictures for the left and right button in that order. The file name with the extra
// "_1" goes to the tab that is not selected: with teams chosen, the left button gets
// "ui_ph_tab_2_1.png" and the right one "ui_ph_tab_1.png".
std::pair<std::string, std::string> UIRank::TabSprites(int select1) {
  const std::string tab = kTab;
  if (select1 == RankController::kTeams) return {tab + "ui_ph_tab_2_1.png", tab + "ui_ph_tab_1.png"};
  return {tab + "ui_ph_tab_2.png", tab + "ui_ph_tab_1_1.png"};
}

void UIRank::RefreshBtn() {
  const RankController& rank = RankController::Instance();
  auto [left, right] = TabSprites(rank.RankSelect1);
  if (LeftBtn) GameObjectSp::SetSprite(LeftBtn.Get(), left);
  if (RightBtn) GameObjectSp::SetSprite(RightBtn.Get(), right);
  // The two scope buttons take turns, and the visible one leads to the other scope: while the
  // region is listed, the world button shows.
  const bool region = rank.RankSelect2 == RankController::kRegion;
  if (WorldBtn) WorldBtn->SetActive(region);
  if (CityBtn) CityBtn->SetActive(!region);
}

void UIRank::OnLeftBtn() { Select(RankController::kPlayers, RankController::Instance().RankSelect2); }
void UIRank::OnRightBtn() { Select(RankController::kTeams, RankController::Instance().RankSelect2); }
void UIRank::OnWorldBtn() { Select(RankController::Instance().RankSelect1, RankController::kWorld); }
void UIRank::OnCityBtn() { Select(RankController::Instance().RankSelect1, RankController::kRegion); }

void UIRank::Select(int select1, int select2) {
  RankController& rank = RankController::Instance();
  // A tap on the tab already chosen neither clears the page nor sends a request.
  if (rank.RankSelect1 == select1 && rank.RankSelect2 == select2) return;
  rank.RankSelect1 = select1;
  rank.RankSelect2 = select2;
  // The buttons follow the new selection at once, before the list has arrived.
  RefreshBtn();
  Request();
}

void UIRank::Request() {
  engine::StopAllCoroutines(this);
  // The stopped build belongs to the old selection. If the flag stayed set, the next StopRoutines
  // would draw a stored list while the new one is still loading.
  building_ = false;
  if (Grid) GameObjectSp::DestroyChild(Grid.Get());
  // The open bubble was part of a row that has just been removed.
  TempDetails = {};
  if (CircleCom) CircleCom->SetActive(true);
  RankController& rank = RankController::Instance();
  const std::string region =
      RankController::RegionArg(rank.RankSelect2, GameUserService::Instance().Region());
  // Each request gets its own number. If request 4 is answered after request 5 was sent, current()
  // compares 5 with 4 and returns null, so the late list is neither stored nor drawn.
  const uint64_t serial = ++request_;
  engine::Handle<UIRank> self(this);
  // An answer to an earlier selection arriving late would mix two lists: it is dropped.
  auto current = [self, serial]() -> UIRank* {
    UIRank* p = self.Get();
    return p && p->request_ == serial ? p : nullptr;
  };
  if (rank.RankSelect1 == RankController::kTeams) {
    rank.TeameRank(
        [current](const std::vector<Team>& list) {
          UIRank* p = current();
          if (!p) return;
          // Kept apart from the copy given to the build, so that StopRoutines can draw the list
          // again without a new request.
          p->RankTeam = list;
          if (p->CircleCom) p->CircleCom->SetActive(false);
          // Set before the coroutine starts, so a stop during its first wait already counts as an
          // interrupted build.
          p->building_ = true;
          engine::StartCoroutine(p, p->BuildRows(list));
        },
        region);
  } else {
    rank.UserRank(
        [current](const std::vector<GameUser>& list) {
          UIRank* p = current();
          if (!p) return;
          // The player list has its own store; the tab decides which of the two a restart uses.
          p->RankUser = list;
          if (p->CircleCom) p->CircleCom->SetActive(false);
          p->building_ = true;
          engine::StartCoroutine(p, p->BuildRows(list));
        },
        region);
  }
}

// Builds from the list it was given, so a newer list can never be indexed by an older build.
template <class T>
engine::Routine UIRank::BuildRows(std::vector<T> list) {
  // Needed again although Request has cleared the grid: a restart from StopRoutines finds the rows
  // that the stopped build had made.
  if (Grid) GameObjectSp::DestroyChild(Grid.Get());
  co_await engine::WaitFixedStep{};
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
  constexpr bool kTeamRows = std::is_same_v<T, Team>;
  engine::GameObject* tmpl = kTeamRows ? TeamItem.Get() : UserItem.Get();
  if (!tmpl || !Grid) {
    engine::Log::Warning("UIRank: no row template or grid; the list is not drawn");
    // Cleared on this exit too, otherwise every later StopRoutines would start a build that cannot
    // draw.
    building_ = false;
    co_return;
  }
  // Rows are made from the last rank to the first. The index is signed so that it can fall to -1
  // and end the loop; an empty list starts at -1 and makes no row.
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
    engine::GameObject* row = engine::Instantiate(tmpl, Grid->gameObject());
    row->SetName("Rank" + std::to_string(i + 1));
    row->SetActive(true);
    row->transform()->localScale = {1, 1, 1};
    LangController::SetUILang(row);
    engine::GameObject* item = Part(row, "Item");
    // A template without an "Item" part is filled directly in the row.
    if (!item) item = row;
    FillRank(item, i);
    // Decided when the template is compiled, as FillTeam and FillUser take different element
    // types.
    if constexpr (kTeamRows) {
      FillTeam(row, item, list[i]);
    } else {
      FillUser(item, list[i]);
    }
    event_parts::SlideIn(item->transform(), i);
    // Spreads the work over several steps. If kRowsPerStep were 5, 12 rows would come as indexes
    // 11 and 10, then 9 to 5, then 4 to 0, so the first batch may be short. Index 0 also waits, so
    // building_ stays set one step beyond the last row.
    if (i % kRowsPerStep == 0) co_await engine::WaitFixedStep{};
  }
  building_ = false;
}

// The index counts from 0. Those below kMedals get a picture and the others a number: if kMedals
// were 3, index 2 would show a picture and index 3 the text "4". Both parts are switched each
// time, so one of them is visible whatever the template had set.
void UIRank::FillRank(engine::GameObject* item, int i) {
  const bool medal = i < kMedals;
  Show(item, "Icon", medal);
  Show(item, "RankNum", !medal);
  if (medal) {
    SetImage(item, "Icon", PathUtil::Instance().GetRankImgPath(i));
  } else {
    SetText(item, "RankNum", std::to_string(i + 1));
  }
}

void UIRank::FillUser(engine::GameObject* item, const GameUser& user) {
  SetText(item, "NameText", PlayerText::ForRow(user.Name));
  // The fallback is used as it stands and does not pass through PlayerText.
  SetText(item, "CityText", user.EnglishName.empty() ? std::string(kUnknownArea)
                                                     : PlayerText::ForRow(user.EnglishName));
  SetText(item, "GradeText", std::to_string(user.Lv));
  SetImage(item, "CityIcon", PathUtil::Instance().GetCityIconPath(user.CityIcon));
  engine::GameObject* nameObj = Part(item, "NameText");
  auto* name = nameObj ? nameObj->GetComponent<engine::Text>() : nullptr;
  if (user.IsActivePass) {
    if (!name) {
      engine::Log::Error("没有这个属性fontSharedMaterial");
    } else {
      // The name's colour is taken once, before the first gold name is recoloured; later gold rows
      // leave the stored value alone.
      if (!HasSelfMaterial) {
        SelfMaterial = name->color;
        HasSelfMaterial = true;
      }
      GameObjectSp::SetFontSharedMaterial(name, PathUtil::Instance().GetRankTextGoldPath());
      GameObjectSp::SetFontColor(name, kGoldColor);
    }
  } else if (name && HasSelfMaterial) {
    GameObjectSp::SetFontColor(name, kNameColor);
  }
  // The test for 0 keeps a row without an id from being marked as the player's own when the
  // player's id is 0 as well.
  if (user.uid != 0 && user.uid == GameUserService::Instance().Uid())
    if (auto* bg = item->GetComponent<engine::Image>()) GameObjectSp::SetSprite(bg, kOwnRowBg);
}

void UIRank::FillTeam(engine::GameObject* row, engine::GameObject* item, const Team& team) {
  SetImage(item, "CityIcon", PathUtil::Instance().GetLogoPath(team.icon));
  SetText(item, "NameText", PlayerText::ForRow(team.name));
  SetText(item, "TeamNum", std::to_string(team.member));
  SetText(item, "Score", std::to_string(team.score));
  // A team id of 0 means the player is in no team, so it must not match a row.
  if (team.tid != 0 && team.tid == GameUserService::Instance().TeamId()) {
    if (auto* bg = item->GetComponent<engine::Image>()) GameObjectSp::SetSprite(bg, kOwnRowBg);
    SetImage(item, "Down1", kOwnTeamDown);
    SetImage(item, "Down2", kOwnTeamDown);
  }
  engine::GameObject* details = Part(row, "Details");
  // The bubble starts closed whatever the template had set; OnClickItem opens it.
  if (details) details->SetActive(false);
  engine::Handle<UIRank> self(this);
  engine::Handle<engine::GameObject> detailsHandle(details);
  if (auto* b = item->GetComponent<engine::Button>()) {
    // The row's button keeps no listener from before, so one tap opens the bubble once.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self, detailsHandle] {
      if (UIRank* p = self.Get()) p->OnClickItem(detailsHandle.Get());
    });
  }
  // The team is captured by value, as the build's list is gone by the time the button is tapped.
  event_parts::Bind(details, "ViewBtn", [self, team] {
    if (UIRank* p = self.Get()) p->OnClickView(team);
  });
}

void UIRank::OnClickItem(engine::GameObject* details) {
  // Tells LateUpdate that this tap landed on a row, so the bubble opened below is not closed on
  // release.
  IsChangeNull = false;
  // One bubble is open at a time. With a null argument the open one closes and none takes its
  // place.
  if (engine::GameObject* open = TempDetails.Get(); open && open != details) open->SetActive(false);
  TempDetails = engine::Handle<engine::GameObject>(details);
  if (details) {
    // Showing it again replays the pop.
    if (details->activeSelf()) details->SetActive(false);
    details->SetActive(true);
  }
}

void UIRank::OnClickView(const Team& team) {
  IsChangeNull = false;
  // The team travels inside a std::any, so the receiving panel must take it out as exactly Team.
  UIMananger::Instance().ShowByName(kTeamInfo, {}, {std::any(team)});
}

// A tap that began and ended away from every team row closes the open bubble; a tap on a row or
// its button clears IsChangeNull on the way, so the bubble it opened stays.
void UIRank::LateUpdate() {
  const bool down = engine::EventSystem::Get().IsPointerDown();
  const bool began = down && !was_down_;
  const bool ended = !down && was_down_;
  // Updated after both edges are computed, since they compare this frame with the last. A press
  // gives began, holding gives neither, and the release gives ended. The probe set in Start also
  // reads the flag, which keeps the loop running until the release has been seen here.
  was_down_ = down;
  if (began) IsChangeNull = true;
  if (ended && IsChangeNull) {
    if (engine::GameObject* open = TempDetails.Get()) {
      open->SetActive(false);
      // Forgets the closed bubble, so the next tap elsewhere has nothing left to close.
      TempDetails = {};
    }
  }
}

}  // namespace brelm
