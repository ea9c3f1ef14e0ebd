#include "src/Script/UIScript/shop/RegisterShopTypes.h"

#include <memory>

#include "engine/core/core.h"

namespace brelm {

void RegisterShopTypes() {}

}  // namespace brelm
