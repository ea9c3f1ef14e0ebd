// The win panel on the virtual clock: what one win pays, the ten-win bar, the earned items, the
// way home with its interstitial and video rules, and a second opening for the same level.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "src/app/GameObjectSp.h"
#include "src/app/TimeUtil.h"
#include "src/data/service/ActivityService.h"
#include "src/ui/LangController.h"
#include "tests/src/outcome_win/win_fixture.h"

namespace brelm::wintest {
namespace {

using WinPanel = WinEnv;

// A panel without its bar reads as -1, below any fill the tests expect. EXPECT_LT alone would let
// that pass, so a check for the exact fill has to follow it.
float BarFill(UIGameWin* p) { return p->LvWinProg ? p->LvWinProg->fillAmount : -1; }

// Opening the panel is what pays, so each figure is set or read before OpenWin: energy goes from 3
// to 4 and the level from 4 to 5. Star, coin and win count are not set here and are compared with
// their earlier values.
TEST_F(WinPanel, OneWinPaysEnergyLevelStarAndRecords) {
  GameUserService& user = GameUserService::Instance();
  user.SetEnergy(3, "test");
  user.SetLv(4);
  const int star = user.Star(), coin = user.Coin();
  const int wins = RecordService::Instance().LevelWinNum();
  NewLevel(6);
  UIGameWin* win = OpenWin();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(user.Energy(), 4);
  EXPECT_EQ(user.Lv(), 5);
  EXPECT_EQ(user.Star(), star + 1);
  EXPECT_EQ(user.Coin(), coin);  // no bonus below ten wins
  EXPECT_EQ(RecordService::Instance().LevelWinNum(), wins + 1);
  // The panel shows the level that was won, not the raised one, in the player's language.
  EXPECT_EQ(win->Level->text(), LangController::Convert("关卡") + " 4");
  EXPECT_EQ(win->RightLevel->text(), LangController::Convert("LV.") + "4");
  // The 6 given to NewLevel reaches the panel as its only parameter. any_cast throws if it is
  // stored as anything but an int.
  ASSERT_EQ(win->param.size(), 1u);
  EXPECT_EQ(std::any_cast<int>(win->param[0]), 6);
}

// The win adds one energy below the cap, as the test above shows; starting at MaxPhyNum the sum
// must not pass it.
TEST_F(WinPanel, EnergyAtItsCapStaysThere) {
  GameUserService& user = GameUserService::Instance();
  user.SetEnergy(TimeUtil::MaxPhyNum, "test");
  ASSERT_NE(OpenWin(), nullptr);
  EXPECT_EQ(user.Energy(), TimeUtil::MaxPhyNum);
}

// The win is added to the stored count first. 8 becomes 9, shown as 9/10 and kept; 9 becomes 10,
// which pays 50 coins and stores 0. A start of 12 is shown as 10/10, not 13/10, and the bar stops
// at 1.0.
TEST_F(WinPanel, TenWinBarAndBonus) {
  struct Case {
    int before;
    const char* shown;
    float fill;
    int bonus;
    int after;
  };
  // 12: a stored count above the goal still pays once and starts again.
  for (const Case& c : {Case{0, "1/10", 0.1f, 0, 1}, Case{8, "9/10", 0.9f, 0, 9},
                        Case{9, "10/10", 1.0f, 50, 0}, Case{12, "10/10", 1.0f, 50, 0}}) {
    SCOPED_TRACE(c.before);
    GameUserService& user = GameUserService::Instance();
    user.SetLvWin(c.before);
    // Read again in each round, because the 50 coins of an earlier round stay with the user.
    const int coin = user.Coin();
    NewLevel();
    UIGameWin* win = OpenWin();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->lvWinNum->text(), c.shown);
    EXPECT_LT(BarFill(win), c.fill);  // the bar fills over a second, from empty
    Advance(1.1);
    EXPECT_NEAR(BarFill(win), c.fill, 1e-4);
    EXPECT_EQ(user.Coin() - coin, c.bonus);
    // Also 50 in the last round, right after another round that paid 50: the panel's sum starts
    // over at each opening.
    EXPECT_EQ(win->allGold, c.bonus);
    EXPECT_EQ(user.LvWin(), c.after);
    // A panel that is still open is not entered again, so without this the next round would check
    // the figures of this one.
    UIMananger::Instance().Hide<UIGameWin>();
  }
}

// The first win takes the stored count from 9 to 0, so the second must read 1/10 and not carry on
// from the full bar.
TEST_F(WinPanel, TenthWinThenTheNextShowsOne) {
  GameUserService::Instance().SetLvWin(9);
  ASSERT_NE(OpenWin(), nullptr);
  UIMananger::Instance().Hide<UIGameWin>();
  NewLevel();
  UIGameWin* win = OpenWin();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->lvWinNum->text(), "1/10");
  EXPECT_EQ(GameUserService::Instance().LvWin(), 1);
}

