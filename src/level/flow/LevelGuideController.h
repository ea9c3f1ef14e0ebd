#pragma once
// The in-level tutorial hooks. (The booster tutorial steps build on this.)
#include <functional>
#include <vector>

#include "src/app/BaseController.h"

namespace brelm {

class LevelGuideController : public BaseController<LevelGuideController> {
 public:
  // After every placement: the undo tutorial may be due.
  void LevelProps10003Guide() {}
  // Before a level is played: levels 2, 3 and 4 write the hammer, shuffle and colour-ball steps.
  void LevelInitGuide();

  // The in-level tutorial continuation: every subscriber runs on each execution, and
  // subscriptions stay for the run.
  void SetGuideCall(std::function<void()> call) { GuideCall.push_back(std::move(call)); }
  void ExecuteGuideCall() {
    const std::vector<std::function<void()>> calls = GuideCall;
    for (const auto& c : calls)
      if (c) c();
  }
  std::vector<std::function<void()>> GuideCall;

 private:
  friend class Singleton<LevelGuideController>;
  LevelGuideController() = default;
};

}  // namespace brelm
