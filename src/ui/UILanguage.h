#pragma once
// The language picker: the nineteen languages by their own names, the current one marked. Taps
// move the mark (and the current language); closing with a new language stores it, loads its
// table and runs the opener's LangController::SureCall. There is no cancel.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn", "Grid", "Item" (objects; the row
// template has a text "language", a child "GetImg" and a Button), "Buttons" (handler name ->
// button: "OnClickClose").
#include "engine/loop/loop.h"
#include "src/Script/UIScript/team/PanelButtons.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UILanguage : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UILanguage";

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::GameObject> Grid;
  engine::Handle<engine::GameObject> Item;
  engine::Handle<engine::GameObject> SelectImg;
  PanelButtonMap Buttons;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void OnClickItem(int index, engine::GameObject* row);
  void OnClickClose();
  void AddBtnEvent();
  void RemoveBtnEvent();
  engine::Routine InitGrid();

  // The rows built by the last opening, by language index.
  const std::vector<engine::Handle<engine::GameObject>>& Rows() const { return rows_; }

 protected:
  void Start() override;

 private:
  void Mark(engine::GameObject* row);
  void LoadFailed(int wanted, int before);
  std::vector<engine::Handle<engine::GameObject>> rows_;
  int shown_language_ = 0;  // whose table is loaded while the picker is open
};

}  // namespace brelm
