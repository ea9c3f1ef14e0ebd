#pragma once
// A shown control: the module is lifted and works as usual but does not end the step; a tap on
// the mask, once armed, puts the module back and ends it.
#include "src/Script/UIScript/level/UIGuideBase.h"

namespace brelm {

class UIGuide3 : public UIGuideBase {
 public:
  static constexpr const char* kName = "UIGuide3";
  UIGuide3() : UIGuideBase(Traits{.typed = true, .lift = 112, .mask = MaskTap::RestoreAndEnd}) {}
  std::string TypeName() const override { return kName; }
};

}  // namespace brelm
