#pragma once
// A popping panel whose input mask is up from the opening until one fixed step later and again
// from the closing on, so the tap that opened it cannot press its buttons.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "StartBtn", "CloseBtn"
// (Buttons; either may be absent).
#include "engine/loop/loop.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIMaskedPop : public UIEffectPanel {
 public:
  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Button> StartBtn;
  engine::Handle<engine::Button> CloseBtn;

  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  virtual void OnClickStart() {}
  virtual void OnClickClose() {}
  void AddBtnEvent();
  void RemoveBtnEvent();
  bool Blocked() const { return UpMaskBtn && UpMaskBtn->activeSelf(); }

 protected:
  void Start() override;

 private:
  engine::Routine MaskRoutine();
};

}  // namespace brelm
