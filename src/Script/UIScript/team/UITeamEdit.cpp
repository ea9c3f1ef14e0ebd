/*
 * Fills an edit form from the player's current team and sends the changed values to the server.
 * OnEnter keeps the held team in CurTeam as the reference and copies the editable values to
 * EditTeam; the input fields, the buttons and the logo picker then change EditTeam until
 * OnClickCreateChange hands it to UnionEditController. Closing swaps back to UITeamInfo with the
 * team as UnionController holds it. Callbacks that may run later hold a Handle to the panel and
 * test it before touching it.
 */
#include "src/Script/UIScript/team/UITeamEdit.h"

#include "engine/platform/log.h"
#include "src/Script/UIScript/team/UITeamInfo.h"
#include "src/Script/UIScript/team/UIUnionLogo.h"
#include "src/Script/UIScript/team/UnionView.h"
#include "src/app/ComUtil.h"
#include "src/app/GameObjectSp.h"
#include "src/app/LogoController.h"
#include "src/app/PathUtil.h"
#include "src/app/UIMananger.h"
#include "src/team/UnionController.h"
#include "src/team/UnionEditController.h"
#include "src/ui/LangController.h"
#include "src/ui/UIWait.h"

namespace brelm {
namespace {

// Pairs the button names in the template's "Buttons" field with methods. ReadFields and Start must
// use the same table, so a renamed button has to change here and in the template together.
constexpr PanelHandler<UITeamEdit> kHandlers[] = {
    {"OnClickChangeLogo", &UITeamEdit::OnClickChangeLogo},
    {"OnClickRecruitState", &UITeamEdit::OnClickRecruitState},
    {"OnClickGradeSub", &UITeamEdit::OnClickGradeSub},
    {"OnClickGradeAdd", &UITeamEdit::OnClickGradeAdd},
    {"OnClickCreateChange", &UITeamEdit::OnClickCreateChange},
    {"OnClickClose", &UITeamEdit::OnClickClose},
};

}  // namespace

void UITeamEdit::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "RecruitText"), RecruitText);
  ctx.BindRef(TemplateContext::Field(fields, "GradeText"), GradeText);
  ctx.BindRef(TemplateContext::Field(fields, "EditName"), EditName);
  ctx.BindRef(TemplateContext::Field(fields, "EditIntroduce"), EditIntroduce);
  ctx.BindRef(TemplateContext::Field(fields, "LogoIcon"), LogoIcon);
  ReadPanelButtons<UITeamEdit>(fields, ctx, kHandlers, Buttons_);
}

void UITeamEdit::Start() { WirePanelButtons<UITeamEdit>(this, kHandlers, Buttons_, UpMaskBtn); }

void UITeamEdit::OnEnter(const Params&) {
  TakeParts();
  if (UIGroup) UIGroup->alpha = 1;
  MaskForOneStep(this, UpMaskBtn.Get());
  engine::Handle<UITeamEdit> self(this);
  if (EditName) {
    // The panel can be entered again, so the listener of the last entry goes first; otherwise one
    // edit would call OnEditName once per entry so far. A token of 0 means none was added yet.
    if (name_token_) EditName->onEndEdit.RemoveListener(name_token_);
    name_token_ = EditName->onEndEdit.AddListener([self](const std::string& t) {
      if (UITeamEdit* p = self.Get()) p->OnEditName(t);
    });
  }
  if (EditIntroduce) {
    if (desc_token_) EditIntroduce->onEndEdit.RemoveListener(desc_token_);
    desc_token_ = EditIntroduce->onEndEdit.AddListener([self](const std::string& t) {
      if (UITeamEdit* p = self.Get()) p->OnEditIntroduce(t);
    });
  }
  UnionController::Instance().GetCurTeam([self](const Team* team) {
    UITeamEdit* p = self.Get();
    if (!p) return;
    // Without a team CurTeam is emptied, which also keeps OnClickChangeLogo from opening the
    // picker.
    if (!team) {
      p->CurTeam.reset();
      return;
    }
    p->CurTeam = *team;
    // Just the values this panel can change are copied. state and Grade repeat two of them as the
    // working values behind the recruit text and the level text.
    Team& e = p->EditTeam;
    e.name = team->name;
    e.desc = team->desc;
    e.icon = team->icon;
    e.state = team->state;
    e.levelLimit = team->levelLimit;
    p->state = e.state;
    UnionView::DrawRecruit(p->RecruitText.Get(), p->state);
    p->Grade = e.levelLimit;
    if (p->GradeText) p->GradeText->SetText(std::to_string(p->Grade));
    if (p->EditName) p->EditName->SetText(e.name, false);
    if (p->EditIntroduce) p->EditIntroduce->SetText(e.desc, false);
    if (p->LogoIcon) GameObjectSp::SetSprite(p->LogoIcon.Get(), PathUtil::Instance().GetLogoPath(e.icon));
  });
}

