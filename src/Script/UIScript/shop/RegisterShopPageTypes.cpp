/*
 * Ties UIShop's name to a factory that makes a new page per call.
 */
#include "src/Script/UIScript/shop/RegisterShopPageTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/Script/UIScript/shop/UIShop.h"

namespace brelm {

void RegisterShopPageTypes() {
  engine::ComponentRegistry::Get().Register(UIShop::kName, [] { return std::make_unique<UIShop>(); });
}

}  // namespace brelm
