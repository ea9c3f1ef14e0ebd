#pragma once
// The wait overlay: a mask that swallows every tap and a turning spinner, shown by the panel
// manager while a panel gets ready and by features around their own waits. A wait longer than
// three seconds turns the mask opaque.
//
// Opened with an optional first parameter, the mask's opacity (any number; default 0.01).
// Template type "UIWait", fields "MaskBtn" (a Button reference), "Circle" (the spinner's object).
#include <string>

#include "engine/loop/loop.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIWait : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIWait";
  static constexpr float kDefaultAlpha = 0.01f;
  static constexpr double kDarkenAfter = 3.0;
  static constexpr float kDarkenTime = 1.0f;
  static constexpr float kTurnTime = 2.0f;

  engine::Handle<engine::Button> MaskBtn;
  engine::Handle<engine::RectTransform> Circle;
  float Alpha = 1;
  engine::Handle<engine::Image> MaskImg;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  // Replace the effect panel's pop: the overlay has its own show sequence.
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void OnClickMaskBtn() {}
  void NextFarme();
  void ToAlpha1();
  // Starts the spinner's endless turn.
  void ReLoad();

  // The opacity a parameter list asks for: the first element when it is a number.
  static float AlphaOf(const Params& param);

 protected:
  void Start() override;

 private:
  engine::Routine Next();
  engine::Routine WaitAlpha();
  engine::Image* Mask();
  void SetParts(bool on);
  bool warned_parts_ = false;
};

}  // namespace brelm
