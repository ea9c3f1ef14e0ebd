/*
 * Ties the names of the three fail panels to factories that build them.
 */
#include "src/Script/UIScript/level/RegisterFailTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/Script/UIScript/level/UIGameFail.h"
#include "src/Script/UIScript/level/UIGameFail2.h"
#include "src/Script/UIScript/level/UIGameFail3.h"

namespace brelm {

namespace {

// T needs a kName and a default constructor; each factory call returns a new, separately owned
// instance.
template <class T>
void Reg() {
  engine::ComponentRegistry::Get().Register(T::kName, [] { return std::make_unique<T>(); });
}

}  // namespace

void RegisterFailTypes() {
  Reg<UIGameFail>();
  Reg<UIGameFail2>();
  Reg<UIGameFail3>();
}

}  // namespace brelm
