/*
 * Supplies the energy pack the controller currently points at and grants it on a tap.
 */
#include "src/Script/UIScript/shop/UIEnergyGiftPop.h"

#include "src/Script/UIScript/shop/OfferParts.h"
#include "src/shop/GiftPopController.h"

namespace brelm {

const GiftPopClass& UIEnergyGiftPop::Row() const {
  const GiftPopController& gift = GiftPopController::Instance();
  // EnergyGiftData must be loaded before the panel asks for its row.
  return gift.EnergyGiftData->at(gift.EnergyGiftIndex);
}

std::string UIEnergyGiftPop::FirstLabel(const PropsClass& item) const {
  // Unlimited energy reads in whole minutes here, energy as its count.
  if (item.PropsId == 10005) return std::to_string(item.PropsNum / 60) + "m";
  return OnePackGiftPop::FirstLabel(item);
}

void UIEnergyGiftPop::OnClickGet() {
  GiftPopController& gift = GiftPopController::Instance();
  // The buy index is a base plus the pack's position: base 20 and position 2 record 22.
  offer::Purchase(gift.EnergyBuyIndex + gift.EnergyGiftIndex,
                  [&gift] { gift.GetEnergyGiftAward(gift.EnergyGiftIndex); });
}

}  // namespace brelm
