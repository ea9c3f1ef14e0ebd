#pragma once
// Tap this: typed text and a lifted module whose tap both does its own action and ends the
// step; the mask does nothing.
#include "src/Script/UIScript/level/UIGuideBase.h"

namespace brelm {

class UIGuide4 : public UIGuideBase {
 public:
  static constexpr const char* kName = "UIGuide4";
  UIGuide4() : UIGuideBase(Traits{.typed = true, .lift = 112, .sureBtn = true, .reactivate = true, .mask = MaskTap::Nothing}) {}
  std::string TypeName() const override { return kName; }
};

}  // namespace brelm
