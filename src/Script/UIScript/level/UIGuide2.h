#pragma once
// A silent highlight: the module is lifted above everything (113) and its tap ends the step;
// the mask does nothing. It works without a mask.
#include "src/Script/UIScript/level/UIGuideBase.h"

namespace brelm {

class UIGuide2 : public UIGuideBase {
 public:
  static constexpr const char* kName = "UIGuide2";
  UIGuide2() : UIGuideBase(Traits{.typed = false, .lift = 113, .sureBtn = true, .mask = MaskTap::Nothing, .maskOptional = true}) {}
  std::string TypeName() const override { return kName; }
};

}  // namespace brelm
