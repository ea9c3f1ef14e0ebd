/*
 * Lists recommended teams for a player without a team and sends one who has a team on to another
 * view. OpenUI starts Open, which resets the widgets and requests the teams; the answer starts
 * InitList, which builds the rows and then calls SetGuide. CloseUI stops whichever of these
 * coroutines is running and clears the rows. Moving to another view is done by setting
 * UnionController's index.
 */
#include "src/Script/UIScript/team/UnionAdd.h"

#include "engine/platform/log.h"
#include "engine/ui/widgets.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/GameUserService.h"
#include "src/home/HomeController.h"
#include "src/team/UnionCnfController.h"
#include "src/team/UnionController.h"
#include "src/team/UnionEditController.h"
#include "src/ui/LangController.h"
#include "src/ui/SCUtil.h"

namespace brelm {
namespace {

constexpr PanelHandler<UnionAdd> kHandlers[] = {
    {"CreateTeam", &UnionAdd::CreateTeam},
    {"FoundTeam", &UnionAdd::FoundTeam},
};


}  // namespace

bool UnionAdd::GuideArms(bool shown, int pageIndex) {
  return !shown && pageIndex == UnionController::kTeamPage;
}

void UnionAdd::FillRow(engine::GameObject* row, const Team& team) {
  if (auto* icon = GameObjectSp::Find<engine::Image>(row, "Icon"))
    GameObjectSp::SetSprite(icon, PathUtil::Instance().GetLogoPath(team.icon));
  Plain(row, "NameText", Shorten(team.name, kTeamNameShown));
  // "Num" occurs under both "People" and "Physical", so the parent is looked up first; a search
  // from the row could not tell the two apart. A missing parent skips its number.
  if (engine::GameObject* people = GameObjectSp::FindGameObject(row, "People"))
    Plain(people, "Num", UnionEditController::GetMemberStr(team.member));
  if (engine::GameObject* phys = GameObjectSp::FindGameObject(row, "Physical"))
    Plain(phys, "Num", std::to_string(team.helpNum));
}

void UnionAdd::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UnionView::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "Item"), Item);
  ctx.BindRef(TemplateContext::Field(fields, "CircleCom"), CircleCom);
  ctx.BindRef(TemplateContext::Field(fields, "Connection"), Connection);
  ctx.BindRef(TemplateContext::Field(fields, "CreateBtn"), CreateBtn);
  ctx.BindRef(TemplateContext::Field(fields, "FoundBtn"), FoundBtn);
  ctx.BindRef(TemplateContext::Field(fields, "scrollView"), scrollView);
  ReadPanelButtons<UnionAdd>(fields, ctx, kHandlers, Buttons);
}

// The empty last argument means this view has no mask object, unlike the panels.
void UnionAdd::Wire() { WirePanelButtons<UnionAdd>(this, kHandlers, Buttons, {}); }

void UnionAdd::OpenUI() {
  if (gameObject()->activeInHierarchy()) engine::StartCoroutine(this, Open());
}

void UnionAdd::CloseUI() {
  // Comes before the rows are cleared, so a suspended build cannot resume and add rows to a closed
  // view.
  engine::StopAllCoroutines(this);
  Show(CircleCom, false);
  if (Grid) GameObjectSp::DestroyChild(Grid.Get());
  ShowGroup(false);
}

engine::Routine UnionAdd::Open() {
  co_await engine::WaitNextFrame{};
  co_await engine::WaitEndOfFrame{};
  Show(CircleCom, true);
  // The buttons stay hidden until the list arrives, and the connection notice until ConnectionSet
  // asks for it.
  Show(CreateBtn, false);
  Show(FoundBtn, false);
  Show(Connection, false);
  ShowGroup(true);
  const int64_t tid = GameUserService::Instance().TeamId();
  // Any id other than 0 means the player has a team; co_return then keeps the recommendations from
  // being requested.
  if (tid != 0) {
    engine::Log::Info("查询公会：" + std::to_string(tid));
    UnionController::Instance().SetUnionShowIndex(UnionController::kMassage);
    co_return;
  }
  engine::Handle<UnionAdd> self(this);
  UnionCnfController::Instance().RecomTeam([self](const std::vector<Team>& list) {
    UnionAdd* v = self.Get();
    // The player may have moved to another view while the request ran. The answer is dropped
    // unless the shared index still names this view, so it cannot build rows behind another one.
    if (!v || UnionController::Instance().UnionIndex != v->UnionIndex) return;
    v->RecomTeam = list;
    Show(v->CircleCom, false);
    Show(v->CreateBtn, true);
    Show(v->FoundBtn, true);
    // Stops a build begun by an earlier answer, so two of them do not add rows side by side.
    engine::StopAllCoroutines(v);
    if (v->gameObject()->activeInHierarchy()) engine::StartCoroutine(v, v->InitList());
  });
}

engine::Routine UnionAdd::InitList() {
  co_await engine::WaitFixedStep{};
  co_await engine::WaitEndOfFrame{};
  if (Grid && Item) {
    for (size_t i = 0; i < RecomTeam.size(); ++i) {
      engine::GameObject* row = engine::Instantiate(Item.Get(), Grid->gameObject());
      row->SetActive(true);
      row->transform()->localScale = {1, 1, 1};
      LangController::SetUILang(row);
      FillRow(row, RecomTeam[i]);
      if (auto* b = GameObjectSp::Find<engine::Button>(row, "JoinBtn")) {
        // Copied for the listener, because a later answer replaces RecomTeam while this button may
        // still exist. An index or reference into the list could then join a different team or
        // point at freed memory.
        Team team = RecomTeam[i];
        b->onClick.AddListener([team, i] {
          engine::Log::Info("加入索引：" + std::to_string(i));
          UnionController::Instance().JoinTeam(team);
        });
      }
    }
  }
  co_await engine::WaitFixedStep{};
  // Runs after the loop, so the rows are in place when the introduction begins. It is reached with
  // an empty list too.
  SetGuide();
}

void UnionAdd::SetGuide() {
  ActivityService& act = ActivityService::Instance();
  // Past this return the introduction has not been shown, which is why GuideArms is given a fixed
  // false below.
  if (act.IsGuideTeams()) return;
  act.SetIsGuideTeams(true);
  // The team page is page 3: the introduction arms while it shows.
  if (GuideArms(false, SCUtil::PageIndex)) {
    // The step is stored before the guide call runs.
    act.SetGuideID(kGuideStep);
    HomeController::Instance().ExecuteGuideCall();
  }
}

void UnionAdd::CreateTeam() { UnionController::Instance().SetUnionShowIndex(UnionController::kCreate); }
void UnionAdd::FoundTeam() { UnionController::Instance().SetUnionShowIndex(UnionController::kFound); }

// Switches between two states: connected shows the list and both buttons, disconnected shows the
// notice in their place. The loading circle goes off in either case, since no answer is awaited
// any longer.
void UnionAdd::ConnectionSet(bool connected) {
  Show(scrollView, connected);
  Show(CreateBtn, connected);
  Show(FoundBtn, connected);
  Show(Connection, !connected);
  Show(CircleCom, false);
}

}  // namespace brelm
