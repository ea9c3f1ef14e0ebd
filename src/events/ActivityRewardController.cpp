#include "src/events/ActivityRewardController.h"

#include <utility>

#include "src/app/UIMananger.h"

namespace brelm {

void ActivityRewardController::ExecuteEndAction() {
  // Cleared before it runs, so an action that stores a new one keeps it.
  std::function<void()> action = std::move(EndAction);
  EndAction = nullptr;
  if (action) action();
}

void ActivityRewardController::OnClickEndReward() {
  UIMananger::Instance().HideByName("UIActivityReward");
  ExecuteEndAction();
}

}  // namespace brelm
