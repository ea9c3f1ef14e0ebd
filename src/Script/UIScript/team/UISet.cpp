/*
 * Opening the panel draws it from stored state: the switches from SetService, the team buttons
 * from the player's level and team, and the sign-in label from FBUtil. A switch tap flips the
 * stored value first, redraws from the store and then reports its index to SetController, which is
 * prepared on opening and asked for its verdict on closing. Sign-ins answer later through
 * callbacks, so those hold a handle to the panel. The remaining buttons open other panels, the
 * team page, web links or a mail draft.
 */
#include "src/Script/UIScript/team/UISet.h"

#include <cctype>
#include <cstdio>

#include "engine/platform/platform.h"
#include "engine/platform/settings.h"
#include "src/Script/UIScript/team/UIName.h"
#include "src/app/ComUtil.h"
#include "src/app/DebugUtil.h"
#include "src/app/ObjectUtil.h"
#include "src/app/SoundManager.h"
#include "src/app/ToolUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/SetService.h"
#include "src/team/AuthUtill.h"
#include "src/team/FBUtil.h"
#include "src/team/SetController.h"
#include "src/ui/LangController.h"
#include "src/ui/SCUtil.h"
#include "src/ui/SrcollRectUpdata.h"
#include "src/ui/UILanguage.h"

namespace brelm {
namespace {

// The names are the keys of the template's "Buttons" map; ReadFields and Start must use this same
// table, since one collects the buttons and the other wires them.
constexpr PanelHandler<UISet> kHandlers[] = {
    {"OnClickClose", &UISet::OnClickClose},         {"OnClickMusicBtn", &UISet::OnClickMusicBtn},
    {"OnClickSoundBtn", &UISet::OnClickSoundBtn},   {"OnClickHintBtn", &UISet::OnClickHintBtn},
    {"OnClickNoticeBtn", &UISet::OnClickNoticeBtn}, {"OnClickFacebook", &UISet::OnClickFacebook},
    {"OnClickGoogleBtn", &UISet::OnClickGoogleBtn}, {"OnClickNameBtn", &UISet::OnClickNameBtn},
    {"OnClickLangBtn", &UISet::OnClickLangBtn},     {"OnClickTeam", &UISet::OnClickTeam},
    {"OnClickLeaveTeam", &UISet::OnClickLeaveTeam}, {"OnClickHelpBtn", &UISet::OnClickHelpBtn},
    {"OnClickScoreBtn", &UISet::OnClickScoreBtn},   {"OnClickUserTerms", &UISet::OnClickUserTerms},
    {"OnClickPrivacy", &UISet::OnClickPrivacy},     {"OnClickCopyBtn", &UISet::OnClickCopyBtn},
};

constexpr const char* kLoggedInText = "Out of FaceBook";
constexpr const char* kLoggedOutText = "FaceBook";

void Show(const engine::Handle<engine::GameObject>& obj, bool on) {
  if (obj && obj->activeSelf() != on) obj->SetActive(on);
}

std::string Link(const char* key) { return engine::Settings::Get().GetString(key, ""); }

void OpenLink(const char* key) {
  const std::string url = Link(key);
  if (url.empty()) {
    engine::Log::Warning(std::string("no address in the setting ") + key + "; nothing opened");
    return;
  }
  engine::App::OpenURL(url);
}

}  // namespace

// Below kTeamLevel the defaults stand: level 31 shows no team buttons and keeps the score button
// at -291. At level 32, team 0 gives the team button and team 7 the leave button, never both, with
// the score button moved down to -439 to make room.
UISet::TeamLayout UISet::TeamButtons(int lv, int64_t teamId) {
  TeamLayout t;
  if (lv < kTeamLevel) return t;
  t.all = true;
  t.leave = teamId != 0;
  t.team = !t.leave;
  t.scoreY = kScoreYWithTeams;
  return t;
}

// Works byte by byte, so a UTF-8 character becomes one escape for each of its bytes: "é" gives
// "%C3%A9".
std::string UISet::EscapeForMail(const std::string& text) {
  std::string out;
  // The bytes must be unsigned: a negative char is undefined for isalnum and would print as more
  // than two hex digits.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '*' || c == '(' ||
        c == ')') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += "%20";  // form style writes "+", which mail programs show as a plus
    } else {
      // Room for the percent sign, two digits and the terminating zero.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// Only subject and body are escaped; the address goes in as given. On Android the subject comes
// out as "Feedback(Brelm%20Match%20GP)", and the colon before "from" in the body as "%3A".
std::string UISet::MailtoAddress(const std::string& email, bool android, const std::string& version) {
  const std::string subject = android ? "Feedback(Brelm Match GP)" : "Feedback(Brelm Match IOS)";
  const std::string body = "Please describe the problem or suggestion you are having:from" + version;
  return "mailto:" + email + "?subject=" + EscapeForMail(subject) + "&body=" + EscapeForMail(body);
}

void UISet::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "MusicBtn"), MusicBtn);
  ctx.BindRef(TemplateContext::Field(fields, "SoundBtn"), SoundBtn);
  ctx.BindRef(TemplateContext::Field(fields, "HintBtn"), HintBtn);
  ctx.BindRef(TemplateContext::Field(fields, "NotBtn"), NotBtn);
  ctx.BindRef(TemplateContext::Field(fields, "TeamBtn"), TeamBtn);
  ctx.BindRef(TemplateContext::Field(fields, "LeaveTeamBtn"), LeaveTeamBtn);
  ctx.BindRef(TemplateContext::Field(fields, "TeamAllBtn"), TeamAllBtn);
  ctx.BindRef(TemplateContext::Field(fields, "ScoreBtnRect"), ScoreBtnRect);
  ctx.BindRef(TemplateContext::Field(fields, "UserID"), UserID);
  ctx.BindRef(TemplateContext::Field(fields, "VersionText"), VersionText);
  ctx.BindRef(TemplateContext::Field(fields, "FaceBookText"), FaceBookText);
  ReadPanelButtons<UISet>(fields, ctx, kHandlers, Buttons);
}

