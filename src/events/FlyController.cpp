#include "src/events/FlyController.h"

#include "src/Script/UIScript/events/UIActFlyStart.h"
#include "src/app/DebugUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/FlyService.h"

namespace brelm {

void FlyController::Start(const std::vector<std::any>& param) {
  (void)param;
  UIMananger::Instance().ShowByName("UIActFly");
}

void FlyController::JudgeIsPop() {
  std::string top = UIMananger::Instance().GetPeekUIPanel();
  DebugUtil::LogWarning("GetPeekUIPanel Fly:" + top);
  if (top != UIMananger::kMainControl) return;
  FlyService::Instance().Get([this](const std::vector<Flying>& list) {
    bool any = false;
    for (const auto& f : list) any = any || f.num >= 1;
    if (list.size() >= 5 && ActivityService::Instance().IsUnlockFlyAct() && any) OpenEndUI();
  });
}

void FlyController::OpenEndUI() { UIMananger::Instance().ShowByName(UIActFlyStart::kName); }

}  // namespace brelm
