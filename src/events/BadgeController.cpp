#include "src/events/BadgeController.h"

#include "src/Script/UIScript/events/UIActTeamDetails.h"
#include "src/app/DebugUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/BadgeService.h"

namespace brelm {

void BadgeController::JudgeIsPop() {
  std::string top = UIMananger::Instance().GetPeekUIPanel();
  DebugUtil::LogWarning("GetPeekUIPanel:" + top);
  if (top != UIMananger::kMainControl) return;
  BadgeService::Instance().Get([this](const Badge* b) {
    if (b && !b->receive && ActivityService::Instance().IsUnlockBadgeAct()) OpenEndUI();
  });
}

void BadgeController::OpenEndUI() { UIMananger::Instance().ShowByName(UIActTeamDetails::kName); }

}  // namespace brelm
