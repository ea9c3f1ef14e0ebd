#pragma once
// A panel whose input mask is up from the opening until one fixed step later and again from the
// closing on, so the tap that opened it cannot press its buttons. It opens with the common pop
// and closes with the common closing, or, without the pop, opens opaque and closes by
// deactivating.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "CloseBtn" and the action
// button, "StartBtn" unless the panel names another (Buttons; either may be absent).
#include "engine/loop/loop.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIMaskedPop : public UIEffectPanel {
 public:
  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Button> StartBtn;  // the action button
  engine::Handle<engine::Button> CloseBtn;

  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  virtual void OnClickStart() {}
  virtual void OnClickClose() {}
  void AddBtnEvent();
  void RemoveBtnEvent();
  void InitUI() {}
  bool Blocked() const { return UpMaskBtn && UpMaskBtn->activeSelf(); }

 protected:
  explicit UIMaskedPop(bool pop = true, const char* actionField = "StartBtn")
      : pop_(pop), actionField_(actionField) {}
  void Start() override;

 private:
  engine::Routine MaskRoutine();
  bool pop_;
  const char* actionField_;
};

}  // namespace brelm
