#pragma once
// The pop-up between the home screen and a level: the level number, the level's collect targets
// (or the clear-the-board sign), a start button that spends the energy and opens the level
// screen, and a close button that goes back home without spending anything.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn", "ClearAllTarget", "DefautTarget",
// "Grid", "Item" (objects; "Item" holds an Image "Icon" and a Text "Num"), "LevelText" (Text),
// "StartBtn", "CloseBtn" (Buttons).
#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UILevelTarget : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UILevelTarget";

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Text> LevelText;
  engine::Handle<engine::GameObject> ClearAllTarget;
  engine::Handle<engine::GameObject> DefautTarget;
  engine::Handle<engine::GameObject> Grid;
  engine::Handle<engine::GameObject> Item;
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

  // True once the rows of this opening are built.
  bool RowsBuilt() const { return rows_built_; }

 protected:
  void Start() override;

 private:
  bool Blocked() const { return UpMaskBtn && UpMaskBtn->activeSelf(); }
  engine::Routine MaskRoutine();
  engine::Routine TargetRoutine();
  bool rows_built_ = false;
};

}  // namespace brelm
