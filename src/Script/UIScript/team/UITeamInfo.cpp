/*
 * Shows the team passed as the first parameter, then its members once their list arrives. OnEnter
 * writes placeholders, fills in the team's values, lets Buttons decide which actions fit the
 * player, and requests the members; the answer starts InitList, which builds the rows through
 * FillRow. Edit swaps this panel for UITeamEdit, while leaving and joining go through
 * UnionController. The team is kept as a copy in teamInfo.
 */
#include "src/Script/UIScript/team/UITeamInfo.h"

#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "src/Script/UIScript/team/UITeamEdit.h"
#include "src/Script/UIScript/team/UnionView.h"
#include "src/app/GameObjectSp.h"
#include "src/app/GameUtil.h"
#include "src/app/GlobalUtil.h"
#include "src/app/PathUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/GameUserService.h"
#include "src/team/UnionCnfController.h"
#include "src/team/UnionController.h"
#include "src/team/UnionEditController.h"
#include "src/ui/LangController.h"

namespace brelm {
namespace {

constexpr PanelHandler<UITeamInfo> kHandlers[] = {
    {"OnClickClose", &UITeamInfo::OnClickClose},
    {"OnClickEdit", &UITeamInfo::OnClickEdit},
    {"OnClickLeave", &UITeamInfo::OnClickLeave},
    {"OnClickJoin", &UITeamInfo::OnClickJoin},
};


}  // namespace

// Decides from its arguments alone, without touching the UI. A member of this team gets Leave, its
// leader also Edit, a player of another team nothing, and a player without a team Join if the
// conditions below hold.
UITeamInfo::ButtonSet UITeamInfo::Buttons(const Team& team, int64_t myTeam, int64_t myUid, int lv, bool dev) {
  ButtonSet b;
  // A myTeam of 0 means no team, so it is ruled out before the ids are compared.
  if (myTeam != 0 && team.tid == myTeam) {
    b.leave = true;
    b.edit = team.leadId == myUid;
    // Leave sits at x 0 when alone and moves to 280 when Edit shows beside it.
    b.leaveX = b.edit ? kLeaveBesideEditX : 0;
    return b;
  }
  if (myTeam != 0) return b;
  // Developer mode skips the four conditions but not the team checks above. Otherwise one failing
  // condition is enough: level 25 against a levelLimit of 30 gives no Join, even if the team
  // recruits and has room.
  b.join = dev || (lv >= UnionController::kUnlockLevel && !UnionEditController::GetMemberFull(team.member) &&
                   team.state && lv >= team.levelLimit);
  return b;
}

void UITeamInfo::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  // The handles have different types, so the lambda takes the target as auto&.
  auto bind = [&](const char* name, auto& h) { ctx.BindRef(TemplateContext::Field(fields, name), h); };
  bind("UpMaskBtn", UpMaskBtn);
  bind("Grid", Grid);
  bind("Item", Item);
  bind("LogoIcon", LogoIcon);
  bind("TeamName", TeamName);
  bind("IDText", IDText);
  bind("DescText", DescText);
  bind("MemberText", MemberText);
  bind("ScoreText", ScoreText);
  bind("StateText", StateText);
  bind("GradeLimit", GradeLimit);
  bind("HelpNum", HelpNum);
  bind("EditBtn", EditBtn);
  bind("LeaveBtn", LeaveBtn);
  bind("JoinBtn", JoinBtn);
  bind("CircleCom", CircleCom);
  ReadPanelButtons<UITeamInfo>(fields, ctx, kHandlers, Buttons_);
}

void UITeamInfo::Start() { WirePanelButtons<UITeamInfo>(this, kHandlers, Buttons_, UpMaskBtn); }

