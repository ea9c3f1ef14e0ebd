/*
 * Links each type's kName to a factory in the component registry.
 */
#include "src/Script/UIScript/team/RegisterProfileTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/Script/UIScript/team/SetToggleAnim.h"
#include "src/Script/UIScript/team/UIName.h"
#include "src/Script/UIScript/team/UIScoring.h"
#include "src/Script/UIScript/team/UISet.h"
#include "src/team/FBUtil.h"
#include "src/ui/UILanguage.h"

namespace brelm {
namespace {
// T needs a static kName and a default constructor. The lambda captures nothing and makes a new
// object on each call.
template <class T>
void Reg() {
  engine::ComponentRegistry::Get().Register(T::kName, [] { return std::make_unique<T>(); });
}
}  // namespace

void RegisterProfileTypes() {
  Reg<UISet>();
  Reg<UIName>();
  Reg<UIScoring>();
  Reg<UIPrivacy>();
  Reg<UILanguage>();
  Reg<SetToggleAnim>();
  Reg<FBUtil>();
}

}  // namespace brelm
