#pragma once
// Timed king levels: turns the level's targets into a fuse, counts it down once a second while
// the king screen is on top, adds time for every cleared triple and decides win and loss. The
// king screen installs the presentation hooks each time it opens; without them every outcome
// runs its continuation at once.
#include <cstdint>
#include <functional>
#include <vector>

#include "src/app/BaseController.h"
#include "src/level/TargetCnf.h"

namespace brelm {

class LevelKingController : public BaseController<LevelKingController> {
 public:
  using Continuation = std::function<void()>;
  using Hook = std::function<void(Continuation)>;

  static constexpr int64_t kStopped = 99999;  // won, lost or stopped by the developer panel
  static constexpr int64_t kTickMax = 999;    // the countdown runs only within [1, kTickMax]
  static constexpr int64_t kShownMax = 1000;  // the screen shows [0, kShownMax]; above is stopped
  static constexpr int kFailPlaces = 7;       // lost at seven tray tiles, whatever the tray size
  static constexpr float kFuseAnimSeconds = 6.6f;
  static constexpr const char* kWinLog = "恭喜您已经通关！！！";
  static constexpr const char* kFailLog = "==========游戏失败======";

  int64_t InitTime = 0;       // seconds of fuse for the running king level
  int64_t RemainingTime = 0;  // seconds left
  float InitTimeScale = 0;    // fuse animation speed: kFuseAnimSeconds span the whole fuse
  int64_t AddTime = 3;        // seconds back for every cleared triple

  Hook SuccessCall;
  Hook FailCall;
  Hook RetryCall;

  // Fuse length for a board of `triples` triples: 90 s below 50, 100 s up to 59, 120 s from 60.
  static int64_t FuseSeconds(int64_t triples);
  // A time the screen shows and the countdown knows; anything else is a stopped fuse.
  static bool IsShown(int64_t r) { return r >= 0 && r <= kShownMax; }

  // Folds the collect targets into extra level triples (round-robin, remainder dropped), empties
  // the collect goal and sets the fuse. Both lists are changed in place.
  void GetLevelConfig(std::vector<TargetCnf>& levelTarget, std::vector<TargetCnf>& finishTarget);
  // One second of the countdown; the loss comes on the tick after the one that reached 0.
  void SubRemainingTime();
  // A cleared triple: AddTime more, capped at the fuse; a stopped fuse stays stopped.
  void AddRemainingTime();
  // Win test after a clear: every dealt tile gone.
  void CheckFinish();
  // Tray test after a placement.
  void CheckFail();
  void FailFun();

  void ExeSuccess(Continuation next);
  void ExeFail(Continuation next);
  void ExeRetry(Continuation next);

  // The level's outcome is already decided (presentation running or done).
  bool Decided() const { return decided_; }

  // Tests: back to a fresh controller.
  void Reset();

 private:
  friend class Singleton<LevelKingController>;
  LevelKingController() = default;

  // Runs `hook` under the blocking empty panel, or `next` at once without a hook.
  static void Present(const Hook& hook, Continuation next);
  static Continuation WinSteps();
  static Continuation LossSteps();

  bool decided_ = false;
};

}  // namespace brelm
