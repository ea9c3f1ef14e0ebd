#pragma once
// The rating pop-up after the level-finish animation at a few levels: "great" opens the store
// page (Android only) and leaves the pop-up up; "normal" and close hide it.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "Buttons" (handler name ->
// button).
#include "src/Script/UIScript/team/PanelButtons.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIScoring : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIScoring";

  engine::Handle<engine::GameObject> UpMaskBtn;
  PanelButtonMap Buttons;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void OnClickClose();
  void OnClickNormalBtn();
  void OnClickGreatBtn();

 protected:
  void Start() override;
};

// The privacy consent: "agree" stores the consent, which the ad SDK reads before its next show.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "Buttons".
class UIPrivacy : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIPrivacy";

  engine::Handle<engine::GameObject> UpMaskBtn;
  PanelButtonMap Buttons;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void OnClickPrivacyBtn();
  void OnClickAgree();

 protected:
  void Start() override;
};

}  // namespace brelm
