// The gift offers' decisions on a stood-still clock: when each one pops, what it stores, and
// where the fail flow goes once the offer is granted or closed. The panels are watched through
// the controller's panel hooks; a pop-up missing from the registry never pops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/Script/UIScript/level/LevelReward.h"
#include "src/app/GlobalUtil.h"
#include "src/app/ScriptUtil.h"
#include "src/shop/GiftPopController.h"
#include "tests/src/data/data_fixture.h"

namespace brelm {
namespace {

// Each test puts coins, energy and stored pop-up times into the singleton services, runs one Judge
// call through Popped, and then compares the panel names gathered in shows and hides and the
// values left in the record. An offer that popped is granted or closed by calling ExeAwardCall by
// hand, which plays the part of the player's button. The services and the controller are shared
// state: SetUp resets them before each test, but tests that loop over cases do not pass through
// SetUp again, so each case must set back whatever the one before it changed.
class GiftDecision : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ResetWorld();
    // All waits are set up as kNow minus some seconds, so holding the clock at kNow makes
    // one-second differences such as 120 against 121 exact.
    TimeUtil::NowTime = testing::kNow;
    GiftPopController& gift = GiftPopController::Instance();
    gift.ResetRun();
    // The three hooks capture this, so they may be called only while the fixture lives. The flag
    // is read at call time, which lets a test set listed to false after SetUp.
    gift.PanelListed = [this](const std::string&) { return listed; };
    gift.ShowPanel = [this](const std::string& p, std::function<void()> shown) {
      shows.push_back(p);
      // Runs the continuation at once, so whatever waits for the panel to appear is done before
      // the Judge call returns. The check matters because calling an empty std::function throws.
      if (shown) shown();
    };
    gift.HidePanel = [this](const std::string& p) { hides.push_back(p); };
    GameUserService::Instance().GetCurUser("China", "cn", "Ann", nullptr);
    RecordService::Instance().Get(nullptr);
    AchiService::Instance().Get(nullptr);
  }
  void TearDown() override { GiftPopController::Instance().ResetRun(); }

  void Coins(int n) {
    // AddCoin takes a change, not a total: going from 100 coins to 5000 passes 4900, and going
    // back down passes a negative number.
    GameUserService::Instance().AddCoin(n - GameUserService::Instance().Coin(), "test");
  }
  void Energy(int n) { GameUserService::Instance().SetEnergy(n, "test"); }

  // Runs a decision and tells whether it popped (false: the callback heard false at once).
  template <class Decide>
  bool Popped(Decide decide) {
    // A decision that pops stays silent, so zero answers means popped. The callback refers to
    // these locals, so it is valid only until Popped returns.
    int answers = 0;
    bool answer = true;
    decide([&](bool v) {
      ++answers;
      answer = v;
    });
    const bool popped = answers == 0;
    EXPECT_TRUE(popped || !answer) << "a decision answers only false";
    return popped;
  }

  bool listed = true;
  std::vector<std::string> shows, hides;
};

TEST_F(GiftDecision, CoinOfferWaitsTwoMinutesBelow900CoinsAndFiveFromThere) {
  struct Case {
    int coins;
    int64_t elapsed;
    bool pops;
  };
  // Both limits are checked on either side: below 900 coins 120 s is still too early and 121 s is
  // enough, while from 900 coins on the same step lies between 300 and 301 s.
  for (const Case& c : {Case{899, 120, false}, Case{899, 121, true}, Case{900, 121, false},
                        Case{900, 300, false}, Case{900, 301, true}}) {
    SCOPED_TRACE(std::to_string(c.coins) + " coins, " + std::to_string(c.elapsed) + " s");
    Coins(c.coins);
    RecordService::Instance().SetGoldGiftTime(testing::kNow - c.elapsed);
    shows.clear();
    EXPECT_EQ(Popped([](auto cb) { GiftPopController::Instance().JudgeGoldGift(cb, 0); }), c.pops);
    EXPECT_EQ(shows == std::vector<std::string>{"UIGoldGiftPop"}, c.pops);
    // Only a pop moves the stored time to now. A refusal keeps the old one, so asking too early
    // does not restart the wait.
    EXPECT_EQ(RecordService::Instance().GoldGiftTime(),
              c.pops ? testing::kNow : testing::kNow - c.elapsed);
  }
}

