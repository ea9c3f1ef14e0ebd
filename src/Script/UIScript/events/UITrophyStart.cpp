/*
 * Takes the card's three texts from TrophyController for the current state, or for null when none
 * is known, and converts them to the player's language. Both buttons can end in the controller's
 * OnClickStart, but the close does so only after the cup's end.
 */
#include "src/Script/UIScript/events/UITrophyStart.h"

#include "src/app/UIMananger.h"
#include "src/events/TrophyController.h"
#include "src/ui/LangController.h"
#include "src/ui/ShadowedText.h"

namespace brelm {

void UITrophyStart::RefreshTime() {
  auto texts = TrophyController::StartPanelTexts(activeState ? &*activeState : nullptr);
  if (TimeText) TimeText->SetText(LangController::Convert(texts.time));
  if (DescribeText) DescribeText->SetText(LangController::Convert(texts.describe));
  if (BtnText) SetShadowedText(BtnText.Get(), LangController::Convert(texts.button));
}

void UITrophyStart::OnClickStart() { TrophyController::Instance().OnClickStart(); }

void UITrophyStart::OnClickClose() {
  // Without a known state the card is just hidden.
  if (activeState && TrophyController::Ended(&*activeState))
    TrophyController::Instance().OnClickStart();
  else
    UIMananger::Instance().HideByName(kName);
}

}  // namespace brelm
