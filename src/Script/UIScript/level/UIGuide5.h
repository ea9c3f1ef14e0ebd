#pragma once
// Tap this, with the module given at run time (a row built after the panel opened): the step
// starts when SetGuideModule is called, not when the overlay is enabled.
#include "src/Script/UIScript/level/UIGuideBase.h"

namespace brelm {

class UIGuide5 : public UIGuideBase {
 public:
  static constexpr const char* kName = "UIGuide5";
  UIGuide5() : UIGuideBase(Traits{.typed = true, .lift = 112, .sureBtn = true, .reactivate = true, .mask = MaskTap::Nothing, .startOnEnable = false}) {}
  std::string TypeName() const override { return kName; }
  void SetGuideModule(engine::GameObject* btn) {
    GuideModule = btn;
    OnEnter();
  }
};

}  // namespace brelm
