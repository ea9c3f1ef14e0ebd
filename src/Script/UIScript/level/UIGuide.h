#pragma once
// The tutorial overlay as a panel of its own: it fades in with taps held off for one fixed step,
// and fades out before it deactivates. No screen opens it today; a step that needs a whole panel
// over the screens can.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn".
#include "engine/loop/loop.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIGuide : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIGuide";
  static constexpr float kFadeInSeconds = 0.3f;
  static constexpr float kFadeOutSeconds = 0.5f;
  engine::Handle<engine::GameObject> UpMaskBtn;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;
  void AddBtnEvent();
  void RemoveBtnEvent();
  void InitUI() {}

 private:
  engine::Routine HideMaskAfterAStep();
};

}  // namespace brelm
