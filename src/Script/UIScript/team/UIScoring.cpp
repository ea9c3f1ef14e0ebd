/*
 * Two pop-ups follow one pattern: ReadFields matches the template's buttons against a handler
 * table, Start wires them to the members, and a mask object is handled around opening and closing.
 * They part at closing: the rating panel asks the panel manager to hide it and runs the inherited
 * exit, while the consent panel switches its own object off. Web addresses come from the settings,
 * and an empty one leaves a warning in the log.
 */
#include "src/Script/UIScript/team/UIScoring.h"

#include "engine/platform/platform.h"
#include "engine/platform/settings.h"
#include "src/app/UIMananger.h"
#include "src/data/service/SetService.h"
#include "src/shop/AdvertUtil.h"
#include "src/team/SetController.h"
#include "src/ui/LangController.h"

namespace brelm {
namespace {

// Each string is a key of the template's "Buttons" map, so renaming one means changing the
// template too.
constexpr PanelHandler<UIScoring> kScoringHandlers[] = {
    {"OnClickClose", &UIScoring::OnClickClose},
    {"OnClickNormalBtn", &UIScoring::OnClickNormalBtn},
    {"OnClickGreatBtn", &UIScoring::OnClickGreatBtn},
};
constexpr PanelHandler<UIPrivacy> kPrivacyHandlers[] = {
    {"OnClickPrivacyBtn", &UIPrivacy::OnClickPrivacyBtn},
    {"OnClickAgree", &UIPrivacy::OnClickAgree},
};

void Mask(const engine::Handle<engine::GameObject>& mask) {
  if (mask) mask->SetActive(true);
}

void OpenSetting(const char* key) {
  const std::string url = engine::Settings::Get().GetString(key, "");
  if (url.empty())
    engine::Log::Warning(std::string("no address in the setting ") + key + "; nothing opened");
  else
    engine::App::OpenURL(url);
}

}  // namespace

void UIScoring::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  ctx.BindRef(engine::TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ReadPanelButtons<UIScoring>(fields, ctx, kScoringHandlers, Buttons);
}

void UIScoring::Start() { WirePanelButtons<UIScoring>(this, kScoringHandlers, Buttons, UpMaskBtn); }

void UIScoring::OnEnter(const Params& param) {
  UIEffectPanel::OnEnter(param);
  MaskForOneStep(this, UpMaskBtn.Get());
}

void UIScoring::OnExit(const Params& param) {
  // The mask goes up first, so it already covers the buttons while the inherited exit runs.
  Mask(UpMaskBtn);
  UIEffectPanel::OnExit(param);
}

void UIScoring::OnClickClose() { UIMananger::Instance().Hide<UIScoring>(); }
void UIScoring::OnClickNormalBtn() { UIMananger::Instance().Hide<UIScoring>(); }
void UIScoring::OnClickGreatBtn() {
  if (engine::App::IsAndroid()) OpenSetting("links.store_url");
}

void UIPrivacy::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  ctx.BindRef(engine::TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ReadPanelButtons<UIPrivacy>(fields, ctx, kPrivacyHandlers, Buttons);
}

void UIPrivacy::Start() { WirePanelButtons<UIPrivacy>(this, kPrivacyHandlers, Buttons, UpMaskBtn); }

// The inherited OnEnter is not called, so taking the parts, full opacity and localising are done
// here.
void UIPrivacy::OnEnter(const Params& param) {
  (void)param;
  TakeParts();
  if (UIGroup) UIGroup->alpha = 1;  // no opening pop
  MaskForOneStep(this, UpMaskBtn.Get());
  LangController::SetUILang(gameObject());
}

void UIPrivacy::OnExit(const Params& param) {
  (void)param;
  Mask(UpMaskBtn);
  gameObject()->SetActive(false);
}

void UIPrivacy::OnClickPrivacyBtn() { OpenSetting("links.privacy_url"); }

void UIPrivacy::OnClickAgree() {
  // The consent is stored before the sync, so the ad side can already find the new value.
  SetService::Instance().SetPrivacy(true);
  AdvertUtil::Instance().SyncPrivacy();
  // The callback is optional and runs while the panel is still active; closing comes last.
  if (auto& call = SetController::Instance().PrivacyCall) call();
  // Its own closing, not the panel manager's.
  OnExit({});
}

}  // namespace brelm
