// The king level's rules on their own: folding the collect targets into triples, the fuse length,
// the countdown tick, the time bonus, the win and loss tests and the presentation hooks; and the
// event reward panel's end action.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "src/app/GlobalUtil.h"
#include "src/events/ActivityRewardController.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/flow/LevelKingController.h"

namespace brelm {
namespace {

using King = LevelKingController;

std::vector<TargetCnf> Targets(std::vector<int> nums, int firstId) {
  std::vector<TargetCnf> out;
  for (int n : nums) out.push_back({firstId++, n});
  return out;
}

std::vector<int> Nums(const std::vector<TargetCnf>& ts) {
  std::vector<int> out;
  for (const TargetCnf& t : ts) out.push_back(t.num);
  return out;
}

class KingRules : public ::testing::Test {
 protected:
  void SetUp() override {
    sink_ = engine::Log::AddSink([this](engine::LogLevel, const std::string& l) { log_.push_back(l); });
    Restart();
  }
  // A fresh king level whose hooks only record: the outcome's own steps are the screens'.
  void Restart() {
    King::Instance().Reset();
    LevelController::Instance().Reset();
    LevelFinishController::Instance().Reset();
    LevelFinishController::Instance().FinishType = 1;
    GlobalUtil::DEV_TEST = false;
    wins_ = losses_ = 0;
    King& king = King::Instance();
    king.SuccessCall = [this](King::Continuation k) { ++wins_, pending_ = std::move(k); };
    king.FailCall = [this](King::Continuation k) { ++losses_, pending_ = std::move(k); };
  }
  void TearDown() override {
    engine::Log::RemoveSink(sink_);
    King::Instance().Reset();
    GlobalUtil::DEV_TEST = false;
  }
  int Logged(const std::string& part) const {
    int n = 0;
    for (const auto& l : log_) n += l.find(part) != std::string::npos;
    return n;
  }
  void Fuse(int64_t init, int64_t remaining) {
    King::Instance().InitTime = init;
    King::Instance().RemainingTime = remaining;
  }

