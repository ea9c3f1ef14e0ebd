#include "src/ui/ShadowedText.h"

namespace brelm {

void SetShadowedText(engine::Text* label, const std::string& text) {
  if (!label) return;
  label->SetText(text);
  engine::GameObject* holder = label->gameObject()->parent();
  if (!holder) return;
  if (engine::GameObject* shadow = holder->Find("Shadow"))
    if (auto* t = shadow->GetComponent<engine::Text>(); t && t != label) t->SetText(text);
}

}  // namespace brelm
