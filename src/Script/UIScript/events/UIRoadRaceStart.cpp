#include "src/Script/UIScript/events/UIRoadRaceStart.h"

#include <functional>

#include "src/app/UIMananger.h"
#include "src/level/LevelController.h"
#include "src/ui/SCUtil.h"
#include "src/ui/SrcollRectUpdata.h"

namespace brelm {

namespace {
constexpr const char* kRacePanel = "UIRoadRace";
}  // namespace

void UIRoadRaceStart::OnEnter(const Params& param) {
  if (!param.empty()) {
    if (const int* index = std::any_cast<int>(&param[0])) StartUIIndex = *index;
  }
  UIEventIntro::OnEnter(param);
}

void UIRoadRaceStart::OnClickStart() {
  if (activeState && !Running()) {
    UIMananger::Instance().HideByName(kName);
    UIMananger::Instance().ShowByName(kRacePanel);
    return;
  }
  if (StartUIIndex == 1) {
    // The level flow closes both once the next level's target panel is up; without energy the
    // energy offer opens instead and both stay.
    std::function<void()> close = [] {
      UIMananger::Instance().HideByName(kName);
      UIMananger::Instance().HideByName(kRacePanel);
    };
    LevelController::Instance().Start({std::any(close)});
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
