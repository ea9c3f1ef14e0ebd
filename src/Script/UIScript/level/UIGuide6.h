#pragma once
// Tap this, or skip: as UIGuide4, but a tap on the mask, once armed, leaves the whole tutorial
// (step -1) and closes the overlay without the owner's end operation.
#include "src/Script/UIScript/level/UIGuideBase.h"

namespace brelm {

class UIGuide6 : public UIGuideBase {
 public:
  static constexpr const char* kName = "UIGuide6";
  UIGuide6() : UIGuideBase(Traits{.typed = true, .lift = 112, .sureBtn = true, .reactivate = true, .mask = MaskTap::Skip}) {}
  std::string TypeName() const override { return kName; }
};

}  // namespace brelm
