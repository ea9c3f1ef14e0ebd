/*
 * Plays a level against a countdown and settles its outcome once. GetLevelConfig prepares a run:
 * it folds the collect targets into the ordinary ones, picks the fuse from the number of triples
 * and clears decided_. Ticks and time bonuses then change RemainingTime until CheckFinish or
 * FailFun sets decided_ and stops the clock. The outcome's steps go through Present, where an
 * installed hook plays first.
 */
#include "src/level/flow/LevelKingController.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "src/Script/UIScript/team/UINull.h"
#include "src/app/DebugUtil.h"
#include "src/app/GlobalUtil.h"
#include "src/app/SoundManager.h"
#include "src/app/UIMananger.h"
#include "src/events/HomeActController.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/flow/SaveKingController.h"

namespace brelm {

namespace {
constexpr int64_t kShortFuse = 90, kMidFuse = 100, kLongFuse = 120;
constexpr int64_t kMidFrom = 50, kLongFrom = 60;
}  // namespace

int64_t LevelKingController::FuseSeconds(int64_t triples) {
  // The bounds belong to the longer fuse: 49 triples give 90 seconds, 50 give 100 and 60 give 120.
  if (triples < kMidFrom) return kShortFuse;
  if (triples < kLongFrom) return kMidFuse;
  return kLongFuse;
}

void LevelKingController::GetLevelConfig(std::vector<TargetCnf>& levelTarget,
                                         std::vector<TargetCnf>& finishTarget) {
  int64_t collect = 0;
  for (TargetCnf& t : finishTarget) {
    // A negative count adds nothing, and each finish target is zeroed as its tiles move over.
    collect += std::max<int64_t>(0, t.num);
    t.num = 0;
  }
  // Collect tiles become ordinary faces; a remainder of one or two could never clear.
  if (!levelTarget.empty()) {
    const int64_t extra = collect / 3;
    const auto n = static_cast<int64_t>(levelTarget.size());
    // Collect counts are single tiles, level targets are triples. 20 collect tiles over 4 targets
    // make 6 triples, handed out as 2, 2, 1, 1, and the last 2 tiles are dropped.
    for (int64_t i = 0; i < extra; ++i) levelTarget[static_cast<size_t>(i % n)].num += 1;
  }
  int64_t triples = 0;
  // Summed after the hand-out, so converted tiles lengthen the fuse too.
  for (const TargetCnf& t : levelTarget) triples += t.num;
  InitTime = RemainingTime = FuseSeconds(triples);
  // FuseSeconds returns at least 90, so this cannot divide by zero.
  InitTimeScale = 1.0f / static_cast<float>(InitTime) * kFuseAnimSeconds;
  decided_ = false;
}

void LevelKingController::SubRemainingTime() {
  if (RemainingTime >= 1 && RemainingTime <= kTickMax) {
    --RemainingTime;
  } else if (RemainingTime == 0) {
    FailFun();
  }
}

void LevelKingController::AddRemainingTime() {
  if (RemainingTime < 0 || RemainingTime > kTickMax) return;
  // Capped at the starting time: 89 of 90 plus a bonus of 3 gives 90. A clock at zero still gains,
  // so a triple made before the next tick averts the loss.
  RemainingTime = std::min(InitTime, RemainingTime + AddTime);
}

void LevelKingController::CheckFinish() {
  LevelFinishController& tray = LevelFinishController::Instance();
  // MaxCount is in tiles and MatchClearNum in triples, so 30 tiles need 10 cleared triples.
  if (LevelController::Instance().MaxCount != static_cast<int64_t>(tray.MatchClearNum) * 3) return;
  // A late triple after a time-out must not turn the loss into a win, nor win twice.
  if (decided_) return;
  decided_ = true;
  if (tray.FinishState == 0) tray.FinishState = 1;
  DebugUtil::Log(kWinLog);
  RemainingTime = kStopped;
  ExeSuccess(WinSteps());
}

void LevelKingController::CheckFail() {
  LevelFinishController& tray = LevelFinishController::Instance();
  if (tray.GetplaceCount() < kFailPlaces) return;
  // A state that is already set is kept; only an open one becomes a loss.
  if (tray.FinishState == 0) tray.FinishState = 2;
  FailFun();
}

void LevelKingController::FailFun() {
  // A full tray during the time-out's presentation is the same loss.
  if (decided_) return;
  decided_ = true;
  DebugUtil::Log(kFailLog);
  RemainingTime = kStopped;
  // With DEV_TEST on, a loss is presented through the win path.
  if (GlobalUtil::DEV_TEST) {
    ExeSuccess(WinSteps());
    return;
  }
  ExeFail(LossSteps());
}

LevelKingController::Continuation LevelKingController::WinSteps() {
  return [] {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundWin();
    SaveKingController::Instance().GetRewardData([] {
      UIMananger& ui = UIMananger::Instance();
      // The level panel is hidden only once the main panel has shown, so there is no empty screen
      // between them.
      ui.ShowByName(UIMananger::kMainControl,
                    [](UIPanel*) { UIMananger::Instance().HideByName("UILevelKing"); });
      HomeActController::Instance().RefreshHomeBtn();
    });
  };
}

LevelKingController::Continuation LevelKingController::LossSteps() {
  return [] {
    // Set before the panel opens and lifted after the fail sound has been started.
    SoundManager::SetWaitSoundOnce(true);
    UIMananger::Instance().ShowByName("UILevelKingFail", [](UIPanel*) {
      if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFail();
      SoundManager::SetWaitSoundOnce(false);
    });
  };
}

void LevelKingController::Present(const Hook& hook, Continuation next) {
  if (!hook) {
    if (next) next();
    return;
  }
  // The blocker may still be loading when a short presentation ends: it then closes on arrival.
  auto over = std::make_shared<bool>(false);
  UIMananger::Instance().ShowByName(UINull::kName, [over](UIPanel*) {
    if (*over) UIMananger::Instance().HideByName(UINull::kName);
  });
  // The hook has to call back: until it does, the blocker stays up and the outcome does not run.
  hook([over, next = std::move(next)] {
    if (*over) return;  // a hook that calls back twice runs the outcome once
    *over = true;
    if (UIMananger::Instance().GetActiveByName(UINull::kName))
      UIMananger::Instance().HideByName(UINull::kName);
    if (next) next();
  });
}

void LevelKingController::ExeSuccess(Continuation next) { Present(SuccessCall, std::move(next)); }

void LevelKingController::ExeFail(Continuation next) { Present(FailCall, std::move(next)); }

void LevelKingController::ExeRetry(Continuation next) {
  // Retry bypasses Present, so there is no blocker and no guard against a hook that calls back
  // twice.
  if (RetryCall) {
    RetryCall(std::move(next));
  } else if (next) {
    next();
  }
}

void LevelKingController::Reset() {
  InitTime = RemainingTime = 0;
  InitTimeScale = 0;
  AddTime = 3;
  SuccessCall = FailCall = RetryCall = {};
  decided_ = false;
}

}  // namespace brelm
