#pragma once
// A talking step: typed text over the mask; a tap on the mask, once armed, ends the step.
#include "src/Script/UIScript/level/UIGuideBase.h"

namespace brelm {

class UIGuide1 : public UIGuideBase {
 public:
  static constexpr const char* kName = "UIGuide1";
  UIGuide1() : UIGuideBase(Traits{.typed = true, .mask = MaskTap::End}) {}
  std::string TypeName() const override { return kName; }
};

}  // namespace brelm
