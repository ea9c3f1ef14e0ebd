#pragma once
// The booster runner: starts the hammer, shuffle and colour-ball effects on the level screen,
// holds the hammer while it waits for the player's pick, and checks the pick. A tile tap asks it
// first whether the hammer is waiting.
#include <functional>

#include "engine/core/core.h"
#include "src/app/BaseController.h"

namespace brelm {

class LevelPropsAnim10001;

class LevelPropsController : public BaseController<LevelPropsController> {
 public:
  static constexpr const char* kHammerPath = "Assets/UIPrefab/level/Props10001AnimMask";
  static constexpr const char* kShufflePath = "Assets/UIPrefab/level/PropsAnim10002";
  static constexpr const char* kColorBallPath = "Assets/UIPrefab/level/PropsAnim10004";
  static constexpr const char* kCoveredTip = "请点击未遮挡方块";
  static constexpr const char* kCollectTip = "请点击非目标方块";

  bool IsPropsWaitAnim = false;
  int PropsAnimId = 10000;
  engine::Handle<LevelPropsAnim10001> LevelPropsAnim10001Ref;

  // `call` runs when the hammer starts to strike a picked tile, never on a cancel.
  void OnClickProps10001(std::function<void()> call);
  // `call` runs right after the board has been dealt again.
  void OnClickProps10002(std::function<void()> call);
  void OnClickProps10004();
  // A tile was tapped while the hammer waits.
  void OnClickPlayAnim(engine::GameObject* itemObj, bool covered);

  // Tests: back to idle.
  void Reset();

 private:
  friend class Singleton<LevelPropsController>;
  LevelPropsController() = default;
  void SetBoardOnTop(bool on);
};

}  // namespace brelm
