#include "src/Script/UIScript/shop/RegisterShopTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/Script/UIScript/shop/UILevelShop.h"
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
  PaySendAward::Install();
}

}  // namespace brelm
