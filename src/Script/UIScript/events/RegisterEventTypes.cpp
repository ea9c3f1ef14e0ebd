/*
 * Gives the component registry a factory for each panel and widget type listed below, keyed by the
 * type's kName. Reg() is the shared step and RegisterEventTypes() is the list it is applied to. No
 * component is created here; a factory builds one when it is called, so the list has to run before
 * a template asks for one of these types by name.
 */
#include "src/Script/UIScript/events/RegisterEventTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/Script/UIScript/events/BadgeTimeShow.h"
#include "src/Script/UIScript/events/BrelmPlantTimeShow.h"
#include "src/Script/UIScript/events/CollectTimeShow.h"
#include "src/Script/UIScript/events/FlyTimeShow.h"
#include "src/Script/UIScript/events/PassportTimeShow.h"
#include "src/Script/UIScript/events/RoadTimeShow.h"
#include "src/Script/UIScript/events/SaveKingTimeShow.h"
#include "src/Script/UIScript/events/TreasureTimeShow.h"
#include "src/Script/UIScript/events/TropyhTimeShow.h"
#include "src/Script/UIScript/events/UIHomeActControl.h"
#include "src/Script/UIScript/events/UIActTreasure.h"
#include "src/Script/UIScript/events/UICollect.h"
#include "src/Script/UIScript/events/UICollectDetails.h"
#include "src/Script/UIScript/events/UIPassActive.h"
#include "src/Script/UIScript/events/UIPassDetails.h"
#include "src/Script/UIScript/events/UIPassport.h"
#include "src/Script/UIScript/events/UIActFlyStart.h"
#include "src/Script/UIScript/events/UIActTeamDetails.h"
#include "src/Script/UIScript/events/UIBrelmPlant.h"
#include "src/Script/UIScript/events/UIRoadRaceStart.h"
#include "src/Script/UIScript/events/UITrophy.h"
#include "src/Script/UIScript/events/UITrophyDetails.h"
#include "src/Script/UIScript/events/UIActFly.h"
#include "src/Script/UIScript/events/UIActFlyItem.h"
#include "src/Script/UIScript/events/UIBrelmPlantStart.h"
#include "src/Script/UIScript/events/UITrophyStart.h"
#include "src/Script/UIScript/events/UIActTeam.h"
#include "src/Script/UIScript/events/UIRoadRace.h"

namespace brelm {

namespace {

// T needs a static kName and a default constructor. The key is the text in kName and not the C++
// class name, so renaming a class leaves its key alone, while changing kName changes what
// templates must ask for.
template <class T>
void Reg() {
  // The lambda captures nothing, so it can be kept and called long after Reg() returns; each call
  // makes a new object.
  engine::ComponentRegistry::Get().Register(T::kName, [] { return std::make_unique<T>(); });
}

}  // namespace

void RegisterEventTypes() {
  // No line uses the result of another. A new component needs its include above and its own line
  // here.
  Reg<UIActFlyStart>();
  Reg<UIActTeamDetails>();
  Reg<UIBrelmPlant>();
  Reg<UIRoadRaceStart>();
  Reg<UITrophy>();
  Reg<UITrophyDetails>();
  Reg<BadgeTimeShow>();
  Reg<BrelmPlantTimeShow>();
  Reg<CollectTimeShow>();
  Reg<FlyTimeShow>();
  Reg<PassportTimeShow>();
  Reg<RoadTimeShow>();
  Reg<SaveKingTimeShow>();
  Reg<TreasureTimeShow>();
  Reg<TropyhTimeShow>();
  Reg<UIHomeActControl>();
  Reg<UIActTreasure>();
  Reg<UICollect>();
  Reg<UICollectDetails>();
  Reg<UIPassActive>();
  Reg<UIPassport>();
  Reg<UIPassDetails>();
  Reg<UIActFly>();
  Reg<UIActFlyItem>();
  Reg<UIBrelmPlantStart>();
  Reg<UITrophyStart>();
  Reg<UIActTeam>();
  Reg<UIRoadRace>();
}

}  // namespace brelm
