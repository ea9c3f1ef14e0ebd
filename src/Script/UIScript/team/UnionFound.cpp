/*
 * Runs the team search and lists what it finds. The input keeps FindString up to date, a click
 * sends it to UnionCnfController, and the answer is copied into QueryTeam, from which RefreshGrid
 * builds the rows. The CircleCom spinner doubles as the busy flag, so each path that ends a search
 * has to hide it. Opening, and building the rows, run as coroutines that closing the view stops.
 */
#include "src/Script/UIScript/team/UnionFound.h"

#include "engine/platform/log.h"
#include "engine/ui/widgets.h"
#include "src/Script/UIScript/team/UITeamInfo.h"
#include "src/Script/UIScript/team/UnionAdd.h"
#include "src/app/GameObjectSp.h"
#include "src/app/UIMananger.h"
#include "src/team/UnionCnfController.h"
#include "src/team/UnionController.h"
#include "src/ui/LangController.h"

namespace brelm {
namespace {

constexpr PanelHandler<UnionFound> kHandlers[] = {
    {"OnClickFind", &UnionFound::OnClickFind},
    {"OnClickClose", &UnionFound::OnClickClose},
};


}  // namespace

void UnionFound::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UnionView::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "Item"), Item);
  ctx.BindRef(TemplateContext::Field(fields, "FindInput"), FindInput);
  ctx.BindRef(TemplateContext::Field(fields, "CircleCom"), CircleCom);
  ctx.BindRef(TemplateContext::Field(fields, "Connection"), Connection);
  ReadPanelButtons<UnionFound>(fields, ctx, kHandlers, Buttons);
}

void UnionFound::Wire() {
  WirePanelButtons<UnionFound>(this, kHandlers, Buttons, {});
  if (FindInput) {
    engine::Handle<UnionFound> self(this);
    FindInput->onEndEdit.AddListener([self](const std::string& t) {
      if (UnionFound* v = self.Get()) v->OnEditFind(t);
    });
  }
}

void UnionFound::OpenUI() {
  if (gameObject()->activeInHierarchy()) engine::StartCoroutine(this, Open());
}

// Hiding the spinner also frees the search lock; left on, it would make OnClickFind ignore clicks.
void UnionFound::CloseUI() {
  engine::StopAllCoroutines(this);
  if (Grid) GameObjectSp::DestroyChild(Grid.Get());
  Show(CircleCom, false);
  ShowGroup(false);
}

engine::Routine UnionFound::Open() {
  co_await engine::WaitNextFrame{};
  co_await engine::WaitEndOfFrame{};
  Show(CircleCom, false);
  Show(Connection, false);
  ShowGroup(true);
  if (FindInput) FindInput->SetText(LangController::Convert("点击输入..."), false);
}

void UnionFound::OnEditFind(const std::string& text) { FindString = text; }

void UnionFound::OnClickFind() {
  if (CircleCom && CircleCom->activeSelf()) return;  // one search at a time
  Show(CircleCom, true);
  engine::Handle<UnionFound> self(this);
  UnionCnfController::Instance().QueryTeam(FindString, [self](const std::vector<Team>& list) {
    UnionFound* v = self.Get();
    if (!v) return;
    v->QueryTeam = list;
    // A row build from an earlier answer may still be waiting; stopped here, it cannot add its
    // rows next to the new ones.
    engine::StopAllCoroutines(v);
    if (v->gameObject()->activeInHierarchy()) engine::StartCoroutine(v, v->RefreshGrid());
    Show(v->CircleCom, false);
    Show(v->Connection, false);
  });
}

engine::Routine UnionFound::RefreshGrid() {
  // The old rows are destroyed first and the new ones added only after further waits, which gives
  // the removal time to take effect.
  co_await engine::WaitFixedStep{};
  if (Grid) GameObjectSp::DestroyChild(Grid.Get());
  co_await engine::WaitFixedStep{};
  co_await engine::WaitEndOfFrame{};
  if (!Grid || !Item) co_return;
  for (size_t i = 0; i < QueryTeam.size(); ++i) {
    // The click listener keeps its own copy of the team, so a row still acts on the team it shows
    // after QueryTeam has been replaced.
    const Team team = QueryTeam[i];
    engine::GameObject* row = engine::Instantiate(Item.Get(), Grid->gameObject());
    row->SetActive(true);
    row->transform()->localScale = {1, 1, 1};
    UnionAdd::FillRow(row, team);
    if (auto* label = GameObjectSp::Find<engine::Text>(row, "ShowText"))
      label->SetText(LangController::Convert(team.state ? "加入" : "查看"));
    if (auto* b = GameObjectSp::Find<engine::Button>(row, "JoinBtn")) {
      b->onClick.AddListener([team, i] {
        // The same flag chose the label above: a recruiting team is joined at once, another opens
        // its details.
        if (team.state) {
          engine::Log::Info("加入索引：" + std::to_string(i));
          UnionController::Instance().JoinTeam(team);
        } else {
          engine::Log::Info("查看索引：" + std::to_string(i));
          UIMananger::Instance().Show<UITeamInfo>(UIPanel::Params{team});
        }
      });
    }
  }
}

void UnionFound::OnClickClose() { UnionController::Instance().SetUnionShowIndex(UnionController::kAdd); }

// Either way the spinner goes, so a search cut off by a lost connection can be started again.
// Losing the connection also clears the rows, while regaining it only hides the notice and leaves
// the list empty until the next search.
void UnionFound::ConnectionSet(bool connected) {
  Show(CircleCom, false);
  Show(Connection, !connected);
  if (!connected && Grid) GameObjectSp::DestroyChild(Grid.Get());
}

}  // namespace brelm
