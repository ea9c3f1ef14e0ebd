#include "src/Script/UIScript/team/RegisterTeamTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/Script/UIScript/team/UIFreeEnergyJoin.h"

namespace brelm {

void RegisterTeamTypes() {
  auto& reg = engine::ComponentRegistry::Get();
  reg.Register(UIFreeEnergyJoin::kName, [] { return std::make_unique<UIFreeEnergyJoin>(); });
}

}  // namespace brelm
