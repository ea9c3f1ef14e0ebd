#pragma once
// The coin pack offered after a lost level: its coins, up to four more items and one get
// button. Template fields: those of OnePackGiftPop.
#include <string>

#include "src/Script/UIScript/shop/GiftPopPanel.h"

namespace brelm {

class UIGoldGiftPop : public OnePackGiftPop {
 public:
  static constexpr const char* kName = "UIGoldGiftPop";

  std::string TypeName() const override { return kName; }
  void OnClickGet() override;

 protected:
  const GiftPopClass& Row() const override;
};

}  // namespace brelm