void UITeamInfo::OnEnter(const Params& param) {
  // Cleared first, so an entry without a team does not show the one from the last visit.
  teamInfo.reset();
  if (!param.empty()) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // parameter counts as no team.
    if (const Team* t = std::any_cast<Team>(&param[0])) teamInfo = *t;
  }
  TakeParts();
  if (UIGroup) UIGroup->alpha = 1;
  MaskForOneStep(this, UpMaskBtn.Get());
  // The placeholders, hidden buttons and emptied grid come before the return for a missing team,
  // so nothing from an earlier visit stays on screen.
  UnionView::Plain(TeamName.Get(), "xxx");
  UnionView::Plain(IDText.Get(), "ID:xxxxxx");
  UnionView::Plain(DescText.Get(), "");
  UnionView::Plain(MemberText.Get(), "0/50");
  UnionView::Plain(ScoreText.Get(), "0");
  UnionView::Plain(StateText.Get(), LangController::Convert("关闭"));
  UnionView::Plain(GradeLimit.Get(), "0");
  UnionView::Plain(HelpNum.Get(), "0");
  UnionView::Show(EditBtn, false);
  UnionView::Show(LeaveBtn, false);
  UnionView::Show(JoinBtn, false);
  UnionView::Show(CircleCom, true);
  if (Grid) GameObjectSp::DestroyChild(Grid.Get());
  if (!teamInfo) return;
  const Team& t = *teamInfo;
  if (LogoIcon) GameObjectSp::SetSprite(LogoIcon.Get(), PathUtil::Instance().GetLogoPath(t.icon));
  // Shortened for display alone; teamInfo keeps the full name and description.
  UnionView::Plain(TeamName.Get(), UnionView::Shorten(t.name, UnionView::kTeamNameShown));
  UnionView::Plain(IDText.Get(), "ID:" + std::to_string(t.tid));
  UnionView::Plain(DescText.Get(), UnionView::Shorten(t.desc, UnionView::kMessageShown));
  UnionView::Plain(MemberText.Get(), UnionEditController::GetMemberStr(t.member));
  UnionView::Plain(ScoreText.Get(), std::to_string(t.score));
  UnionView::Plain(StateText.Get(), LangController::Convert(t.state ? "开启" : "关闭"));
  UnionView::Plain(GradeLimit.Get(), std::to_string(t.levelLimit));
  UnionView::Plain(HelpNum.Get(), std::to_string(t.helpNum));
  GameUserService& user = GameUserService::Instance();
  ButtonSet b = Buttons(t, user.TeamId(), user.Uid(), user.Lv(), GlobalUtil::DEV_TEST);
  UnionView::Show(EditBtn, b.edit);
  UnionView::Show(LeaveBtn, b.leave);
  UnionView::Show(JoinBtn, b.join);
  // Set on each entry that shows Leave, so a shift to 280 made for a leader is undone when an
  // ordinary member looks next.
  if (b.leave && LeaveBtn) LeaveBtn->transform()->anchoredPosition.x = b.leaveX;
  engine::Handle<UITeamInfo> self(this);
  // The answer can arrive after the panel is destroyed or hidden. The handle covers the first
  // case; in the second the list is stored but no rows are built.
  UnionCnfController::Instance().TeamUser(t.tid, [self](const std::vector<GameUser>& list) {
    UITeamInfo* p = self.Get();
    if (!p) return;
    p->TeamUser = list;
    UnionView::Show(p->CircleCom, false);
    if (p->gameObject()->activeInHierarchy()) engine::StartCoroutine(p, p->InitList());
  });
}

engine::Routine UITeamInfo::InitList() {
  if (Grid) {
    GameObjectSp::DestroyChild(Grid.Get());
    Grid->anchoredPosition = {0, 0};
  }
  co_await engine::WaitEndOfFrame{};
  // Tested after the wait, because either object may have gone while the coroutine was suspended.
  if (!Grid || !Item) co_return;
  for (size_t i = 0; i < TeamUser.size(); ++i) {
    engine::GameObject* row = engine::Instantiate(Item.Get(), Grid->gameObject());
    // The row is filled before it is switched on.
    FillRow(row, TeamUser[i], int(i));
    row->SetActive(true);
    row->transform()->localScale = {1, 1, 1};
  }
  co_await engine::WaitEndOfFrame{};
}

