/*
 * Sets the card's texts from the event's entry and hands both buttons to BrelmPlantController.
 */
#include "src/Script/UIScript/events/UIBrelmPlantStart.h"

#include "src/app/ToolUtil.h"
#include "src/events/BrelmPlantController.h"
#include "src/events/EventTime.h"
#include "src/ui/LangController.h"
#include "src/ui/ShadowedText.h"

namespace brelm {

void UIBrelmPlantStart::RefreshTime() {
  // Without an entry the card keeps its template's texts.
  if (!activeState) return;
  const ActiveState& a = *activeState;
  // Either the closed flag or the time running out ends the event here.
  const bool ended = a.close || EventTime::LeftSeconds(a) <= 0;
  // The flag alone hides the close button; a card whose time has merely run out keeps it and shows
  // the end text in place of the countdown.
  if (CloseBtn) CloseBtn->gameObject()->SetActive(!a.close);
  if (DescribeText) DescribeText->SetText(LangController::Convert(ended ? "活动已结束" : Describe()));
  if (BtnText) SetShadowedText(BtnText.Get(), LangController::Convert(ended ? "结束" : "开始"));
  // A closed entry shows no countdown at all.
  if (a.close || !TimeText) return;
  TimeText->SetText(ended ? LangController::Convert("结束")
                          : ToolUtil::Instance().StrTime(EventTime::LeftSeconds(a)));
}

void UIBrelmPlantStart::OnClickStart() { BrelmPlantController::Instance().OnClickDetailStart(); }
void UIBrelmPlantStart::OnClickClose() { BrelmPlantController::Instance().OnClickDetailClose(); }

}  // namespace brelm
