#include "src/Script/UIScript/events/UIRoadRaceStart.h"

#include "src/app/UIMananger.h"
#include "src/ui/SCUtil.h"
#include "src/ui/SrcollRectUpdata.h"

namespace brelm {

void UIRoadRaceStart::OnEnter(const Params& param) {
  if (!param.empty()) {
    if (const int* index = std::any_cast<int>(&param[0])) StartUIIndex = *index;
  }
  UIEventIntro::OnEnter(param);
}

void UIRoadRaceStart::OnClickStart() {
  if (activeState && !Running()) {
    UIMananger::Instance().HideByName(kName);
    UIMananger::Instance().ShowByName("UIRoadRace");
    return;
  }
  if (StartUIIndex == 1) {
    StartLevel();
  } else if (StartUIIndex == 0) {
    GoToTeams(kName);
  } else {
    UIMananger::Instance().HideByName(kName);
  }
}

void UIRoadRaceStart::GoToTeams(const std::string& panel) {
  UIMananger::Instance().HideByName(panel);
  if (SrcollRectUpdata* pager = SCUtil::srcollRectUpdata.Get()) pager->SetPageIndex(3);
}

}  // namespace brelm
