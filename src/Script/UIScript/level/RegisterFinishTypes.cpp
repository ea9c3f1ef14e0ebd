/*
 * Ties three panel names to factories, each of which returns a new instance.
 */
#include "src/Script/UIScript/level/RegisterFinishTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/Script/UIScript/level/UIAdGlod.h"
#include "src/Script/UIScript/level/UIAddCollectPos.h"
#include "src/Script/UIScript/level/UIFinishAnim.h"

namespace brelm {

// The key is the class's own kName, so changing that constant changes the name a template has to
// use.
void RegisterFinishTypes() {
  auto& reg = engine::ComponentRegistry::Get();
  reg.Register(UIFinishAnim::kName, [] { return std::make_unique<UIFinishAnim>(); });
  reg.Register(UIAdGlod::kName, [] { return std::make_unique<UIAdGlod>(); });
  reg.Register(UIAddCollectPos::kName, [] { return std::make_unique<UIAddCollectPos>(); });
}

}  // namespace brelm
