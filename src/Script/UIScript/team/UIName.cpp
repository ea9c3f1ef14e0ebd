/*
 * Checks a new player name while it is typed and stores it on confirmation. Each change runs
 * through AstrictText: the shape tests answer at once, and a name that passes them waits for the
 * blocked words from NameController. Show turns the result into tip, text colour and the IsPass
 * flag, which OnClickSure needs before it writes the name to the user service. A change counter
 * keeps late answers from judging a newer text.
 */
#include "src/Script/UIScript/team/UIName.h"

#include "engine/text/unicode.h"
#include "src/Script/UIScript/level/UIGameFail.h"
#include "src/app/ComUtil.h"
#include "src/app/DebugUtil.h"
#include "src/app/ToolUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/GameUserService.h"
#include "src/team/NameController.h"
#include "src/ui/LangController.h"

namespace brelm {
namespace {

// One table serves both ReadFields and Start: the strings are the handler names expected in the
// template's "Buttons", so a renamed entry must be changed there too.
constexpr PanelHandler<UIName> kHandlers[] = {
    {"OnClickSure", &UIName::OnClickSure},
    {"OnClickClose", &UIName::OnClickClose},
};

const engine::Color kNormal{101 / 255.0f, 129 / 255.0f, 145 / 255.0f, 1};
const engine::Color kRed{1, 0, 0, 1};

}  // namespace

UIName::Tip UIName::CheckShape(const std::string& name) {
  // The order decides which tip appears when several tests fail: a name that is too wide and also
  // has a wrong character gets kTooLong. A measured width of 12 still fits, 13 does not.
  if (name.empty()) return kEmpty;
  if (ToolUtil::GetBytesOfString(name) > kMaxWidth) return kTooLong;
  if (!engine::text::IsWordText(name)) return kWordOnly;
  return kPassed;
}

UIName::Tip UIName::Check(const std::string& name, const std::vector<std::string>& blocked) {
  Tip t = CheckShape(name);
  if (t != kPassed) return t;
  for (const auto& word : blocked)
    if (!word.empty() && name.find(word) != std::string::npos) return kBlocked;
  return kPassed;
}

std::string UIName::TipText(int tip) {
  switch (tip) {
    case kEnterNew: return "请输入新名字";
    case kTooLong: return "请输入3-12位字符";
    case kWordOnly: return "请输入字母数字下划线";
    case kEmpty: return "修改你的昵称";
    case kBlocked: return "请勿输入敏感词";
    // Covers kPassed, whose empty text clears the tip line.
    default: return "";
  }
}

void UIName::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "NameText"), NameText);
  ctx.BindRef(TemplateContext::Field(fields, "TipsText"), TipsText);
  ctx.BindRef(TemplateContext::Field(fields, "ShowText"), ShowText);
  ctx.BindRef(TemplateContext::Field(fields, "SureBtnGray"), SureBtnGray);
  ReadPanelButtons<UIName>(fields, ctx, kHandlers, Buttons);
}

void UIName::Start() {
  WirePanelButtons<UIName>(this, kHandlers, Buttons, UpMaskBtn);
  if (NameText) {
    engine::Handle<UIName> self(this);
    NameText->onEndEdit.AddListener([self](const std::string& t) {
      if (UIName* p = self.Get()) p->OnSubmitText(t);
    });
  }
}

void UIName::OnEnter(const Params& param) {
  (void)param;
  // A fade and the one-step input mask; this dialog has no opening pop.
  UIGameFail::OpenFade(this, UpMaskBtn.Get());
  if (NameText) {
    NameText->SetText("", false);
    // The panel can be entered many times; without removing the old listener, each opening would
    // add another check per keystroke.
    if (changed_token_) NameText->onValueChanged.RemoveListener(changed_token_);
    engine::Handle<UIName> self(this);
    changed_token_ = NameText->onValueChanged.AddListener([self](const std::string& t) {
      if (UIName* p = self.Get()) p->OnChangeText(t);
    });
  }
  OutTipsText(kEnterNew);
  // The emptied field starts as not passed, so OK is refused until a typed name has been checked.
  SetBtnState(false);
}

void UIName::OnExit(const Params& param) {
  (void)param;
  UIGameFail::CloseFade(this, UpMaskBtn.Get());
}

void UIName::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}
void UIName::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UIName::SetBtnState(bool pass) {
  // The flag is what OnClickSure tests; the grey object just shows it, so both are set together
  // here.
  IsPass = pass;
  if (SureBtnGray) SureBtnGray->SetActive(!pass);
}

void UIName::OutTipsText(int tip) {
  if (TipsText) TipsText->SetText(LangController::Convert(TipText(tip)));
}

void UIName::Show(Tip tip) {
  OutTipsText(tip);
  // An empty field keeps the normal colour, as it is no typing error, yet it does not pass either.
  if (ShowText) ShowText->color = (tip == kPassed || tip == kEmpty) ? kNormal : kRed;
  SetBtnState(tip == kPassed);
}

void UIName::OnChangeText(const std::string& text) { AstrictText(text); }

void UIName::AstrictText(const std::string& text) {
  // Counted before the shape test, so even a malformed text makes older requests stale. If "ab"
  // was change 1 and "abc" is change 2, the answer for "ab" finds 1 != 2 and is dropped.
  const uint64_t change = ++change_;
  const Tip shape = CheckShape(text);
  if (shape != kPassed) {
    Show(shape);
    return;
  }
  // Until the blocked words are here the name cannot pass.
  SetBtnState(false);
  engine::Handle<UIName> self(this);
  NameController::Instance().GetData([self, change, text](const NameController::Rows& rows) {
    UIName* p = self.Get();
    if (!p || p->change_ != change) return;
    p->Show(Check(text, rows));
  });
}

void UIName::OnSubmitText(const std::string& text) {
  (void)text;
  DebugUtil::Log("回车");
}

void UIName::OnClickSure() {
  // IsPass is false while the blocked words are awaited too, so a quick tap on OK gets the error
  // tip and stores nothing.
  if (!IsPass || !NameText) {
    ComUtil::Tips("错误", kTipSeconds);
    return;
  }
  GameUserService& user = GameUserService::Instance();
  user.SetName(NameText->text());
  // Follows SetName so that the new name is part of what is synchronised.
  user.SynCacheData();
  UIMananger::Instance().Hide<UIName>();
  ComUtil::Tips("完成", kTipSeconds);
}

void UIName::OnClickClose() {
  // The typed text, passing or not, is handed over before the dialog hides; without an input field
  // it is empty.
  NameController::Instance().OnNameDialogClosed(NameText ? NameText->text() : std::string());
  UIMananger::Instance().Hide<UIName>();
}

}  // namespace brelm
