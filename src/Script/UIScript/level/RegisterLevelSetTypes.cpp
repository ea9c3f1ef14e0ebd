/*
 * Ties the names of the settings and quit pop-ups to factories that build them.
 */
#include "src/Script/UIScript/level/RegisterLevelSetTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/Script/UIScript/level/UILevelExit.h"
#include "src/Script/UIScript/level/UILevelSet.h"

namespace brelm {

namespace {

// Takes the key from T::kName, so key and class cannot drift apart.
template <class T>
void Reg() {
  engine::ComponentRegistry::Get().Register(T::kName, [] { return std::make_unique<T>(); });
}

}  // namespace

void RegisterLevelSetTypes() {
  Reg<UILevelSet>();
  Reg<UILevelExit>();
}

}  // namespace brelm
