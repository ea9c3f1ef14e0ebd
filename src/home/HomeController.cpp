#include "src/home/HomeController.h"

#include "src/app/ClickUtil.h"
#include "src/level/LevelController.h"

namespace brelm {

void HomeController::ExecuteGuideCall() {
  if (HomeGuideCall) HomeGuideCall();
}

void HomeController::OnClickLevel() {
  if (!ClickUtil::Instance().HomePage) return;
  LevelController::Instance().Start({});
}

}  // namespace brelm
