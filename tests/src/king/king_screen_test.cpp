// The king screen's countdown, fuse and presentations from its real template.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/log.h"
#include "tests/src/king/king_screen_fixture.h"

namespace brelm::kingtest {
namespace {

using King = LevelKingController;

std::string Text(UILevelKing* k) { return k->CountDownText ? k->CountDownText->text() : "<none>"; }
float BarWidth(UILevelKing* k) { return k->ProRectImg->sizeDelta.x; }

// The first 0.9 s end before the first tick, so the bar is still at its full 1000. With 46 set by
// hand, the tick at 1 s makes it 45, and 45 / 90 * 1000 gives a width of 500. The check comes at
// 1.98 s, just before the tween ends and the next tick falls, hence the tolerance of 1.
TEST_F(KingScreenEnv, CountdownTextAndBarFollowTheTimeLeft) {
  UILevelKing* k = OpenKing();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(Text(k), "剩余时间:90s");
  Advance(0.9);
  EXPECT_NEAR(BarWidth(k), 1000, 1);
  King::Instance().RemainingTime = 46;
  Advance(1.08);  // the tick to 45 at 1 s, then nearly all of the bar's one-second tween
  EXPECT_EQ(Text(k), "剩余时间:45s");
  EXPECT_NEAR(BarWidth(k), 500, 1);
  // A stopped fuse keeps the last text and bar, and the bomb pulses at its calmest.
  King::Instance().RemainingTime = King::kStopped;
  Advance(3);
  EXPECT_EQ(Text(k), "剩余时间:45s");
  EXPECT_NEAR(BarWidth(k), 500, 1);
  // Stopped and negative times give the base amplitude initXY, while 0 of 90 s left gives the
  // largest one checked here, initXY + baseXY.
  EXPECT_FLOAT_EQ(k->PulseAmplitude(King::kStopped, 90), k->initXY);
  EXPECT_FLOAT_EQ(k->PulseAmplitude(-3, 90), k->initXY) << "a broken value is a stopped fuse";
  EXPECT_FLOAT_EQ(k->PulseAmplitude(0, 90), k->initXY + k->baseXY);
  EXPECT_FLOAT_EQ(k->FuseSpeed(), 0);
}

TEST_F(KingScreenEnv, APanelAboveTheScreenStopsTheClock) {
  ASSERT_NE(OpenKing(), nullptr);
  // Half a second past a tick, so the value read next is not taken on a tick's edge.
  Advance(2.5);
  const int64_t before = King::Instance().RemainingTime;
  UIMananger::Instance().ShowByName(UILevelKingExit::kName);
  Advance(10);
  ASSERT_TRUE(Shown(UILevelKingExit::kName));
  // The one tick that was already waiting may still come.
  EXPECT_GE(King::Instance().RemainingTime, before - 1);
  EXPECT_FLOAT_EQ(UIMananger::Instance().GetUIPanle<UILevelKing>()->FuseSpeed(), 0);
  const int64_t paused = King::Instance().RemainingTime;
  // The condition also acts: each time it is checked it presses close, but only while UpMaskBtn is
  // inactive, and it ends once the panel is gone.
  ASSERT_TRUE(RunUntil([] {
    auto* exit = UIMananger::Instance().GetUIPanle<UILevelKingExit>();
    if (!exit->UpMaskBtn->activeSelf()) exit->CloseBtn->onClick.Invoke();
    return !Shown(UILevelKingExit::kName);
  }));
  // Three ticks fit into 3.1 s, but only two are demanded, which leaves room for the countdown to
  // pick up late.
  Advance(3.1);
  EXPECT_LE(King::Instance().RemainingTime, paused - 2) << "the countdown resumes";
}

TEST_F(KingScreenEnv, TheFuseStandsStillAfterABonusUntilTheTimeIsBackAtItsLowest) {
  UILevelKing* k = OpenKing();
  King& king = King::Instance();
  // The tick at 1 s brings 41 down to 40, the lowest time so far. The bonus adds 3, giving 43, so
  // the ticks to 42 and 41 are still above that low and the fuse speed stays 0. Only the third
  // tick, back at 40, sets it moving again.
  king.RemainingTime = 41;
  Advance(1.05);
  ASSERT_EQ(king.RemainingTime, 40);
  Advance(0.05);
  EXPECT_GT(k->FuseSpeed(), 0);
  king.AddRemainingTime();
  ASSERT_EQ(king.RemainingTime, 43);
  for (int64_t r : {42, 41}) {
    Advance(1.0);
    ASSERT_EQ(king.RemainingTime, r);
    EXPECT_FLOAT_EQ(k->FuseSpeed(), 0) << "at " << r;
  }
  Advance(1.0);
  ASSERT_EQ(king.RemainingTime, 40);
  Advance(0.05);
  EXPECT_FLOAT_EQ(k->FuseSpeed(), king.InitTimeScale);
}

TEST_F(KingScreenEnv, TheExplosionEndsInTheFailPanelAboutOnePointFourSecondsAfterTheLoss) {
  UILevelKing* k = OpenKing();
  King& king = King::Instance();
  king.RemainingTime = 0;
  // Stepping one frame at a time pins the moment of the loss to within 1/60 s, so the delay
  // measured below starts from the loss and not from the line that set the time to 0.
  double t = 0;
  while (!king.Decided() && t < 2) Advance(1.0 / 60), t += 1.0 / 60;
  ASSERT_TRUE(king.Decided());
  Advance(0.1);
  EXPECT_TRUE(k->BombAnim->activeSelf()) << "the bomb goes off";
  EXPECT_NE(Top(), UILevelKing::kName) << "the clock stands still under the presentation";
  // Starts at 0.1 because that much was already spent after the loss. The tolerance of 0.15 s is
  // about nine frames.
  double waited = 0.1;
  while (!Shown(UILevelKingFail::kName) && waited < 5) Advance(1.0 / 60), waited += 1.0 / 60;
  EXPECT_NEAR(waited, 1.4, 0.15);
  EXPECT_FALSE(Shown("UINull"));
}

TEST_F(KingScreenEnv, TheWinWaitsForTheSuccessAnimationAndThenGoesHome) {
  OpenKing();
  // 30 cleared matches of three tiles make up all 90, so CheckFinish finds a won level.
  LevelController::Instance().MaxCount = 90;
  LevelFinishController::Instance().MatchClearNum = 30;
  King::Instance().CheckFinish();
  Advance(1.2);
  EXPECT_FALSE(Shown("UIMainControl")) << "the success animation lasts 1.5 s";
  ASSERT_TRUE(RunUntil([] { return Shown("UIMainControl") && !Shown(UILevelKing::kName); }, 2));
  EXPECT_FALSE(Shown("UINull"));
}

TEST_F(KingScreenEnv, AMissingAnimationStillRunsTheOutcome) {
  UILevelKing* k = OpenKing();
  // With no clip to play, nothing can signal its end. The 1 s limit below is shorter than the 1.5
  // s animation, so passing shows that the outcome did not wait for it.
  k->SuccessAnim->animations.clear();
  gametest::LogLines log;
  LevelController::Instance().MaxCount = 90;
  LevelFinishController::Instance().MatchClearNum = 30;
  King::Instance().CheckFinish();
  ASSERT_TRUE(RunUntil([] { return Shown("UIMainControl") && !Shown(UILevelKing::kName); }, 1));
  EXPECT_EQ(log.Count("no animation"), 1);
  EXPECT_FALSE(Shown("UINull")) << "the blocker must not stay up over the home screen";
}

TEST_F(KingScreenEnv, RetryFromTheFailPanelRestoresTheBombWithoutSpendingAnything) {
  UILevelKing* k = OpenKing();
  King::Instance().RemainingTime = 0;
  // The 4 s cover the tick that decides the loss and the presentation of about 1.4 s after it.
  ASSERT_TRUE(RunUntil([] { return Shown(UILevelKingFail::kName); }, 4));
  King& king = King::Instance();
  bool retried = false;
  // No frame runs between this call and the checks, so both the callback and the restored bomb
  // objects must be in place when ExeRetry returns.
  king.ExeRetry([&] { retried = true; });
  EXPECT_TRUE(retried);
  EXPECT_FALSE(k->BombAnim->activeSelf());
  EXPECT_TRUE(k->BoomAnim->gameObject()->activeSelf());
  EXPECT_TRUE(k->NormalAnim->gameObject()->activeSelf());
  EXPECT_FALSE(k->FailAnim->gameObject()->activeSelf());
  EXPECT_EQ(k->Minimum, UILevelKing::kMinimumStart);
}

}  // namespace
}  // namespace brelm::kingtest