void UISet::Start() { WirePanelButtons<UISet>(this, kHandlers, Buttons, UpMaskBtn); }

// Replaces the inherited opening instead of extending it, so each step the panel needs is listed
// here. It reads everything afresh, which is how a changed level, team or sign-in shows up on the
// next opening.
void UISet::OnEnter(const Params& param) {
  (void)param;
  TakeParts();
  if (UIGroup) UIGroup->alpha = 1;  // no opening pop
  SetRect(kTopRoom);
  // Drawing the switches also applies the stored music setting to the music source.
  InitSwitches();
  // Comes before any switch can be tapped, since the taps are counted by the same controller.
  SetController::Instance().InitOpenTest();
  MaskForOneStep(this, UpMaskBtn.Get());
  // Localising the whole panel comes before the id, version and sign-in texts are written, so
  // those have the last word.
  LangController::SetUILang(gameObject());
  SetTeamButtons();
  if (UserID) UserID->SetText(LangController::Convert("ID:") + std::to_string(GameUserService::Instance().Uid()));
  if (VersionText) VersionText->SetText("V" + engine::App::Version());
  SetFaceBookText(FBUtil::Ensure()->IsLoggedIn() ? kLoggedInText : kLoggedOutText);
}

// Closing is immediate: the inherited exit is skipped and the object is switched off at once, with
// the mask left up for the next opening.
void UISet::OnExit(const Params& param) {
  (void)param;
  Show(UpMaskBtn, true);
  gameObject()->SetActive(false);
}

// The mask stands in for unhooking the buttons: raising it covers them, lowering it uncovers them,
// and the wiring from Start stays in place.
void UISet::RemoveBtnEvent() { Show(UpMaskBtn, true); }
void UISet::AddBtnEvent() { Show(UpMaskBtn, false); }

void UISet::InitSwitches() {
  DrawMusic();
  DrawSound();
  SetService& set = SetService::Instance();
  if (HintBtn) HintBtn->Draw(set.Hint());
  if (NotBtn) NotBtn->Draw(set.Notice());
}

// Makes both the switch and the sound follow the stored value. Music is muted through its volume
// rather than stopped, and a missing sound manager or source leaves just the switch drawn.
void UISet::DrawMusic() {
  const bool on = SetService::Instance().Music();
  if (MusicBtn) MusicBtn->Draw(on);
  if (SoundManager* s = SoundManager::Instance())
    if (engine::MusicSource* m = s->AudioMusic()) m->SetVolume(on ? 1.0f : 0.0f);
}

void UISet::DrawSound() {
  if (SoundBtn) SoundBtn->Draw(SetService::Instance().Sound());
  SoundManager::WaitSoundOnce = false;
}

// TeamButtons decides and this applies, so the layout rule can be checked without a panel.
void UISet::SetTeamButtons() {
  GameUserService& user = GameUserService::Instance();
  const TeamLayout t = TeamButtons(user.Lv(), user.TeamId());
  Show(TeamAllBtn, t.all);
  Show(TeamBtn, t.team);
  Show(LeaveTeamBtn, t.leave);
  if (ScoreBtnRect) ScoreBtnRect->SetLocalPosition({0, t.scoreY, 0});
}

// Takes the untranslated text, because it is converted here; passing an already translated one
// would convert it twice.
void UISet::SetFaceBookText(const char* text) {
  if (FaceBookText) FaceBookText->SetText(LangController::Convert(text));
}

// The verdict on the counted switch taps is asked for after the panel has been told to hide.
void UISet::OnClickClose() {
  UIMananger::Instance().Hide<UISet>();
  SetController::Instance().JudgeOpenTest();
}

// The value is stored before DrawMusic, which reads it back from the service; in the other order
// the switch and volume would show the old state.
void UISet::OnClickMusicBtn() {
  SetService& set = SetService::Instance();
  set.SetMusic(!set.Music());
  DrawMusic();
  // The four switches report 0 to 3 in the order music, sound, hint, notice; SetController tells
  // them apart by this number alone.
  SetController::Instance().AddCountBtnNum(0);
}

