/*
 * Maps the names of the two ad components to factories, each making a new instance when the
 * registry calls for one.
 */
#include "src/Script/UIScript/shop/RegisterAdTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/shop/ads/AdBannerStrip.h"
#include "src/shop/ads/AdFullScreenPanel.h"

namespace brelm {

void RegisterAdTypes() {
  auto& reg = engine::ComponentRegistry::Get();
  reg.Register(AdFullScreenPanel::kName, [] { return std::make_unique<AdFullScreenPanel>(); });
  reg.Register(AdBannerStrip::kName, [] { return std::make_unique<AdBannerStrip>(); });
}

}  // namespace brelm
