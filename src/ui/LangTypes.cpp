#include "src/ui/LangTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "engine/ui/ui_assets.h"
#include "src/app/SoundManager.h"
#include "src/ui/FinalText.h"
#include "src/ui/RTLText.h"

namespace brelm {

void RegisterLangTypes() {
  // The texts read their common fields through the engine's "Text" reader.
  engine::RegisterUiTypes();
  auto& registry = engine::ComponentRegistry::Get();
  registry.Register(RTLText::kTypeName, [] { return std::make_unique<RTLText>(); });
  registry.Register(FinalText::kTypeName, [] { return std::make_unique<FinalText>(); });
  registry.Register(SoundManager::kTypeName, [] { return std::make_unique<SoundManager>(); });
}

}  // namespace brelm