// index is the zero-based place in TeamUser, which is shown in the order received. It selects the
// badge or number and how long the row waits before sliding in.
void UITeamInfo::FillRow(engine::GameObject* row, const GameUser& user, int index) {
  LangController::SetUILang(row);
  // The slide moves the row's first child, so the row itself keeps its place in the grid. A row
  // without children skips the slide and the own-row background.
  engine::RectTransform* body = row->childCount() > 0 ? row->GetChild(0)->transform() : nullptr;
  if (auto* name = GameObjectSp::Find<engine::Text>(row, "Name")) {
    // Turned off before the name is set, so markup typed into a player's name shows as plain
    // characters.
    name->richText = false;
    name->SetText(UnionView::Shorten(user.Name, UnionView::kNameShown));
    // Season-pass holders in gold.
    GameObjectSp::SetFontColor(name, user.IsActivePass ? "#FFCD00" : "#2D4350");
  }
  if (auto* lv = GameObjectSp::Find<engine::Text>(row, "LevelNum")) lv->SetText(std::to_string(user.Lv));
  if (body && user.uid == GameUserService::Instance().Uid()) {
    if (auto* bg = body->gameObject()->GetComponent<engine::Image>())
      GameObjectSp::SetSprite(bg, PathUtil::Instance().GetRankItemBGPath());
  }
  engine::GameObject* icon = GameObjectSp::FindGameObject(row, "Icon");
  engine::GameObject* num = GameObjectSp::FindGameObject(row, "RankNum");
  // Places 0 to 2 get a badge image, later ones a number counted from one: index 3 shows "4". Both
  // branches set both objects, so the template's own state does not matter.
  if (index < 3) {
    if (icon) {
      icon->SetActive(true);
      GameObjectSp::SetSprite(icon->GetComponent<engine::Image>(), PathUtil::Instance().GetRankImgPath(index));
    }
    if (num) num->SetActive(false);
  } else {
    if (icon) icon->SetActive(false);
    if (num) {
      num->SetActive(true);
      if (auto* t = num->GetComponent<engine::Text>()) t->SetText(std::to_string(index + 1));
    }
  }
  if (body) {
    // The first tween runs to the x the body already has, so it serves as a delay: none for index
    // 0, three times WaitLocalTime for index 3. The second then slides the body to 0, which makes
    // the rows arrive one after another.
    body->anchoredPosition.x = GameUtil::DoLocalMoveX;
    engine::Handle<engine::RectTransform> b(body);
    engine::Tweens::LocalMoveX(body, GameUtil::DoLocalMoveX, GameUtil::WaitLocalTime * float(index))
        .OnComplete([b] {
          // The row may have been destroyed during its delay, for example when the list is
          // rebuilt.
          if (b) engine::Tweens::LocalMoveX(b.Get(), 0, GameUtil::LocalMoveXTime);
        });
  }
}

void UITeamInfo::OnClickClose() { UIMananger::Instance().Hide<UITeamInfo>(); }

void UITeamInfo::OnClickEdit() {
  // UITeamInfo is hidden from Show's callback rather than before the call, as UITeamEdit does on
  // the way back.
  UIMananger::Instance().Show<UITeamEdit>(false, [](UITeamEdit*) { UIMananger::Instance().Hide<UITeamInfo>(); });
}

void UITeamInfo::OnClickLeave() {
  engine::Handle<UITeamInfo> self(this);
  UnionController::Instance().OtherLeaveUnion([self] {
    // The handle is tested after the delay, since the panel can go away during it too.
    engine::Invoke(0.04, [self] {
      if (self) UIMananger::Instance().Hide<UITeamInfo>();
    });
  });
}

void UITeamInfo::OnClickJoin() {
  if (!teamInfo) return;
  // Copied before the panel is hidden, so the join does not depend on what hiding does to
  // teamInfo.
  Team t = *teamInfo;
  UIMananger::Instance().Hide<UITeamInfo>();
  engine::Log::Info("加入tid：" + std::to_string(t.tid));
  UnionController::Instance().JoinTeam(t);
}

// No listeners are added or removed here; lowering the mask lets taps reach the buttons and
// raising it covers them.
void UITeamInfo::AddBtnEvent() { UnionView::Show(UpMaskBtn, false); }
void UITeamInfo::RemoveBtnEvent() { UnionView::Show(UpMaskBtn, true); }

void UITeamInfo::OnExit(const Params&) {
  UnionView::Show(UpMaskBtn, true);
  gameObject()->SetActive(false);
}

}  // namespace brelm
