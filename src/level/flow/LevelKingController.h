#pragma once
// Timed king levels. (Their rules and fuse build on this; so far the tray and the running level
// ask only for the fuse values and the outcome hooks.)
#include <vector>

#include "src/app/BaseController.h"
#include "src/level/TargetCnf.h"

namespace brelm {

class LevelKingController : public BaseController<LevelKingController> {
 public:
  float InitTime = 0;
  float RemainingTime = 0;
  float AddTime = 0;

  void GetLevelConfig(std::vector<TargetCnf>& levelTarget, std::vector<TargetCnf>& finishTarget) {
    (void)levelTarget, (void)finishTarget;
  }
  void CheckFinish() {}
  void CheckFail() {}

 private:
  friend class Singleton<LevelKingController>;
  LevelKingController() = default;
};

}  // namespace brelm
