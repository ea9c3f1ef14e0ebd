#include "src/Script/UIScript/events/UIActTeamDetails.h"

#include "src/Script/UIScript/events/UIRoadRaceStart.h"
#include "src/app/ToolUtil.h"
#include "src/data/service/GameUserService.h"
#include "src/events/BadgeController.h"
#include "src/events/EventTime.h"
#include "src/ui/LangController.h"
#include "src/ui/ShadowedText.h"

namespace brelm {

namespace {
bool HasTeam() {
  return GameUserService::Instance().TeamId() != 0;
}
}  // namespace

std::string UIActTeamDetails::StartLabel() const {
  return HasTeam() ? "开始" : "加入";
}

void UIActTeamDetails::RefreshTime() {
  auto label = [this](const std::string& s) {
    if (BtnText) SetShadowedText(BtnText.Get(), LangController::Convert(s));
  };
  if (!HasTeam()) {
    if (DescribeText) DescribeText->SetText(LangController::Convert(Describe()));
    label("加入");
    return;
  }
  if (!activeState) {
    // No schedule yet: the card reads as for a running event, also when reused after a join.
    label("开始");
    return;
  }
  const int64_t left = EventTime::LeftSeconds(*activeState);
  if (left > 0) {
    if (TimeText) TimeText->SetText(ToolUtil::Instance().StrTime(left));
    if (DescribeText) DescribeText->SetText(LangController::Convert(Describe()));
    label("开始");
    return;
  }
  if (TimeText) TimeText->SetText(LangController::Convert("结束"));
  // The description stays what the card says about the event; a card first opened after the
  // end would otherwise keep its template's untranslated text.
  if (DescribeText) DescribeText->SetText(LangController::Convert(Describe()));
  label("结束");
}

void UIActTeamDetails::OnClickStart() {
  if (!HasTeam()) {
    UIRoadRaceStart::GoToTeams(kName);
    return;
  }
  BadgeController::Instance().OnClickStart();
}

void UIActTeamDetails::OnClickClose() {
  BadgeController::Instance().OnClickStart();
}

}  // namespace brelm