TEST_F(GiftDecision, FirstCoinOfferShowsRowZeroAndHidesTheFailPanel) {
  // No pop-up time is set here: the fresh record holds 0, and with that the offer is due.
  Coins(100);
  ASSERT_TRUE(Popped([](auto cb) { GiftPopController::Instance().JudgeGoldGift(cb, 1); }));
  EXPECT_EQ(GiftPopController::Instance().GoldGiftIndex, 0);
  EXPECT_FLOAT_EQ(RecordService::Instance().GoldGift2Prob(), 0.7f);
  EXPECT_EQ(hides, std::vector<std::string>{"UIGameFail"});
  EXPECT_TRUE(GiftPopController::Instance().IsPopupUI);
}

TEST_F(GiftDecision, AnOfferWhosePanelIsNotRegisteredDoesNotPopAndStoresNothing) {
  listed = false;
  // With 100 coins and a stored time of 0 the coin offer would be due, so its refusal below comes
  // from listed being false.
  Coins(100);
  Energy(0);
  GiftPopController& gift = GiftPopController::Instance();
  EXPECT_FALSE(Popped([&](auto cb) { gift.JudgeGoldGift(cb, 0); }));
  EXPECT_FALSE(Popped([&](auto cb) { gift.JudgeEnergyGift(cb); }));
  EXPECT_FALSE(Popped([&](auto cb) { gift.JudgeKingGift(cb); }));
  EXPECT_TRUE(shows.empty());
  EXPECT_TRUE(hides.empty());
  EXPECT_EQ(RecordService::Instance().GoldGiftTime(), 0);
  EXPECT_EQ(RecordService::Instance().EnergyGiftTime(), 0);
  EXPECT_EQ(RecordService::Instance().KingGiftPopNum(), 0);
  EXPECT_FALSE(gift.AwardCall);
}

TEST_F(GiftDecision, CoinOfferOutcomesLeadToTheRightFailPanel) {
  struct Case {
    int type;
    bool granted;
    int reward;
    const char* next;
  };
  auto* holder = engine::GameObject::Create("Rewards");
  holder->AddComponent<LevelReward>();
  ASSERT_TRUE(ScriptUtil::LevelReward);
  // A granted offer of type 1 returns to UIGameFail. A granted one of type 0 moves on, to
  // UIGameFail2 when a reward was earned (3 here) and to UIGameFail3 when the count is 0. A closed
  // offer goes to UIGameFail3 whatever the type or reward.
  for (const Case& c : {Case{1, true, 0, "UIGameFail"}, Case{1, false, 0, "UIGameFail3"},
                        Case{0, true, 0, "UIGameFail3"}, Case{0, true, 3, "UIGameFail2"},
                        Case{0, false, 3, "UIGameFail3"}}) {
    SCOPED_TRACE(std::to_string(c.type) + (c.granted ? " granted" : " closed") + " reward " +
                 std::to_string(c.reward));
    ScriptUtil::LevelReward->RewardID = {20000};
    ScriptUtil::LevelReward->RewardNum = {c.reward};
    Coins(100);
    // The pop of the previous case stored kNow, which would make this one too early; 0 makes the
    // offer due again.
    RecordService::Instance().SetGoldGiftTime(0);
    GiftPopController& gift = GiftPopController::Instance();
    ASSERT_TRUE(Popped([&](auto cb) { gift.JudgeGoldGift(cb, c.type); }));
    // Read after the pop and before the outcome, so that the comparison below covers only what
    // ExeAwardCall changes.
    const float prob = RecordService::Instance().GoldGift2Prob();
    shows.clear();
    gift.ExeAwardCall(c.granted);
    EXPECT_EQ(shows, std::vector<std::string>{c.next});
    // A grant lowers the chance of row 2 by 0.1; a closed offer leaves it.
    EXPECT_NEAR(RecordService::Instance().GoldGift2Prob(), c.granted ? prob - 0.1f : prob, 1e-6);
    gift.ExeAwardCall(true);
    EXPECT_EQ(shows.size(), 1u) << "the continuation runs once";
  }
  engine::Destroy(holder);
}

