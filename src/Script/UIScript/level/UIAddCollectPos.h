#pragma once
// The level-start offer: watch a video for one more tray place in this level.
//
// Template fields: those of UIVideoOffer.
#include "src/Script/UIScript/level/UIVideoOffer.h"

namespace brelm {

class UIAddCollectPos : public UIVideoOffer {
 public:
  static constexpr const char* kName = "UIAddCollectPos";
  static constexpr int kMaxPlace = 8;

  std::string TypeName() const override { return kName; }

 protected:
  void Grant() override;
};

}  // namespace brelm
