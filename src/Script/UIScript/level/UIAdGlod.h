#pragma once
// The once-a-level coin offer: watch a video for 150 coins.
//
// Template fields: those of UIVideoOffer.
#include "src/Script/UIScript/level/UIVideoOffer.h"

namespace brelm {

class UIAdGlod : public UIVideoOffer {
 public:
  static constexpr const char* kName = "UIAdGlod";
  static constexpr int kRewardGold = 150;

  std::string TypeName() const override { return kName; }

 protected:
  void Grant() override;
};

}  // namespace brelm
