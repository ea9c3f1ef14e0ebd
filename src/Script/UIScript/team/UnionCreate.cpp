/*
 * Drives the form that founds a team. Opening it fills one draft, CreateTeam, with defaults; the
 * edits and clicks then change that draft, and the create button sends it without reading the
 * widgets again. The logo choice comes back through a callback registered with LogoController. A
 * successful answer stores the new team id and moves the team page on to the kMassage view, while
 * a failed one shows a tip and leaves the form open.
 */
#include "src/Script/UIScript/team/UnionCreate.h"

#include "engine/platform/log.h"
#include "src/Script/UIScript/team/UIUnionLogo.h"
#include "src/app/ComUtil.h"
#include "src/app/GameObjectSp.h"
#include "src/app/LogoController.h"
#include "src/app/PathUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/TeamService.h"
#include "src/home/HomeController.h"
#include "src/team/UnionController.h"
#include "src/team/UnionEditController.h"
#include "src/ui/LangController.h"
#include "src/ui/UIWait.h"

namespace brelm {
namespace {

constexpr PanelHandler<UnionCreate> kHandlers[] = {
    {"OnClickChangeLogo", &UnionCreate::OnClickChangeLogo},
    {"OnClickRecruitState", &UnionCreate::OnClickRecruitState},
    {"OnClickGradeSub", &UnionCreate::OnClickGradeSub},
    {"OnClickGradeAdd", &UnionCreate::OnClickGradeAdd},
    {"OnClickCreate", &UnionCreate::OnClickCreate},
    {"OnClickClose", &UnionCreate::OnClickClose},
};

}  // namespace

// Equality passes: with createGold 500, a player with 500 coins goes on to the name check, while
// 499 gives Shop even if the name is empty too. A name of one space counts as filled, because
// nothing is trimmed.
UnionCreate::Check UnionCreate::CheckCreate(int coin, int createGold, const std::string& name) {
  if (coin < createGold) return Check::Shop;
  if (name.empty()) return Check::EmptyName;
  return Check::Send;
}

void UnionCreate::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UnionView::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "RecruitText"), RecruitText);
  ctx.BindRef(TemplateContext::Field(fields, "GradeText"), GradeText);
  ctx.BindRef(TemplateContext::Field(fields, "CreateText"), CreateText);
  ctx.BindRef(TemplateContext::Field(fields, "EditName"), EditName);
  ctx.BindRef(TemplateContext::Field(fields, "EditIntroduce"), EditIntroduce);
  ctx.BindRef(TemplateContext::Field(fields, "LogoIcon"), LogoIcon);
  ReadPanelButtons<UnionCreate>(fields, ctx, kHandlers, Buttons);
}

void UnionCreate::Wire() {
  WirePanelButtons<UnionCreate>(this, kHandlers, Buttons, {});
  // The listeners hold a handle instead of the bare pointer, so an edit that ends after the view
  // is destroyed finds null and does nothing.
  engine::Handle<UnionCreate> self(this);
  if (EditName)
    EditName->onEndEdit.AddListener([self](const std::string& t) {
      if (UnionCreate* v = self.Get()) v->OnEditName(t);
    });
  if (EditIntroduce)
    EditIntroduce->onEndEdit.AddListener([self](const std::string& t) {
      if (UnionCreate* v = self.Get()) v->OnEditIntroduce(t);
    });
}

void UnionCreate::OpenUI() {
  state = true;
  UnionView::DrawRecruit(RecruitText.Get(), true);
  Grade = 10;
  if (GradeText) GradeText->SetText("10");
  if (CreateText) CreateText->SetText(std::to_string(CreateGold));
  // The prompts are the fields' text, so a player who keeps one sends it.
  if (EditName) EditName->SetText(LangController::Convert("输入公会名称..."), false);
  if (EditIntroduce) EditIntroduce->SetText(LangController::Convert("输入公会描述..."), false);
  // Replacing the whole draft drops whatever an earlier opening left in it. The values set below
  // must agree with what the widgets show: recruiting on, level 10, logo 1.
  CreateTeam = Team{};
  CreateTeam.state = true;
  CreateTeam.member = 1;
  CreateTeam.levelLimit = 10;
  CreateTeam.icon = "1";
  CreateTeam.EnglishName = GameUserService::Instance().Region();
  if (LogoIcon) GameObjectSp::SetSprite(LogoIcon.Get(), PathUtil::Instance().GetLogoPath("1"));
}

void UnionCreate::OnEditName(const std::string& text) {
  engine::Log::Info("str:" + text);
  CreateTeam.name = text;
}

void UnionCreate::OnEditIntroduce(const std::string& text) {
  engine::Log::Info("str:" + text);
  CreateTeam.desc = text;
}

void UnionCreate::OnClickRecruitState() {
  state = !state;
  UnionView::DrawRecruit(RecruitText.Get(), state);
  CreateTeam.state = state;
}

// Both grade buttons share one helper and differ only in the direction flag. Level, label and the
// draft's levelLimit are handed over together because they have to stay in step.
void UnionCreate::OnClickGradeSub() {
  UnionView::StepGrade(Grade, false, MaxGrade, GradeText.Get(), CreateTeam.levelLimit);
}

void UnionCreate::OnClickGradeAdd() {
  UnionView::StepGrade(Grade, true, MaxGrade, GradeText.Get(), CreateTeam.levelLimit);
}

void UnionCreate::OnClickChangeLogo() {
  int start = 1;
  // The draft keeps the logo as text but the panel takes a number; text that does not read as a
  // logo opens the panel at 1.
  if (!UIUnionLogo::ReadLogo(CreateTeam.icon, start)) start = 1;
  engine::Handle<UnionCreate> self(this);
  LogoController::Instance().AddSureCall(kLogoCall, [self] {
    if (UnionCreate* v = self.Get()) v->SetLogoIndex();
  });
  UIMananger::Instance().Show<UIUnionLogo>(UIPanel::Params{start});
}

// Runs as the sure callback and takes the choice from LogoController's shared LogoIndex, so that
// index has to be set before the callback fires.
void UnionCreate::SetLogoIndex() {
  CreateTeam.icon = std::to_string(LogoController::Instance().LogoIndex);
  if (LogoIcon) GameObjectSp::SetSprite(LogoIcon.Get(), PathUtil::Instance().GetLogoPath(CreateTeam.icon));
}

void UnionCreate::OnClickCreate() {
  switch (CheckCreate(GameUserService::Instance().Coin(), CreateGold, CreateTeam.name)) {
    case Check::Shop:
      HomeController::Instance().OnClickShop();
      return;
    case Check::EmptyName:
      ComUtil::Tips("名称不能为空", 0.8f);
      return;
    case Check::Send:
      break;
  }
  UIMananger::Instance().Show<UIWait>();
  engine::Log::Info("获取teamId");
  // The callback captures nothing of the view, so the wait panel is hidden and the team id stored
  // even if the form is gone by then.
  TeamService::Instance().CreateTeam(CreateTeam, [](const Team* team) {
    UIMananger::Instance().Hide<UIWait>();
    // An answer without a team and one whose tid is 0 or less both end in the failure tip.
    if (team && team->tid > 0) {
      engine::Log::Info("创建公会成功teamId:" + std::to_string(team->tid));
      GameUserService::Instance().SetTeamId(team->tid);
      UnionController::Instance().SetUnionShowIndex(UnionController::kMassage);
      return;
    }
    ComUtil::Tips("创建失败", 0.8f);
  });
}

void UnionCreate::OnClickClose() { UnionController::Instance().SetUnionShowIndex(UnionController::kAdd); }

}  // namespace brelm