void UITeamEdit::OnEditName(const std::string& text) {
  engine::Log::Info("str:" + text);
  EditTeam.name = text;
}

void UITeamEdit::OnEditIntroduce(const std::string& text) {
  engine::Log::Info("str:" + text);
  EditTeam.desc = text;
}

// Changes the draft and its text; nothing is sent until OnClickCreateChange.
void UITeamEdit::OnClickRecruitState() {
  state = !state;
  UnionView::DrawRecruit(RecruitText.Get(), state);
  EditTeam.state = state;
}

void UITeamEdit::OnClickGradeSub() {
  UnionView::StepGrade(Grade, false, MaxGrade, GradeText.Get(), EditTeam.levelLimit);
}

void UITeamEdit::OnClickGradeAdd() {
  UnionView::StepGrade(Grade, true, MaxGrade, GradeText.Get(), EditTeam.levelLimit);
}

void UITeamEdit::OnClickChangeLogo() {
  // ReadLogo accepts the numbers 1 to 8, so an icon such as "12" or an empty one ends here with a
  // log entry instead of opening the picker with nothing to mark.
  int start = 0;
  if (!CurTeam || !UIUnionLogo::ReadLogo(CurTeam->icon, start)) {
    engine::Log::Error("UITeamEdit: the team's logo is not a number; the picker stays closed");
    return;
  }
  LogoController& logo = LogoController::Instance();
  engine::Handle<UITeamEdit> self(this);
  // Registered before the picker opens, and run from its OnClickSure. LogoIndex is read at that
  // moment, not now, so it holds the final pick: starting at 3 and confirming 5 sets the icon to
  // "5".
  logo.AddSureCall(kLogoCall, [self] {
    UITeamEdit* p = self.Get();
    if (!p) return;
    p->EditTeam.icon = std::to_string(LogoController::Instance().LogoIndex);
    if (p->LogoIcon) GameObjectSp::SetSprite(p->LogoIcon.Get(), PathUtil::Instance().GetLogoPath(p->EditTeam.icon));
  });
  // The picker reads its first parameter as an int, so the parsed number is passed, not the icon
  // string.
  UIMananger::Instance().Show<UIUnionLogo>(UIPanel::Params{start});
}

void UITeamEdit::OnClickCreateChange() {
  // Stops before the wait panel is shown, so an empty name costs no request and the form stays
  // open.
  if (EditTeam.name.empty()) {
    ComUtil::Tips("名称不能为空", 0.8f);
    return;
  }
  UIMananger::Instance().Show<UIWait>();
  engine::Handle<UITeamEdit> self(this);
  UnionEditController::Instance().UpdTeam(EditTeam, [self](bool) {
    // Hidden outside the handle test, so the wait panel goes away even when the edit panel is
    // already gone. The result flag is not used: the form closes either way.
    UIMananger::Instance().Hide<UIWait>();
    if (UITeamEdit* p = self.Get()) p->OnClickClose();
  });
}

void UITeamEdit::OnClickClose() {
  // The callback fills this local by reference and the next lines read it, so this relies on
  // GetCurTeam calling back before it returns.
  UIPanel::Params param;
  // The held team carries a successful save's values.
  UnionController::Instance().GetCurTeam([&param](const Team* t) {
    if (t) param.push_back(*t);
  });
  // Falls back to the team seen on entry. If that is missing too, param stays empty and UITeamInfo
  // shows its placeholders.
  if (param.empty() && CurTeam) param.push_back(*CurTeam);
  UIMananger::Instance().Show<UITeamInfo>(false, [](UITeamInfo*) { UIMananger::Instance().Hide<UITeamEdit>(); },
                                          param);
}

void UITeamEdit::OnExit(const Params&) {
  // The mask is left up, so the next entry starts with the buttons covered.
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
  gameObject()->SetActive(false);
}

}  // namespace brelm
