#include "src/Script/UIScript/events/RegisterEventTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/Script/UIScript/events/UIActFlyStart.h"
#include "src/Script/UIScript/events/UIActTeamDetails.h"
#include "src/Script/UIScript/events/UIBrelmPlant.h"
#include "src/Script/UIScript/events/UIRoadRaceStart.h"
#include "src/Script/UIScript/events/UITrophy.h"
#include "src/Script/UIScript/events/UITrophyDetails.h"

namespace brelm {

namespace {

template <class T>
void Reg() {
  engine::ComponentRegistry::Get().Register(T::kName, [] { return std::make_unique<T>(); });
}

}  // namespace

void RegisterEventTypes() {
  Reg<UIActFlyStart>();
  Reg<UIActTeamDetails>();
  Reg<UIBrelmPlant>();
  Reg<UIRoadRaceStart>();
  Reg<UITrophy>();
  Reg<UITrophyDetails>();
}

}  // namespace brelm
