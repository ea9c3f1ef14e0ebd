#include "src/Script/UIScript/shop/UIGoldGiftPop.h"

#include "src/data/service/AchiService.h"
#include "src/shop/GiftPopController.h"

namespace brelm {

const GiftPopClass& UIGoldGiftPop::Row() const {
  const GiftPopController& gift = GiftPopController::Instance();
  return gift.GoldGiftData->at(gift.GoldGiftIndex);
}

void UIGoldGiftPop::OnClickGet() {
  GiftPopController& gift = GiftPopController::Instance();
  AchiService::Instance().AddBuyIndexRecord(gift.GoldBuyIndex + gift.GoldGiftIndex);
  gift.GetGoldGiftAward(gift.GoldGiftIndex);
}

}  // namespace brelm