// Id 20000 gives a fifth of the clears, rounded down and capped at 20: 40 gives 8, 104 gives 20,
// and 105 would give 21 but stays at 20. Id 20001 has the same fifth without that cap, so 120
// gives 24. Id 1001 gives half, rounded down: 7 gives 3. A negative count gives 0.
TEST_F(WinPanel, RewardAmounts) {
  struct Case {
    int id, clears, amount;
  };
  for (const Case& c : {Case{20000, 40, 8}, Case{20000, 104, 20}, Case{20000, 105, 20},
                        Case{20000, 300, 20}, Case{20001, 120, 24}, Case{20001, 4, 0},
                        Case{1001, 7, 3}, Case{1001, 1, 0}, Case{20000, -3, 0}}) {
    EXPECT_EQ(UIGameWin::RewardAmount(c.id, c.clears), c.amount) << c.id << " " << c.clears;
  }
}

TEST_F(WinPanel, EventRowsShowTheirAmounts) {
  // With 120 clears the two ids differ: a fifth is 24, which 20000 cuts to 20 and 20001 keeps.
  NewLevel(120);
  UIGameWin* win = OpenWin();
  ASSERT_NE(win, nullptr);
  // No event is running: no rows.
  EXPECT_TRUE(win->RewardID.empty());
  for (auto& row : win->Items) EXPECT_FALSE(row->activeSelf());
  // The rows as the event list would fill them for plant and road race.
  win->RewardID = {20000, 20001};
  // One slot per id, matched by index; RefreshReward replaces the zeros with the amounts and
  // writes them into the rows.
  win->RewardNum = {0, 0};
  win->RefreshReward();
  EXPECT_EQ(win->RewardNum, (std::vector<int>{20, 24}));
  EXPECT_EQ(TextOf(win->Items[0].Get(), "NumText"), "20");
  EXPECT_EQ(TextOf(win->Items[1].Get(), "NumText"), "24");
}

TEST_F(WinPanel, CollectionRowAndItemsCredited) {
  // The unlock and the target must be in place before OpenWin, since the opening decides which
  // rows RewardID gets.
  ActivityService::Instance().SetIsUnlockCollect(true);
  CollectController::Instance().TargetID = 1001;
  const int before = CollectService::Instance().CollectNum();
  NewLevel(7);
  UIGameWin* win = OpenWin();
  ASSERT_NE(win, nullptr);
  ASSERT_EQ(win->RewardID, std::vector<int>{1001});
  EXPECT_TRUE(win->Items[0]->activeSelf());
  EXPECT_EQ(TextOf(win->Items[0].Get(), "NumText"), "3");
  // Waits for any change rather than for the right total, so a wrong amount fails below with its
  // number instead of running out of time here.
  ASSERT_TRUE(RunUntil([&] { return CollectService::Instance().CollectNum() != before; }));
  EXPECT_EQ(CollectService::Instance().CollectNum(), before + 3);
}

// Two targets switch on the first two icons. Comparing the whole list also fixes the number of
// icons at four and proves that the other two are off.
TEST_F(WinPanel, TargetIconsFollowTheLevelTargets) {
  LevelController::Instance().FinishTarget = {{1003, 3}, {1005, 6}};
  UIGameWin* win = OpenWin();
  ASSERT_NE(win, nullptr);
  std::vector<bool> shown;
  for (auto& img : win->CollectItems) shown.push_back(img->gameObject()->activeSelf());
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false}));
}

