/*
 * Supplies the coin pack at the controller's GoldGiftIndex and, on a tap, records it under
 * GoldBuyIndex plus that position before granting it. GoldGiftData must be loaded first.
 */
#include "src/Script/UIScript/shop/UIGoldGiftPop.h"

#include "src/Script/UIScript/shop/OfferParts.h"
#include "src/shop/GiftPopController.h"

namespace brelm {

const GiftPopClass& UIGoldGiftPop::Row() const {
  const GiftPopController& gift = GiftPopController::Instance();
  return gift.GoldGiftData->at(gift.GoldGiftIndex);
}

void UIGoldGiftPop::OnClickGet() {
  GiftPopController& gift = GiftPopController::Instance();
  offer::Purchase(gift.GoldBuyIndex + gift.GoldGiftIndex,
                  [&gift] { gift.GetGoldGiftAward(gift.GoldGiftIndex); });
}

}  // namespace brelm
