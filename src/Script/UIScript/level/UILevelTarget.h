#pragma once
// The pop-up between the home screen and a level: the level number, the level's collect targets
// (or the clear-the-board sign), a start button that spends the energy and opens the level
// screen, and a close button that goes back home without spending anything.
//
// Template fields: those of UIEffectPanel and LevelTargetRows, and "UpMaskBtn" (object),
// "LevelText" (Text), "StartBtn", "CloseBtn" (Buttons).
#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/Script/UIScript/level/LevelTargetRows.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UILevelTarget : public UIEffectPanel, public LevelTargetRows {
 public:
  static constexpr const char* kName = "UILevelTarget";

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Text> LevelText;
  engine::Handle<engine::Button> StartBtn;
  engine::Handle<engine::Button> CloseBtn;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void OnClickStart();
  void OnClickClose();
  void AddBtnEvent();
  void RemoveBtnEvent();
  void InitUI();

 protected:
  void Start() override;

 private:
  bool Blocked() const { return UpMaskBtn && UpMaskBtn->activeSelf(); }
  engine::Routine MaskRoutine();
};

}  // namespace brelm
