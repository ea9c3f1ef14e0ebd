#pragma once
// Starts the booster tutorial steps inside levels and fans a look-again call out to the
// in-level guide components.
#include <functional>
#include <vector>

#include "src/app/BaseController.h"

namespace brelm {

class LevelGuideController : public BaseController<LevelGuideController> {
 public:
  static constexpr int kUndoGuideLevel = 6;
  static constexpr int kUndoGuideTiles = 6;
  // After every placement: from level 6, the first tray of six tiles starts the undo step, once
  // per player.
  void LevelProps10003Guide();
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
