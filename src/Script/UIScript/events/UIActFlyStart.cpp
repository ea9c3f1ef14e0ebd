/*
 * Repaints the card for a running or an ended race each time RefreshTime is called, and passes the
 * button to the fly controller in both states. Without an entry the close button is set and the
 * texts stay as they are.
 */
#include "src/Script/UIScript/events/UIActFlyStart.h"

#include "src/app/TimeUtil.h"
#include "src/app/ToolUtil.h"
#include "src/events/EventTime.h"
#include "src/events/FlyController.h"
#include "src/events/HomeActController.h"
#include "src/ui/LangController.h"
#include "src/ui/ShadowedText.h"

namespace brelm {

void UIActFlyStart::OnEnter(const Params& param) {
  // Cleared before the base class runs, so that the first refresh of an opening after the end
  // re-judges the home buttons at once.
  refreshed_at_ = 0;
  UIEventIntro::OnEnter(param);
}

void UIActFlyStart::RefreshTime() {
  const ActiveState* a = activeState ? &*activeState : nullptr;
  const bool running = FlyController::Running(a);
  if (CloseBtn) CloseBtn->gameObject()->SetActive(running);
  if (!a) return;
  if (running) {
    if (TimeText) TimeText->SetText(ToolUtil::Instance().StrTime(EventTime::LeftSeconds(*a)));
    if (DescribeText) DescribeText->SetText(LangController::Convert(Describe()));
    if (BtnText) SetShadowedText(BtnText.Get(), LangController::Convert("开始"));
    return;
  }
  if (TimeText) TimeText->SetText(LangController::Convert("结束"));
  if (DescribeText) DescribeText->SetText(LangController::Convert("活动已结束"));
  if (BtnText) SetShadowedText(BtnText.Get(), LangController::Convert("结束"));
  // The answer only changes with the end itself: once then, and at most every ten seconds.
  const int64_t now = TimeUtil::ConvertUnixZoneS(a->timeZone);
  // If the end is first seen at second 1000, the buttons are re-judged then, not at 1009, and
  // again at 1010.
  if (refreshed_at_ == 0 || now - refreshed_at_ >= kHomeRefreshSeconds) {
    refreshed_at_ = now;
    HomeActController::Instance().RefreshHomeBtn();
  }
}

void UIActFlyStart::OnClickStart() { FlyController::Instance().OnClickStart(); }

}  // namespace brelm
