/*
 * Ties the kName of each listed level component to a factory that makes a new default instance, so
 * that the registry can create the component from its name alone.
 */
#include "src/level/RegisterLevelTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/Script/UIScript/level/UILevel.h"
#include "src/Script/UIScript/level/UILevelEnableAnim.h"
#include "src/Script/UIScript/level/UILevelTarget.h"
#include "src/level/board/CollectItem.h"
#include "src/level/board/CollectTarget.h"
#include "src/level/board/GameContainer.h"
#include "src/level/board/GameFinish.h"
#include "src/level/board/GameItem.h"
#include "src/level/board/GameItemRollAnim.h"
#include "src/level/board/GameLayer.h"
#include "src/level/boosters/LevelPropsAnim.h"
#include "src/level/boosters/LevelPropsAnim10001.h"
#include "src/level/boosters/LevelPropsAnim10002.h"
#include "src/level/boosters/UILevelPropsEvent.h"
#include "src/level/flow/LevelGuideLv1.h"
#include "src/Script/UIScript/team/UINull.h"
#include "src/ui/ShakeLight.h"

namespace brelm {

namespace {
// T needs a kName and a default constructor. The factory captures nothing, so each call yields a
// separate object that the caller owns.
template <class T>
void Add() {
  engine::ComponentRegistry::Get().Register(T::kName, [] { return std::make_unique<T>(); });
}
}  // namespace

// A new level component needs its header above and an Add line here, or this function gives its
// name no factory.
void RegisterLevelTypes() {
  Add<GameContainer>();
  Add<UILevelEnableAnim>();
  Add<UILevelPropsEvent>();
  Add<LevelPropsAnim10001>();
  Add<LevelPropsAnim10002>();
  Add<LevelPropsAnim>();
  Add<ShakeLight>();
  Add<UINull>();
  Add<GameLayer>();
  Add<GameItem>();
  Add<GameItemRollAnim>();
  Add<CollectItem>();
  Add<CollectTarget>();
  Add<UILevelTarget>();
  Add<UILevel>();
  Add<GameFinish>();
  Add<LevelGuideLv1>();
}

}  // namespace brelm
