#include "src/Script/UIScript/team/RegisterTeamTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/Script/UIScript/team/UIFreeEnergyJoin.h"
#include "src/Script/UIScript/team/UIFreeEnergy.h"
#include "src/Script/UIScript/team/UIRank.h"
#include "src/Script/UIScript/team/UIRankTeamDetailAnim.h"

namespace brelm {

void RegisterTeamTypes() {
  auto& reg = engine::ComponentRegistry::Get();
  reg.Register(UIFreeEnergyJoin::kName, [] { return std::make_unique<UIFreeEnergyJoin>(); });
  reg.Register(UIFreeEnergy::kName, [] { return std::make_unique<UIFreeEnergy>(); });
  reg.Register(UIRank::kName, [] { return std::make_unique<UIRank>(); });
  reg.Register(UIRankTeamDetailAnim::kName, [] { return std::make_unique<UIRankTeamDetailAnim>(); });
}

}  // namespace brelm
