#pragma once
// The energy pack offered when a retry finds no energy: its energy (or unlimited minutes), up to
// four more items and one get button. Template fields: those of OnePackGiftPop.
#include <string>

#include "src/Script/UIScript/shop/GiftPopPanel.h"

namespace brelm {

class UIEnergyGiftPop : public OnePackGiftPop {
 public:
  static constexpr const char* kName = "UIEnergyGiftPop";

  std::string TypeName() const override { return kName; }
  void OnClickGet() override;

 protected:
  const GiftPopClass& Row() const override;
  std::string FirstLabel(const PropsClass& item) const override;
};

}  // namespace brelm
