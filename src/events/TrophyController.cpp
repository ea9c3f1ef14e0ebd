#include "src/events/TrophyController.h"

#include "src/app/DebugUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/BrelmCupService.h"

namespace brelm {

void TrophyController::JudgeIsPop() {
  std::string top = UIMananger::Instance().GetPeekUIPanel();
  DebugUtil::Log("GetPeekUIPanel Trophy:" + top);
  if (top != UIMananger::kMainControl) return;
  BrelmCupService::Instance().Get([this](const BrelmCup* c) {
    if (c && !c->receive && ActivityService::Instance().IsUnlockCupAct()) OpenEndUI();
  });
}

void TrophyController::OpenEndUI() { UIMananger::Instance().ShowByName("UITrophyStart"); }

}  // namespace brelm