// Here the win comes through LevelController::CheckFish rather than OpenWin, so the test covers
// the controller's own guard against asking twice for one level.
TEST_F(WinPanel, AClearAfterTheWinPaysNothingMoreAndTheNextLevelPaysAgain) {
  GameUserService& user = GameUserService::Instance();
  const int lv = user.Lv(), star = user.Star();
  LevelController& level = LevelController::Instance();
  LevelFinishController& tray = LevelFinishController::Instance();
  // One cleared match against a MaxCount of 3 is the state in which CheckFish opens the panel.
  level.MaxCount = 3;
  tray.MatchClearNum = 1;
  // Looks the panel up at each call, because it does not exist before the first win; not yet
  // created and hidden both count as not shown.
  auto shown = [] {
    UIGameWin* w = Created<UIGameWin>();
    return w && w->gameObject()->activeSelf();
  };
  level.CheckFish();
  ASSERT_TRUE(RunUntil(shown));
  EXPECT_EQ(user.Lv(), lv + 1);
  // A late triple after the player left the panel: the controller does not ask again.
  UIMananger::Instance().Hide<UIGameWin>();
  Advance(1.0);
  level.CheckFish();
  // Leaves a second for a wrongly requested panel to appear before the checks.
  Advance(1.0);
  EXPECT_FALSE(shown());
  EXPECT_EQ(user.Lv(), lv + 1);
  EXPECT_EQ(user.Star(), star + 1);

  // The next deal may win, and pay, again.
  level.InitReander();
  level.MaxCount = 3;
  // The finish state and the cleared match belong to the tray, not to the level controller, so the
  // test sets both again for the new deal.
  tray.FinishState = 0;
  tray.MatchClearNum = 1;
  level.CheckFish();
  ASSERT_TRUE(RunUntil(shown));
  EXPECT_EQ(user.Lv(), lv + 2);
}

TEST_F(WinPanel, AnalyticsCarryTheRaisedLevelAndTodaysLosses) {
  GameUserService::Instance().SetLv(20);
  AchiService::Instance().AddEveryTrackNum(UIGameWin::kFailTrack, 1);
  AchiService::Instance().AddEveryTrackNum(UIGameWin::kFailTrack, 1);
  // The event is written while the panel opens, so the capture has to exist before OpenWin.
  // Winning level 20 raises the level to 21, and the two losses added above give the 2 in the
  // text.
  LogLines log;
  ASSERT_NE(OpenWin(), nullptr);
  EXPECT_EQ(log.Count("analytics event user_event_level_fail {\"lv_21\":2}"), 1);
}

TEST_F(WinPanel, LeavingGoesHomeOnceAndHandsTheCoinsOver) {
  // This win is the tenth and pays 50 coins, the sum expected in AddGoldNum below. No ads are
  // started, so only the plain button is offered.
  GameUserService::Instance().SetLvWin(9);
  UIGameWin* win = OpenWin();
  ASSERT_NE(win, nullptr);
  EXPECT_FALSE(win->VideoOffered());
  EXPECT_TRUE(win->JixuBtn->activeSelf());
  EXPECT_FALSE(win->AdBtn->activeSelf());
  win->OnClickOk();
  win->OnClickOk();  // a second tap while the home screen opens
  ASSERT_TRUE(RunUntil([] { return FinishEnters() > 0; }));
  // Half a second more, so a second entry caused by the second tap would show up in the counts.
  Advance(0.5);
  EXPECT_EQ(HomeEnters(), 1);
  EXPECT_EQ(FinishEnters(), 1);
  EXPECT_EQ(FinishAnimController::Instance().AddGoldNum, 50);
  EXPECT_FALSE(win->gameObject()->activeSelf());
}

TEST_F(WinPanel, WithoutTheFinishFlightItGoesStraightHome) {
  // Without its registry row the flight panel cannot be opened; leaving must then log one line and
  // still reach the home screen.
  UIMananger::Instance().PanlePath.erase("UIFinishAnim");
  UIGameWin* win = OpenWin();
  ASSERT_NE(win, nullptr);
  LogLines log;
  win->OnClickOk();
  ASSERT_TRUE(RunUntil([] { return HomeEnters() > 0; }));
  Advance(0.3);
  EXPECT_EQ(log.Count("UIFinishAnim is not registered"), 1);
  EXPECT_FALSE(win->gameObject()->activeSelf());
}

// Opening the panel has already raised 31 to 32 when the player leaves, yet step 180 belongs to
// the level that was won.
TEST_F(WinPanel, TutorialStepOnLeavingLevel31Only) {
  for (int lv : {30, 31}) {
    SCOPED_TRACE(lv);
    // Reset in each round, so a step set by an earlier one cannot pass for a new one.
    ActivityService::Instance().SetGuideID(-1);
    GameUserService::Instance().SetLv(lv);
    NewLevel();
    UIGameWin* win = OpenWin();
    ASSERT_NE(win, nullptr);
    // The home screen has been entered before in the second round, so the wait looks for one more
    // entry instead of a count above zero.
    const int enters = HomeEnters();
    win->OnClickOk();
    ASSERT_TRUE(RunUntil([&] { return HomeEnters() > enters; }));
    Advance(0.2);
    EXPECT_EQ(ActivityService::Instance().GuideID(), lv == 31 ? 180 : -1);
  }
}

