/*
 * Enters the team, ranking and free-energy components in the engine's registry, each under its own
 * kName. Each entry pairs that name with a factory, so code holding only the name can have the
 * component made. No component is created here; that happens when a factory is called.
 */
#include "src/Script/UIScript/team/RegisterTeamTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/Script/UIScript/team/UIFreeEnergyJoin.h"
#include "src/Script/UIScript/team/UIFreeEnergy.h"
#include "src/Script/UIScript/team/UIRank.h"
#include "src/Script/UIScript/team/UIRankTeamDetailAnim.h"
#include "src/Script/UIScript/team/UITeams.h"
#include "src/Script/UIScript/team/UnionUnlock.h"
#include "src/Script/UIScript/team/UnionAdd.h"
#include "src/Script/UIScript/team/UnionCreate.h"
#include "src/Script/UIScript/team/UnionFound.h"
#include "src/Script/UIScript/team/UnionMassage.h"
#include "src/Script/UIScript/team/UnionTeam.h"
#include "src/Script/UIScript/team/UnionRefresh.h"
#include "src/Script/UIScript/team/UnionGuide.h"
#include "src/Script/UIScript/team/UnionEnergyTime.h"
#include "src/Script/UIScript/team/UITeamInfo.h"
#include "src/Script/UIScript/team/UITeamEdit.h"
#include "src/Script/UIScript/team/UIUnionLogo.h"

namespace brelm {

// A new component needs its include above and an entry here. The name comes from the class's own
// kName, so renaming it there changes the registered key as well, and whatever looks it up by the
// old text must follow.
void RegisterTeamTypes() {
  // Bound by reference so that the entries go into the shared registry and not into a copy.
  auto& reg = engine::ComponentRegistry::Get();
  // As with the entries that follow, the factory captures nothing and returns a new object in a
  // unique_ptr, so the caller owns it and no two calls share one.
  reg.Register(UIFreeEnergyJoin::kName, [] { return std::make_unique<UIFreeEnergyJoin>(); });
  reg.Register(UIFreeEnergy::kName, [] { return std::make_unique<UIFreeEnergy>(); });
  reg.Register(UIRank::kName, [] { return std::make_unique<UIRank>(); });
  reg.Register(UIRankTeamDetailAnim::kName, [] { return std::make_unique<UIRankTeamDetailAnim>(); });
  reg.Register(UITeams::kName, [] { return std::make_unique<UITeams>(); });
  reg.Register(UnionUnlock::kName, [] { return std::make_unique<UnionUnlock>(); });
  reg.Register(UnionAdd::kName, [] { return std::make_unique<UnionAdd>(); });
  reg.Register(UnionCreate::kName, [] { return std::make_unique<UnionCreate>(); });
  reg.Register(UnionFound::kName, [] { return std::make_unique<UnionFound>(); });
  reg.Register(UnionMassage::kName, [] { return std::make_unique<UnionMassage>(); });
  reg.Register(UnionTeam::kName, [] { return std::make_unique<UnionTeam>(); });
  reg.Register(UnionRefresh::kName, [] { return std::make_unique<UnionRefresh>(); });
  reg.Register(UnionGuide::kName, [] { return std::make_unique<UnionGuide>(); });
  reg.Register(UnionEnergyTime::kName, [] { return std::make_unique<UnionEnergyTime>(); });
  reg.Register(UITeamInfo::kName, [] { return std::make_unique<UITeamInfo>(); });
  reg.Register(UITeamEdit::kName, [] { return std::make_unique<UITeamEdit>(); });
  reg.Register(UIUnionLogo::kName, [] { return std::make_unique<UIUnionLogo>(); });
}

}  // namespace brelm
