#pragma once
// The general end-of-event reward panel's controller: a caller stores one action before it opens
// UIActivityReward, and the action runs once after the panel's button closed it.
#include <functional>
#include <string>
#include <vector>

#include "src/Script/Config/model/PropsClass.h"
#include "src/app/BaseController.h"

namespace brelm {

class ActivityRewardController : public BaseController<ActivityRewardController> {
 public:
  std::function<void()> EndAction;
  std::string Descript;
  std::vector<PropsClass> EndReward;

  void Start(const std::vector<std::any>& param) override { (void)param; }
  // Replaces any action stored before.
  void SetEndAction(std::function<void()> action) { EndAction = std::move(action); }
  // Runs the stored action once, if any.
  void ExecuteEndAction();
  // Closes UIActivityReward, then runs the stored action once.
  void OnClickEndReward();

 private:
  friend class Singleton<ActivityRewardController>;
  ActivityRewardController() = default;
};

}  // namespace brelm