  int wins_ = 0, losses_ = 0;
  King::Continuation pending_;
  std::vector<std::string> log_;
  uint64_t sink_ = 0;
};

struct FoldCase {
  std::vector<int> level, collect, folded;
  int64_t fuse;
};

TEST_F(KingRules, CollectTargetsFoldIntoTriplesRoundRobinAndSetTheFuse) {
  const std::vector<FoldCase> cases = {
      {{10, 10, 10}, {4, 3}, {11, 11, 10}, 90},  // 7 tiles: two triples, one tile dropped
      {{10, 10, 10}, {2}, {10, 10, 10}, 90},     // a remainder alone adds nothing
      {{5}, {9, 3}, {9}, 90},                    // four extra triples all to the only target
      {{}, {9}, {}, 90},                         // no level targets: nothing to add to
      {{20, 29}, {}, {20, 29}, 90},              // T = 49
      {{25, 25}, {}, {25, 25}, 100},             // T = 50
      {{20, 36}, {6, 3}, {22, 37}, 100},         // T = 59 after folding three triples
      {{30, 29}, {3}, {31, 29}, 120},            // T = 60 only after folding
      {{400, 400}, {}, {400, 400}, 120},
  };
  for (const FoldCase& c : cases) {
    std::vector<TargetCnf> level = Targets(c.level, 1001), collect = Targets(c.collect, 2001);
    King& king = King::Instance();
    king.GetLevelConfig(level, collect);
    EXPECT_EQ(Nums(level), c.folded);
    for (const TargetCnf& t : collect) EXPECT_EQ(t.num, 0) << "a king level has no collect goal";
    EXPECT_EQ(king.InitTime, c.fuse);
    EXPECT_EQ(king.RemainingTime, c.fuse);
    EXPECT_FLOAT_EQ(king.InitTimeScale, 6.6f / static_cast<float>(c.fuse));
  }
}

struct TickCase {
  int64_t before, after;
  bool lost;
};

TEST_F(KingRules, TickCountsDownAndLosesOnTheTickAfterZero) {
  const std::vector<TickCase> cases = {
      {90, 89, false}, {999, 998, false}, {1, 0, false}, {0, King::kStopped, true},
      {King::kStopped, King::kStopped, false},
      {1000, 1000, false},  // above the countdown's range: stopped, never a loss
      {-5, -5, false},      // a broken value never counts down into more negative time
      {INT64_MIN, INT64_MIN, false},
  };
  for (const TickCase& c : cases) {
    Restart();
    Fuse(90, c.before);
    King::Instance().SubRemainingTime();
    EXPECT_EQ(King::Instance().RemainingTime, c.after) << "from " << c.before;
    EXPECT_EQ(losses_, c.lost ? 1 : 0) << "from " << c.before;
  }
}

TEST_F(KingRules, TheSecondSecondAtZeroIsTheLossUnlessATripleComesBetween) {
  Fuse(90, 1);
  King& king = King::Instance();
  king.SubRemainingTime();
  EXPECT_EQ(king.RemainingTime, 0);
  king.AddRemainingTime();
  EXPECT_EQ(king.RemainingTime, 3);
  for (int i = 0; i < 3; ++i) king.SubRemainingTime();
  EXPECT_EQ(losses_, 0);
  king.SubRemainingTime();
  EXPECT_EQ(losses_, 1);
  EXPECT_EQ(Logged(King::kFailLog), 1);
  EXPECT_EQ(LevelFinishController::Instance().FinishState, 0) << "a time-out leaves the state";
}

struct BonusCase {
  int64_t init, before, after;
};

TEST_F(KingRules, EveryTripleAddsThreeSecondsCappedAtTheFuse) {
  const std::vector<BonusCase> cases = {
      {90, 89, 90}, {90, 40, 43}, {90, 0, 3}, {120, 117, 120},
      {90, King::kStopped, King::kStopped},  // a stopped fuse stays stopped
      {90, -1, -1},
  };
  for (const BonusCase& c : cases) {
    Fuse(c.init, c.before);
    King::Instance().AddRemainingTime();
    EXPECT_EQ(King::Instance().RemainingTime, c.after) << "from " << c.before;
  }
}

TEST_F(KingRules, WonOnlyWhenEveryDealtTileIsClearedAndOnlyOnce) {
  LevelController::Instance().MaxCount = 30;
  LevelFinishController& tray = LevelFinishController::Instance();
  Fuse(90, 50);
  tray.MatchClearNum = 9;
  King::Instance().CheckFinish();
  EXPECT_EQ(wins_, 0);
  EXPECT_EQ(King::Instance().RemainingTime, 50);
  tray.MatchClearNum = 10;
  King::Instance().CheckFinish();
  EXPECT_EQ(wins_, 1);
  EXPECT_EQ(tray.FinishState, 1);
  EXPECT_EQ(King::Instance().RemainingTime, King::kStopped);
  EXPECT_EQ(Logged(King::kWinLog), 1);
  King::Instance().CheckFinish();
  EXPECT_EQ(wins_, 1) << "a late clear must not run the win again";
}

TEST_F(KingRules, ALateLastTripleAfterTheTimeOutDoesNotTurnTheLossIntoAWin) {
  LevelController::Instance().MaxCount = 30;
  Fuse(90, 0);
  King::Instance().SubRemainingTime();
  ASSERT_EQ(losses_, 1);
  LevelFinishController::Instance().MatchClearNum = 10;
  King::Instance().CheckFinish();
  EXPECT_EQ(wins_, 0);
  // A tray that fills during the explosion is the same loss, not a second panel.
  King::Instance().FailFun();
  EXPECT_EQ(losses_, 1);
}

TEST_F(KingRules, TheDeveloperSwitchCountsALossAsAWin) {
  GlobalUtil::DEV_TEST = true;
  Fuse(90, 0);
  King::Instance().SubRemainingTime();
  EXPECT_EQ(wins_, 1);
  EXPECT_EQ(losses_, 0);
}

TEST_F(KingRules, HooksRunTheOutcomeOnceAndNoHookRunsItAtOnce) {
  King& king = King::Instance();
  int ran = 0;
  king.SuccessCall = [](King::Continuation k) { k(), k(); };  // a looping win animation
  king.ExeSuccess([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  king.FailCall = {};
  king.ExeFail([&] { ++ran; });
  EXPECT_EQ(ran, 2);
  king.RetryCall = {};
  king.ExeRetry([&] { ++ran; });
  EXPECT_EQ(ran, 3);
  King::Continuation held;
  king.RetryCall = [&](King::Continuation k) { held = std::move(k); };
  king.ExeRetry([&] { ++ran; });
  EXPECT_EQ(ran, 3);
  held();
  EXPECT_EQ(ran, 4);
}

}  // namespace
}  // namespace brelm

namespace brelm {
namespace {

TEST(ActivityReward, TheStoredEndActionRunsOnceAndAnEmptyOneOnlyCloses) {
  ActivityRewardController& c = ActivityRewardController::Instance();
  int ran = 0;
  c.SetEndAction([&] { ++ran; });
  c.SetEndAction([&] { ran += 10; });  // replaces the first
  c.ExecuteEndAction();
  c.ExecuteEndAction();
  EXPECT_EQ(ran, 10);
  // An action that stores the next one keeps it for the next panel.
  c.SetEndAction([&] { c.SetEndAction([&] { ran += 100; }); });
  c.OnClickEndReward();
  c.OnClickEndReward();
  EXPECT_EQ(ran, 110);
  c.OnClickEndReward();
  EXPECT_EQ(ran, 110);
}

}  // namespace
}  // namespace brelm
