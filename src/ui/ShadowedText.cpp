#include "src/ui/ShadowedText.h"

#include "src/ui/LangController.h"
#include "src/ui/RTLText.h"

namespace brelm {

void SetLabelText(engine::Text* label, const std::string& text) {
  if (!label) return;
  // A right-to-left label takes the shaping of its language, as the localisation pass gives
  // it; left at its defaults, an Arabic "level 12" showed its digits reversed.
  if (auto* rtl = dynamic_cast<RTLText*>(label))
    LangController::SetTextAlignment(rtl, text);
  else
    label->SetText(text);
}

void SetShadowedText(engine::Text* label, const std::string& text) {
  if (!label) return;
  SetLabelText(label, text);
  engine::GameObject* holder = label->gameObject()->parent();
  if (!holder) return;
  if (engine::GameObject* shadow = holder->Find("Shadow"))
    if (auto* t = shadow->GetComponent<engine::Text>(); t && t != label) SetLabelText(t, text);
}

}  // namespace brelm
