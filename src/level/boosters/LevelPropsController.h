#pragma once
// The booster runner. (The boosters build on this; a tile tap asks it first whether a booster
// waits for the player to pick a tile.)
#include "engine/core/core.h"
#include "src/app/BaseController.h"

namespace brelm {

class LevelPropsController : public BaseController<LevelPropsController> {
 public:
  bool IsPropsWaitAnim = false;

  void OnClickPlayAnim(engine::GameObject* tile, bool masked) { (void)tile, (void)masked; }

 private:
  friend class Singleton<LevelPropsController>;
  LevelPropsController() = default;
};

}  // namespace brelm
