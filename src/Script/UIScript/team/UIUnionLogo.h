#pragma once
// The team logo picker: eight logos, the picked one marked; confirming a logo other than the
// starting one runs LogoController.SureCall (the opener's setter).
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn", "Grid", "Item", "Buttons".
#include <string>

#include "engine/loop/loop.h"
#include "src/Script/UIScript/team/PanelButtons.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIUnionLogo : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIUnionLogo";
  static constexpr int kLogos = 8;

  // A logo number as a team's icon holds it ("1" .. "8"); false for anything else.
  static bool ReadLogo(const std::string& icon, int& out);

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::RectTransform> Grid;
  engine::Handle<engine::GameObject> Item;
  engine::Handle<engine::GameObject> SelectImg;
  int StartIndex = 1;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;
  // A tap on logo n; its marker object is `marker`.
  void Pick(int n, engine::GameObject* marker);
  void OnClickSure();
  void OnClickClose();

 protected:
  void Start() override;

 private:
  engine::Routine InitLogos();
  PanelButtonMap Buttons_;
};

}  // namespace brelm