void UISet::OnClickSoundBtn() {
  SetService& set = SetService::Instance();
  set.SetSound(!set.Sound());
  DrawSound();
  SetController::Instance().AddCountBtnNum(1);
}

void UISet::OnClickHintBtn() {
  SetService& set = SetService::Instance();
  set.SetHint(!set.Hint());
  if (HintBtn) HintBtn->Draw(set.Hint());
  SetController::Instance().AddCountBtnNum(2);
}

void UISet::OnClickNoticeBtn() {
  SetService& set = SetService::Instance();
  set.SetNotice(!set.Notice());
  if (NotBtn) NotBtn->Draw(set.Notice());
  SetController::Instance().AddCountBtnNum(3);
}

void UISet::OnClickFacebook() {
  FBUtil* fb = FBUtil::Ensure();
  // The answer can arrive after the panel is gone, so the callbacks keep a handle and skip the
  // label when it no longer resolves. The tip still appears, as it does not need the panel.
  engine::Handle<UISet> self(this);
  auto text = [self](const char* t) {
    if (UISet* p = self.Get()) p->SetFaceBookText(t);
  };
  if (fb->IsLoggedIn()) {
    fb->LoginOut([text](bool ok) {
      DebugUtil::Log(std::string("IsLoggedOut：") + (ok ? "True" : "False"));
      if (ok) {
        // A successful sign-out first passes through SetController; the label and tip change when
        // that calls back. A failed one puts the signed-in label back directly.
        SetController::Instance().LoggedOut1([text] {
          text(kLoggedOutText);
          ComUtil::Tips("退出成功", kTipSeconds);
        });
      } else {
        text(kLoggedInText);
        ComUtil::Tips("退出失败", kTipSeconds);
      }
    });
    return;
  }
  fb->Login([text](bool ok) {
    DebugUtil::Log(std::string("IsLoggedIn：") + (ok ? "True" : "False"));
    if (ok) {
      // Signing in mirrors this: label and tip wait for JudgeLogged to call back, not just for the
      // login to succeed.
      SetController::Instance().JudgeLogged([text] {
        text(kLoggedInText);
        ComUtil::Tips("登录成功", kTipSeconds);
      });
    } else {
      text(kLoggedOutText);
      ComUtil::Tips("登录失败", kTipSeconds);
    }
  });
}

void UISet::OnClickGoogleBtn() {
  AuthUtill::Instance().GoogleLogin([](bool ok) {
    DebugUtil::Log(std::string("Goolgle login state:") + (ok ? "True" : "False"));
  });
}

void UISet::OnClickNameBtn() { UIMananger::Instance().Show<UIName>(); }

void UISet::OnClickLangBtn() {
  auto before = LangController::SureCall;
  LangController::SureCall = [before] {
    if (before) before();
    RefreshLang();
  };
  UIMananger::Instance().Show<UILanguage>();
}

// Static, so the language callback can run it without holding on to a settings panel. The two
// passes are timed separately.
void UISet::RefreshLang() {
  ToolUtil::StartTimekeeping();
  LangController::SetUILang(ObjectUtil::Instance().UICanvas_.Get());
  ToolUtil::EndTimekeeping("Refresh UIMainControl");
  ToolUtil::StartTimekeeping();
  LangController::ExecuteRefreshCall();
  ToolUtil::EndTimekeeping("Refresh ExecuteRefreshCall");
}

void UISet::OnClickTeam() {
  UIMananger::Instance().Hide<UISet>();
  // The page is turned before its view is chosen. Either target may be absent: without a scroll
  // bar the page stays, and without the view callback only a warning follows.
  if (SrcollRectUpdata* bar = SCUtil::srcollRectUpdata.Get()) bar->SetPageIndex(kTeamPage);
  if (SetUnionShowIndex)
    SetUnionShowIndex(kTeamSearchView);
  else
    engine::Log::Warning("UISet.OnClickTeam: the team page has no views yet; the page turned only");
}

void UISet::OnClickHelpBtn() {
  // Checked before the link is built, since an empty address would still give a well-formed
  // "mailto:?subject=" with no recipient.
  const std::string email = Link("links.support_email");
  if (email.empty()) {
    engine::Log::Warning("no address in the setting links.support_email; nothing opened");
    return;
  }
  engine::App::OpenURL(MailtoAddress(email, engine::App::IsAndroid(), engine::App::Version()));
}

void UISet::OnClickScoreBtn() {
  if (engine::App::IsAndroid()) OpenLink("links.store_url");
}

void UISet::OnClickUserTerms() { OpenLink("links.privacy_url"); }
void UISet::OnClickPrivacy() { OpenLink("links.privacy_url"); }

void UISet::OnClickCopyBtn() {
  // For player 42 the clipboard receives "[UID:42]", not the localised text shown on the panel.
  engine::App::SetClipboard(CopyText(GameUserService::Instance().Uid()));
  ComUtil::Tips("完成", kTipSeconds);
}

}  // namespace brelm