TEST_F(WinPanel, InterstitialAfterWinningLevelNineNotEight) {
  StartAds();
  // Without an ad ready, the two cases that expect none would pass for the wrong reason.
  ASSERT_TRUE(AdvertUtil::Instance().CheckInters());
  struct Case {
    int level;
    bool noAd;
    bool shown;
  };
  // The case that shows the ad comes last: nothing here closes it, so a later case would still
  // find it showing.
  for (const Case& c : {Case{8, false, false}, Case{9, true, false}, Case{9, false, true}}) {
    SCOPED_TRACE(std::to_string(c.level) + (c.noAd ? " no ads" : ""));
    GameUserService::Instance().SetLv(c.level);
    GameUserService::Instance().UpdNoAd(c.noAd);
    NewLevel();
    UIGameWin* win = OpenWin();
    ASSERT_NE(win, nullptr);
    const int enters = HomeEnters();
    win->OnClickOk();
    ASSERT_TRUE(RunUntil([&] { return HomeEnters() > enters; }));
    Advance(0.2);
    EXPECT_EQ(InterstitialShowing(), c.shown);
    if (c.shown) EXPECT_EQ(AdvertUtil::Instance().Ad_Desc, "通关插屏广告");
  }
}

TEST_F(WinPanel, VideoAfterTheTenthWinHandsOverTwoHundred) {
  engine::Settings::Get().Set("ads.standin.auto_close", true);
  StartAds();
  ASSERT_TRUE(AdvertUtil::Instance().CheckVideo());
  GameUserService& user = GameUserService::Instance();
  user.SetLv(12);  // a level where an interstitial would be allowed
  // The tenth win pays 50 at the opening and the video adds 150, which makes the 200 handed over
  // and credited.
  user.SetLvWin(9);
  const int coin = user.Coin();
  UIGameWin* win = OpenWin();
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(win->VideoOffered());
  EXPECT_TRUE(win->AdBtn->activeSelf());
  EXPECT_TRUE(win->ContinueBtn->activeSelf());
  EXPECT_FALSE(win->JixuBtn->activeSelf());
  EXPECT_EQ(TextOf(win->AdBtn.Get(), "Label"), "+150");
  win->OnClickAdOk();
  ASSERT_TRUE(RunUntil([] { return HomeEnters() > 0; }, 10));
  Advance(0.2);
  EXPECT_EQ(win->allGold, 200);
  EXPECT_EQ(FinishAnimController::Instance().AddGoldNum, 200);
  EXPECT_EQ(user.Coin() - coin, 200);
  EXPECT_EQ(FinishEnters(), 1);
  EXPECT_FALSE(InterstitialShowing());  // no interstitial after a watched video
}

TEST_F(WinPanel, AVideoWithoutRewardKeepsThePanelOpen) {
  engine::Settings::Get().Set("ads.standin.reward", false);
  engine::Settings::Get().Set("ads.standin.auto_close", true);
  StartAds();
  // Read before the opening, so the check below covers both the opening and the unrewarded video.
  const int coin = GameUserService::Instance().Coin();
  UIGameWin* win = OpenWin();
  ASSERT_NE(win, nullptr);
  ASSERT_TRUE(win->VideoOffered());
  win->OnClickAdOk();
  Advance(8);
  EXPECT_EQ(HomeEnters(), 0);
  EXPECT_TRUE(win->gameObject()->activeSelf());
  EXPECT_EQ(GameUserService::Instance().Coin(), coin);
  // The plain continue still works.
  win->OnClickOk();
  EXPECT_TRUE(RunUntil([] { return HomeEnters() > 0; }));
}

TEST_F(WinPanel, VideoOfferFollowsTheCoinVideoOfThisLevel) {
  StartAds();
  // Taken in this level: no offer. The next level offers it again, coin figure included.
  for (bool taken : {true, false}) {
    SCOPED_TRACE(taken);
    NewLevel();
    // True means that the coin video can still be offered. It is set after NewLevel, so nothing
    // the new level does can replace it.
    LevelController::Instance().IsShowAdGlod = !taken;
    UIGameWin* win = OpenWin();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->VideoOffered(), !taken);
    EXPECT_EQ(win->goldNum->gameObject()->activeSelf(), !taken);
    EXPECT_EQ(win->AdBtn->activeSelf(), !taken);
    // The plain button and the video button swap places: exactly one of the two is on in either
    // round.
    EXPECT_EQ(win->JixuBtn->activeSelf(), taken);
    UIMananger::Instance().Hide<UIGameWin>();
  }
}

}  // namespace
}  // namespace brelm::wintest
