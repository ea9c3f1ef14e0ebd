/*
 * Ties the names of the king board, its screens and the activity reward panel to factories that
 * build them.
 */
#include "src/Script/UIScript/level/RegisterKingTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/Script/UIScript/events/UIActivityReward.h"
#include "src/Script/UIScript/events/UISaveKing.h"
#include "src/Script/UIScript/level/UILevelKing.h"
#include "src/Script/UIScript/level/UILevelKingDialog.h"
#include "src/level/board/GameKingContainer.h"

namespace brelm {

namespace {

// The name comes from T itself, so T must define kName and be constructible without arguments.
template <class T>
void Reg() {
  engine::ComponentRegistry::Get().Register(T::kName, [] { return std::make_unique<T>(); });
}

}  // namespace

void RegisterKingTypes() {
  Reg<GameKingContainer>();
  Reg<UILevelKing>();
  Reg<UILevelKingExit>();
  Reg<UILevelKingFail>();
  Reg<UISaveKing>();
  Reg<UIActivityReward>();
}

}  // namespace brelm
