/*
 * Makes the list and paging components known to the engine's component registry by name, so that
 * templates can create them.
 */
#include "src/ui/ListTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "engine/ui/ui_assets.h"
#include "src/ui/CustomScrollRect.h"
#include "src/ui/ItemWHSet.h"
#include "src/ui/ScrollItemBtn.h"
#include "src/ui/ScrollItemUpdata.h"
#include "src/ui/ScrollRectOver.h"
#include "src/ui/ScrollUpItem.h"
#include "src/ui/SrcollRectUpdata.h"
#include "src/ui/VirScroll.h"
#include "src/ui/VirtualScroll.h"

namespace brelm {

namespace {
// Binds the name in T::kTypeName to a factory that default-constructs T, so a new list type needs
// that constant and a default constructor.
template <class T>
void Reg() {
  engine::ComponentRegistry::Get().Register(T::kTypeName, [] { return std::make_unique<T>(); });
}
}  // namespace

void RegisterListTypes() {
  // The two scroll views read the engine's "ScrollRect" fields through its reader.
  engine::RegisterUiTypes();
  Reg<VirtualScroll>();
  Reg<VirScroll>();
  Reg<CustomScrollRect>();
  Reg<ScrollRectOver>();
  Reg<SrcollRectUpdata>();
  Reg<ScrollItemBtn>();
  Reg<ScrollUpItem>();
  Reg<ScrollItemUpdata>();
  Reg<ItemWHSet>();
}

}  // namespace brelm
