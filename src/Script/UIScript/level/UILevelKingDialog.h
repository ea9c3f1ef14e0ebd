#pragma once
// The two modal dialogs over the king screen share their opening and closing: no pop, the input
// mask up while opening until one fixed step later and again from the closing on.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "CloseBtn" (Button) and the
// dialog's own button ("ExitBtn" or "StartBtn").
#include "engine/loop/loop.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UILevelKingDialog : public UIEffectPanel {
 public:
  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Button> CloseBtn;
  engine::Handle<engine::Button> ActionBtn;

  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  virtual void OnClickClose() = 0;
  // The dialog's other button: quit on the confirmation, retry on the loss panel.
  virtual void OnClickAction() = 0;
  void AddBtnEvent();
  void RemoveBtnEvent();
  void InitUI() {}

 protected:
  explicit UILevelKingDialog(const char* actionField) : actionField_(actionField) {}
  void Start() override;
  // Goes home: the main screen opens, the event buttons re-evaluate, then `hide` runs.
  static void GoHome(std::function<void()> hide);

 private:
  bool Blocked() const { return UpMaskBtn && UpMaskBtn->activeSelf(); }
  engine::Routine MaskRoutine();
  const char* actionField_;
};

// Quitting a running king level. The spent try is not returned.
class UILevelKingExit : public UILevelKingDialog {
 public:
  static constexpr const char* kName = "UILevelKingExit";
  UILevelKingExit() : UILevelKingDialog("ExitBtn") {}
  std::string TypeName() const override { return kName; }
  void OnClickClose() override;
  void OnClickAction() override { OnClickExit(); }
  void OnClickExit();
};

// The lost king level: a free retry or the way home.
class UILevelKingFail : public UILevelKingDialog {
 public:
  static constexpr const char* kName = "UILevelKingFail";
  UILevelKingFail() : UILevelKingDialog("StartBtn") {}
  std::string TypeName() const override { return kName; }
  void OnClickClose() override;
  void OnClickAction() override { OnClickStart(); }
  void OnClickStart();
};

}  // namespace brelm
