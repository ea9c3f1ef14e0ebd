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

 private:
  friend class Singleton<LevelGuideController>;
  LevelGuideController() = default;
};

}  // namespace brelm
