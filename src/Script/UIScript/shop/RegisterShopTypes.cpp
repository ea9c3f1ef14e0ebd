/*
 * Fills the component registry with the reward, shop, gift pop-up and offer button types, then
 * installs PaySendAward. Each entry pairs a type's kName with a factory that hands over a newly
 * made component, so nothing is built here. A panel added to the shop needs its own line, and its
 * kName must match the name its templates use.
 */
#include "src/Script/UIScript/shop/RegisterShopTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/Script/UIScript/shop/LevelGift.h"
#include "src/Script/UIScript/shop/OfferButtonShow.h"
#include "src/Script/UIScript/shop/UIEnergyGiftPop.h"
#include "src/Script/UIScript/shop/UIGoldGiftPop.h"
#include "src/Script/UIScript/shop/UIKingGiftPop.h"
#include "src/Script/UIScript/shop/UILevelShop.h"
#include "src/Script/UIScript/shop/UINoAdsGift.h"
#include "src/Script/UIScript/shop/UIRookieGif.h"
#include "src/Script/UIScript/shop/UISpecialOffer.h"
#include "src/Script/UIScript/shop/UIWeekGift.h"
#include "src/Script/UIScript/shop/UIPropsPurchase.h"
#include "src/Script/UIScript/shop/UIReward.h"
#include "src/Script/UIScript/shop/UIRewardItemAnim.h"
#include "src/shop/PaySendAward.h"
#include "src/shop/ShopItemAnim.h"

namespace brelm {

void RegisterShopTypes() {
  auto& reg = engine::ComponentRegistry::Get();
  reg.Register(UIReward::kName, [] { return std::make_unique<UIReward>(); });
  reg.Register(UIRewardItemAnim::kName, [] { return std::make_unique<UIRewardItemAnim>(); });
  reg.Register(UILevelShop::kName, [] { return std::make_unique<UILevelShop>(); });
  reg.Register(UIPropsPurchase::kName, [] { return std::make_unique<UIPropsPurchase>(); });
  reg.Register(ShopItemAnim::kName, [] { return std::make_unique<ShopItemAnim>(); });
  reg.Register(UIGoldGiftPop::kName, [] { return std::make_unique<UIGoldGiftPop>(); });
  reg.Register(UIEnergyGiftPop::kName, [] { return std::make_unique<UIEnergyGiftPop>(); });
  reg.Register(UIKingGiftPop::kName, [] { return std::make_unique<UIKingGiftPop>(); });
  reg.Register(UINoAdsGift::kName, [] { return std::make_unique<UINoAdsGift>(); });
  reg.Register(UIRookieGif::kName, [] { return std::make_unique<UIRookieGif>(); });
  reg.Register(UISpecialOffer::kName, [] { return std::make_unique<UISpecialOffer>(); });
  reg.Register(UIWeekGift::kName, [] { return std::make_unique<UIWeekGift>(); });
  // The three offer buttons are instances of one class template, OfferShow, told apart by the name
  // and controller methods given as its arguments; each therefore needs its own entry.
  reg.Register(RookieGiftShow::kName, [] { return std::make_unique<RookieGiftShow>(); });
  reg.Register(SpecialOfferShow::kName, [] { return std::make_unique<SpecialOfferShow>(); });
  reg.Register(WeekGiftShow::kName, [] { return std::make_unique<WeekGiftShow>(); });
  reg.Register(LevelGift::kName, [] { return std::make_unique<LevelGift>(); });
  // This goes beyond the registry, so a caller that wants only the types still gets the
  // PaySendAward installation.
  PaySendAward::Install();
}

}  // namespace brelm
