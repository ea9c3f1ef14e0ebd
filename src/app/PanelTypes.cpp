/*
 * Maps type names to factories in the component registry, so this has to run before a template
 * naming one of these types is built.
 */
#include "src/app/PanelTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/app/AreaTop.h"
#include "src/app/RecordGray.h"
#include "src/app/SafeAreaBG.h"
#include "src/app/UICanvas.h"
#include "src/app/UiMaterial.h"
#include "src/app/UIEffectPanel.h"
#include "src/ui/UITips.h"
#include "src/ui/UIWait.h"

namespace brelm {
namespace {

// The factory makes a new T on each call, so T needs a default constructor.
template <class T>
void Add(const char* name) {
  engine::ComponentRegistry::Get().Register(name, [] { return std::make_unique<T>(); });
}

}  // namespace

void RegisterPanelTypes() {
  UiMaterial::RegisterKind();
  Add<UIEffectPanel>("UIEffectPanel");
  Add<UIWait>(UIWait::kName);
  Add<UITips>(UITips::kName);
  Add<UICanvas>("UICanvas");
  Add<AreaTop>("AreaTop");
  Add<SafeAreaBG>("SafeAreaBG");
  Add<RecordGray>("RecordGray");
}

}  // namespace brelm