TEST_F(GiftDecision, EnergyOfferNeedsNoEnergyNoUnlimitedTimeAndNoOfferInThisFlow) {
  struct Case {
    const char* what;
    int energy;
    bool freeEnergy;
    int64_t elapsed;
    bool afterCoinPop;
    bool pops;
  };
  // The first case meets every condition and each later one breaks a single condition, so a
  // failure points at the rule concerned.
  for (const Case& c :
       {Case{"due", 0, false, 121, false, true}, Case{"one energy", 1, false, 121, false, false},
        Case{"unlimited", 0, true, 121, false, false},
        Case{"too soon", 0, false, 120, false, false},
        Case{"after a coin offer", 0, false, 121, true, false}}) {
    SCOPED_TRACE(c.what);
    GiftPopController& gift = GiftPopController::Instance();
    Energy(c.energy);
    TimeUtil::IsFreePhy = c.freeEnergy;
    // 5000 coins with a coin offer 10 s ago keep the coin decision from popping, as the wait is
    // 300 s there. The last case needs the opposite, so it takes 100 coins and a stored time of 0.
    Coins(c.afterCoinPop ? 100 : 5000);
    RecordService::Instance().SetGoldGiftTime(testing::kNow - 10);
    RecordService::Instance().SetEnergyGiftTime(testing::kNow - c.elapsed);
    if (c.afterCoinPop) RecordService::Instance().SetGoldGiftTime(0);
    // The coin decision of the first panel always comes first in a fail flow.
    Popped([&](auto cb) { gift.JudgeGoldGift(cb, 0); });
    // In the last case the coin decision has already recorded its own panels, which must not count
    // towards the energy offer.
    shows.clear();
    hides.clear();
    EXPECT_EQ(Popped([&](auto cb) { gift.JudgeEnergyGift(cb); }), c.pops);
    EXPECT_EQ(shows == std::vector<std::string>{"UIEnergyGiftPop"}, c.pops);
    EXPECT_EQ(hides == std::vector<std::string>{"UIGameFail3"}, c.pops);
    TimeUtil::IsFreePhy = false;
  }
}

TEST_F(GiftDecision, ClosedEnergyOfferGoesHomeAndHidesTheLevel) {
  GiftPopController& gift = GiftPopController::Instance();
  Energy(0);
  Coins(5000);
  // A coin offer stored as just shown makes the coin decision refuse, which leaves the flow
  // without a pop-up and so open to the energy offer.
  RecordService::Instance().SetGoldGiftTime(testing::kNow);
  Popped([&](auto cb) { gift.JudgeGoldGift(cb, 0); });
  ASSERT_TRUE(Popped([&](auto cb) { gift.JudgeEnergyGift(cb); }));
  EXPECT_EQ(gift.EnergyGiftIndex, 0);
  EXPECT_FLOAT_EQ(RecordService::Instance().EnergyGift1Prob(), 0.3f);
  shows.clear();
  hides.clear();
  gift.ExeAwardCall(false);
  EXPECT_EQ(shows, std::vector<std::string>{"UIMainControl"});
  EXPECT_EQ(hides, std::vector<std::string>{"UILevel"});
}

TEST_F(GiftDecision, KingOfferNeverPopsRightAfterStartAndEndsTheChanceOfAnother) {
  GiftPopController& gift = GiftPopController::Instance();
  EXPECT_FALSE(Popped([&](auto cb) { gift.JudgeKingGift(cb); })) << "the flag is set at start";
  Coins(5000);
  RecordService::Instance().SetGoldGiftTime(testing::kNow);
  // The refused coin decision clears IsPopupUI, and that is what lets the king offer pop. The king
  // decision then sets the flag again, so the second one below is refused.
  Popped([&](auto cb) { gift.JudgeGoldGift(cb, 0); });
  ASSERT_FALSE(gift.IsPopupUI);
  EXPECT_TRUE(Popped([&](auto cb) { gift.JudgeKingGift(cb); }));
  EXPECT_EQ(RecordService::Instance().KingGiftPopNum(), 1);
  EXPECT_EQ(gift.KingGiftIndex.size(), 2u);
  EXPECT_FALSE(Popped([&](auto cb) { gift.JudgeKingGift(cb); }));
}

