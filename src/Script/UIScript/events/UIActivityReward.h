#pragma once
// The general end-of-event reward panel; its button hands over to ActivityRewardController, which
// closes the panel and runs the stored end action once.
//
// Template fields: those of UIMaskedPop.
#include "src/app/UIMaskedPop.h"

namespace brelm {

class UIActivityReward : public UIMaskedPop {
 public:
  static constexpr const char* kName = "UIActivityReward";
  std::string TypeName() const override { return kName; }
  void OnClickStart() override;
};

}  // namespace brelm
