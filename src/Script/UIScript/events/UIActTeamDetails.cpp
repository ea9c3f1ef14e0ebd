#include "src/Script/UIScript/events/UIActTeamDetails.h"

#include "src/Script/UIScript/events/UIRoadRaceStart.h"
#include "src/data/service/GameUserService.h"

namespace brelm {

std::string UIActTeamDetails::StartLabel() const {
  return GameUserService::Instance().TeamId() != 0 ? "开始" : "加入";
}

void UIActTeamDetails::OnClickStart() {
  if (GameUserService::Instance().TeamId() == 0) {
    UIRoadRaceStart::GoToTeams(kName);
    return;
  }
  UIEventIntro::OnClickStart();
}

}  // namespace brelm