// The draws on a seeded random source, counted over many decisions: a chance of p reads true a
// little less often than 1 - p.
TEST_F(GiftDecision, CoinAndEnergyRowsFollowTheirChances) {
  GiftPopController& gift = GiftPopController::Instance();
  GlobalUtil::Seed(2024);
  struct Case {
    const char* what;
    bool row0Granted;
    float prob;
    int row;          // the row counted
    double expected;  // its share
  };
  // The order matters: the grant of row 0 recorded for the second case stays in the record, so the
  // case without it has to run first.
  for (const Case& c : {Case{"row 0 never granted", false, 0.7f, 1, 0.7},
                        Case{"row 0 granted, chance 0.7", true, 0.7f, 2, 0.7},
                        Case{"row 0 granted, chance 0.3", true, 0.3f, 2, 0.3}}) {
    SCOPED_TRACE(c.what);
    if (c.row0Granted) AchiService::Instance().AddBuyIndexRecord(gift.GoldBuyIndex);
    Coins(100);
    int hits = 0;
    const int runs = 2000;
    for (int i = 0; i < runs; ++i) {
      // 1000 s is past either coin limit, yet not 0, which would make every run a first offer and
      // show row 0.
      RecordService::Instance().SetGoldGiftTime(testing::kNow - 1000);
      RecordService::Instance().SetGoldGift2Prob(c.prob);
      Popped([&](auto cb) { gift.JudgeGoldGift(cb, 0); });
      hits += gift.GoldGiftIndex == c.row;
      // Drops the continuation without running it, so no grant lowers the chance between draws.
      gift.AwardCall = nullptr;
    }
    // For a share of 0.7 or 0.3 over 2000 draws the standard deviation is about 0.01, so 0.04
    // leaves room for roughly four of them.
    EXPECT_NEAR(hits / double(runs), c.expected, 0.04);
  }
  // Energy: the first offer is row 0 and sets the chance; later ones show row 1 about 3 in 10.
  Energy(0);
  int row1 = 0;
  for (int i = 0; i < 2000; ++i) {
    RecordService::Instance().SetEnergyGiftTime(i == 0 ? 0 : testing::kNow - 1000);
    // The coin pops above leave this flag set, and an energy offer does not pop in a flow that
    // already had an offer.
    gift.IsPopupUI = false;
    ASSERT_TRUE(Popped([&](auto cb) { gift.JudgeEnergyGift(cb); }));
    if (i == 0) {
      EXPECT_EQ(gift.EnergyGiftIndex, 0);
      EXPECT_FLOAT_EQ(RecordService::Instance().EnergyGift1Prob(), 0.3f);
    } else {
      row1 += gift.EnergyGiftIndex == 1;
    }
    gift.AwardCall = nullptr;
  }
  // Divided by 1999 because the first of the 2000 offers is fixed to row 0 and is not counted.
  EXPECT_NEAR(row1 / 1999.0, 0.3, 0.04);
}

TEST_F(GiftDecision, EachGrantedCoinOfferLowersTheChanceOfRowTwoDownToAboutAThird) {
  GiftPopController& gift = GiftPopController::Instance();
  Coins(100);
  std::vector<float> seen;
  for (int i = 0; i < 6; ++i) {
    RecordService::Instance().SetGoldGiftTime(i == 0 ? 0 : testing::kNow - 1000);
    ASSERT_TRUE(Popped([&](auto cb) { gift.JudgeGoldGift(cb, 1); }));
    gift.ExeAwardCall(true);
    seen.push_back(RecordService::Instance().GoldGift2Prob());
  }
  ASSERT_EQ(seen.size(), 6u);
  // The chance starts at 0.7, so the first three grants leave 0.6, 0.5 and 0.4.
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(seen[i], 0.6f - 0.1f * i, 1e-5) << i;
  // The fourth grant lands a hair under 0.3 through float rounding, hence both the strict and the
  // near check. From there grants change nothing, so the last two values can be compared exactly.
  EXPECT_LT(seen[3], 0.3f);
  EXPECT_NEAR(seen[3], 0.3f, 1e-5);
  EXPECT_EQ(seen[4], seen[3]) << "not lowered below";
  EXPECT_EQ(seen[5], seen[3]);
}

TEST_F(GiftDecision, KingOffersComeFourTimes240SecondsApartThen360) {
  struct Case {
    int pops;
    int64_t elapsed;
    bool pops_now;
  };
  GiftPopController& gift = GiftPopController::Instance();
  // With three pops stored the fourth offer still comes after 241 s. With four stored the limit is
  // 360 s, so 241 and 360 are refused and 361 pops.
  for (const Case& c : {Case{0, 240, false}, Case{0, 241, true}, Case{3, 241, true},
                        Case{4, 241, false}, Case{4, 360, false}, Case{4, 361, true}}) {
    SCOPED_TRACE(std::to_string(c.pops) + " pops, " + std::to_string(c.elapsed) + " s");
    RecordService::Instance().SetKingGiftPopNum(c.pops);
    RecordService::Instance().SetKingGiftTime(testing::kNow - c.elapsed);
    // Without this the flag set by the previous case's decision would refuse the next one.
    gift.IsPopupUI = false;
    shows.clear();
    EXPECT_EQ(Popped([&](auto cb) { gift.JudgeKingGift(cb); }), c.pops_now);
    EXPECT_EQ(shows == std::vector<std::string>{"UIKingGiftPop"}, c.pops_now);
    EXPECT_EQ(RecordService::Instance().KingGiftPopNum(), c.pops + (c.pops_now ? 1 : 0));
    EXPECT_TRUE(gift.IsPopupUI) << "every king decision sets the flag";
    if (c.pops_now) {
      // Rows come in fixed pairs, 0 with 1 or 2 with 3. The draw may give either, so the test
      // accepts both but no mixture.
      const bool left = gift.KingGiftIndex == std::vector<int>{0, 1};
      EXPECT_TRUE(left || gift.KingGiftIndex == (std::vector<int>{2, 3}));
    }
  }
}

// A damaged record: a pop-up time decades away keeps that offer away, logged, record untouched.
TEST_F(GiftDecision, AnUnbelievableStoredTimeKeepsItsOfferAway) {
  GiftPopController& gift = GiftPopController::Instance();
  engine::ScopedLogCapture log;
  const int64_t far = testing::kNow + 40LL * 365 * 86400;
  Coins(100);
  Energy(0);
  RecordService::Instance().SetGoldGiftTime(far);
  // A stored 0 makes an offer due, but 1 is taken as a damaged time and refuses it.
  RecordService::Instance().SetEnergyGiftTime(1);
  EXPECT_FALSE(Popped([&](auto cb) { gift.JudgeGoldGift(cb, 0); }));
  EXPECT_FALSE(Popped([&](auto cb) { gift.JudgeEnergyGift(cb); }));
  // Asks a second time on purpose: the count of 1 below shows that a repeated refusal does not log
  // the same message again.
  EXPECT_FALSE(Popped([&](auto cb) { gift.JudgeGoldGift(cb, 0); }));
  EXPECT_EQ(RecordService::Instance().GoldGiftTime(), far);
  EXPECT_EQ(RecordService::Instance().EnergyGiftTime(), 1);
  EXPECT_EQ(log.Count("EnergyGiftTime 1 is not a believable time"), 1u);
  EXPECT_EQ(log.Count("GoldGiftTime " + std::to_string(far) + " is not a believable time"), 1u);
  EXPECT_TRUE(shows.empty());
}

}  // namespace
}  // namespace brelm
