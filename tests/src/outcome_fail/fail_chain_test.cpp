// The fail chain through the real panels: the game is booted headless in a child process, a
// level is lost by filling the tray, and the three fail panels are driven by their buttons on the
// virtual clock. Levels below 10 deal too few faces to fill the tray without a triple, so the
// board of level 10 is lost and the player's level is set for the rule under test.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/platform/settings.h"
#include "src/Script/UIScript/level/LevelReward.h"
#include "src/Script/UIScript/level/UIGameFail.h"
#include "src/Script/UIScript/level/UIGameFail2.h"
#include "src/Script/UIScript/level/UIGameFail3.h"
#include "src/Script/UIScript/shop/GiftPopPanel.h"
#include "src/app/GlobalUtil.h"
#include "src/app/TimeUtil.h"
#include "src/app/ScriptUtil.h"
#include "src/app/StartTypes.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/RecordService.h"
#include "src/events/CollectController.h"
#include "src/level/LevelFinishController.h"
#include "src/shop/AdvertUtil.h"
#include "src/shop/GiftPopController.h"
#include "tests/src/outcome_fail/fail_taps.h"
#include "tests/src/start/fork_run.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;
using testing::AdvanceUntil;
using testing::PanelReady;
using testing::TapOn;

constexpr uint32_t kSeed = 1010;

// Boots the game in a child on a fresh data folder, loses the board of level 10 with the player
// at `playerLv` and `coins`, and runs `body` with UIGameFail ready for taps.
void AfterLoss(const char* tag, int playerLv, int coins, const std::function<void()>& body,
               const std::function<void()>& beforeLoss = {}) {
  const fs::path dir = fs::temp_directory_path() / (std::string("brelm_fail_") + tag + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  testing::RunInChild([&] {
    engine::HostOptions o;
    o.headless = true;
    o.frames = 0;
    o.dataDir = dir.string();
    EXPECT_EQ(engine::Host::Run(o, [&](engine::Host&) {
      GlobalUtil::Seed(kSeed);
      BootGame();
      ASSERT_TRUE(testing::PlayToDealtBoard(10, kSeed)) << "no board";
      GameUserService& user = GameUserService::Instance();
      user.SetLv(playerLv);
      user.AddCoin(coins - user.Coin(), "test");
      // The chain's own rules, without the gift offers cutting in; the offers' tests clear this.
      RecordService::Instance().SetGoldGiftTime(TimeUtil::NowTime);
      RecordService::Instance().SetEnergyGiftTime(TimeUtil::NowTime);
      if (beforeLoss) beforeLoss();
      ASSERT_TRUE(testing::PlayToFullTray()) << "the tray never filled";
      ASSERT_EQ(LevelFinishController::Instance().GetplaceCount(), 7);
      body();
    }), 0);
  });
  fs::remove_all(dir);
}

bool Until(const std::function<bool()>& done, double seconds = 10) { return AdvanceUntil(done, seconds); }

// Earned event rewards, as the level screen's reward counters hold them.
LevelReward* Rewards(std::vector<int> ids, std::vector<int> nums) {
  if (!ScriptUtil::LevelReward) {
    auto* obj = engine::GameObject::Create("TestLevelReward");
    obj->AddComponent<LevelReward>();
  }
  LevelReward* r = ScriptUtil::LevelReward.Get();
  if (r) {
    r->RewardID = std::move(ids);
    r->RewardNum = std::move(nums);
  }
  return r;
}

int TilesOnBoard() {
  int n = 0;
  for (GameItem* t : engine::FindObjectsOfType<GameItem>())
    if (t->Registered()) ++n;
  return n;
}

std::string PriceText() {
  auto* p = UIMananger::Instance().GetUIPanle<UIGameFail>();
  return p && p->PriceText ? p->PriceText->text() : "<none>";
}

int ContinueCount() { return AchiService::Instance().GetEveryTrackNum("user_event_continue"); }
int FailCount() { return AchiService::Instance().GetEveryTrackNum("user_event_level_fail"); }

TEST(FailChain, ContinueForCoinsReturnsTheTrayAndTheLevelGoesOn) {
  AfterLoss("coins", 10, 2000, [] {
    EXPECT_EQ(PriceText(), "900");
    ASSERT_TRUE(Until([] { return TapOn("UIGameFail", "PlayBtn"); }));
    EXPECT_EQ(GameUserService::Instance().Coin(), 1100);
    EXPECT_EQ(ContinueCount(), 1);
    LevelFinishController& tray = LevelFinishController::Instance();
    EXPECT_EQ(tray.FinishState, 0);
    ASSERT_TRUE(Until([&] { return tray.PlaceComp && tray.GetplaceCount() == 0; }));
    EXPECT_TRUE(Until([] { return UIMananger::Instance().GetPeekUIPanel() == "UILevel"; }));
    // The same board can be lost again: the continue left a playable level.
    ASSERT_TRUE(testing::PlayToFullTray());
    EXPECT_EQ(PriceText(), "900");
  });
}

struct PriceCase {
  int lv;
  const char* price;
  int coinsAfter;
  int counted;
};

TEST(FailChain, ContinueIsFreeThroughLevelFiveAndChargedFromSix) {
  for (const PriceCase& c : {PriceCase{5, "Free", 2000, 0}, PriceCase{6, "900", 1100, 1}}) {
    SCOPED_TRACE(c.lv);
    AfterLoss(("price" + std::to_string(c.lv)).c_str(), c.lv, 2000, [&] {
      EXPECT_EQ(PriceText(), c.price);
      ASSERT_TRUE(Until([] { return TapOn("UIGameFail", "PlayBtn"); }));
      EXPECT_EQ(GameUserService::Instance().Coin(), c.coinsAfter);
      EXPECT_EQ(ContinueCount(), c.counted);
      EXPECT_EQ(LevelFinishController::Instance().FinishState, 0);
    });
  }
}

TEST(FailChain, TooFewCoinsOpenTheLevelShopWhichReopensTheFailPanel) {
  AfterLoss("shop", 6, 500, [] {
    ASSERT_TRUE(Until([] { return TapOn("UIGameFail", "PlayBtn"); }));
    // No gift pop-up panel exists yet, so the coin gift offers nothing and the shop opens.
    ASSERT_TRUE(Until([] { return UIMananger::Instance().GetPeekUIPanel() == "UILevelShop"; }))
        << "top: " << UIMananger::Instance().GetPeekUIPanel();
    EXPECT_EQ(GameUserService::Instance().Coin(), 500);
    EXPECT_EQ(LevelFinishController::Instance().FinishState, 2);
    ASSERT_TRUE(Until([] { return TapOn("UILevelShop", "CloseBtn"); }));
    EXPECT_TRUE(Until([] { return PanelReady("UIGameFail"); }));
    EXPECT_EQ(LevelFinishController::Instance().GetplaceCount(), 7);
  });
}

TEST(FailChain, AWatchedVideoContinuesForFreeAndAnUnpaidOneChangesNothing) {
  for (bool pays : {false, true}) {
    SCOPED_TRACE(pays);
    AfterLoss(pays ? "video_paid" : "video_unpaid", 10, 2000, [&] {
      engine::Settings::Get().Set("ads.standin.auto_close", true);
      engine::Settings::Get().Set("ads.standin.reward", pays);
      ASSERT_TRUE(Until([] { return AdvertUtil::Instance().CheckVideo(); }, 30)) << "no video loaded";
      // The video button is enabled while a video is ready.
      ASSERT_TRUE(Until([] { return TapOn("UIGameFail", "adBtn"); }, 5));
      Until([] { return false; }, 8);
      LevelFinishController& tray = LevelFinishController::Instance();
      EXPECT_EQ(GameUserService::Instance().Coin(), 2000);
      if (pays) {
        EXPECT_EQ(tray.FinishState, 0);
        EXPECT_EQ(tray.GetplaceCount(), 0);
        EXPECT_FALSE(UIMananger::Instance().GetActive<UIGameFail>());
      } else {
        EXPECT_EQ(tray.FinishState, 2);
        EXPECT_EQ(tray.GetplaceCount(), 7);
        EXPECT_TRUE(PanelReady("UIGameFail"));
      }
    });
  }
}

TEST(FailChain, GivingUpWithRewardsWarnsShowsTwoRowsThenRecordsTheLossAndRetries) {
  AfterLoss("giveup", 10, 2000, [] {
    CollectController::Instance().TargetID = 2001;
    // Three earned rewards: the collection row comes third, so it is not shown.
    ASSERT_NE(Rewards({20000, 20001, 2001}, {3, 2, 5}), nullptr);
    const int failsBefore = RecordService::Instance().LevelFailOrExitNum();
    ASSERT_TRUE(Until([] { return TapOn("UIGameFail", "CloseBtn"); }));
    ASSERT_TRUE(Until([] { return PanelReady("UIGameFail2"); })) << UIMananger::Instance().GetPeekUIPanel();
    auto* warn = UIMananger::Instance().GetUIPanle<UIGameFail2>();
    ASSERT_TRUE(Until([&] { return warn->RowsBuilt(); }));
    ASSERT_EQ(warn->Items.size(), 2u);
    EXPECT_TRUE(warn->Items[0]->activeSelf());
    EXPECT_TRUE(warn->Items[1]->activeSelf());
    EXPECT_FALSE(warn->CollectItem->activeSelf());
    EXPECT_EQ(warn->Items[0]->Find("Num")->GetComponent<engine::Text>()->text(), "+3");
    EXPECT_EQ(warn->Items[1]->Find("Num")->GetComponent<engine::Text>()->text(), "+2");
    EXPECT_EQ(FailCount(), 0) << "nothing is recorded before the last panel";

    ASSERT_TRUE(Until([] { return TapOn("UIGameFail2", "CloseBtn"); }));
    ASSERT_TRUE(Until([] { return PanelReady("UIGameFail3"); }));
    auto* last = UIMananger::Instance().GetUIPanle<UIGameFail3>();
    EXPECT_NE(last->LevelText->text().find("10"), std::string::npos) << last->LevelText->text();
    EXPECT_EQ(FailCount(), 1);
    EXPECT_EQ(RecordService::Instance().LevelFailOrExitNum(), failsBefore + 1);

    // A new player starts with a spell of unlimited energy; the retry must pay.
    TimeUtil::FreeEnergyTime = DateTime::FromParts(2022, 10, 10, 12, 0, 0);
    TimeUtil::IsFreePhy = false;
    const int energy = GameUserService::Instance().Energy();
    ASSERT_GT(energy, 0);
    ASSERT_TRUE(Until([] { return TapOn("UIGameFail3", "StartBtn"); }));
    // A fresh deal: every tile of the level is back on the board.
    EXPECT_TRUE(Until([] { return testing::BoardDealt() && TilesOnBoard() == LevelController::Instance().MaxCount; }, 20))
        << TilesOnBoard() << " of " << LevelController::Instance().MaxCount;
    EXPECT_EQ(GameUserService::Instance().Energy(), energy - 1);
    EXPECT_EQ(LevelFinishController::Instance().FinishState, 0);
    EXPECT_EQ(LevelFinishController::Instance().GetplaceCount(), 0);
    EXPECT_EQ(FailCount(), 1);
  });
}

TEST(FailChain, TheWarningComesFromLevelFourOnlyWhenARewardWasEarned) {
  struct Case {
    int lv;
    int reward;
    const char* next;
  };
  for (const Case& c : {Case{3, 4, "UIGameFail3"}, Case{4, 4, "UIGameFail2"}, Case{4, 0, "UIGameFail3"}}) {
    SCOPED_TRACE(std::to_string(c.lv) + " reward " + std::to_string(c.reward));
    AfterLoss(("warn" + std::to_string(c.lv) + "_" + std::to_string(c.reward)).c_str(), c.lv, 2000, [&] {
      ASSERT_NE(Rewards({20000}, {c.reward}), nullptr);
      ASSERT_TRUE(Until([] { return TapOn("UIGameFail", "CloseBtn"); }));
      EXPECT_TRUE(Until([&] { return PanelReady(c.next); })) << UIMananger::Instance().GetPeekUIPanel();
      EXPECT_TRUE(Until([] { return !UIMananger::Instance().GetActive<UIGameFail>(); }));
    });
  }
}

TEST(FailChain, InterstitialAtLevelTwelveUnlessAdsWereRemoved) {
  for (bool noAds : {false, true}) {
    SCOPED_TRACE(noAds);
    AfterLoss(noAds ? "inters_noad" : "inters", 12, 2000, [&] {
      if (noAds) GameUserService::Instance().UpdNoAd(true);
      ASSERT_TRUE(Until([] { return AdvertUtil::Instance().CheckInters(); }, 30)) << "no interstitial loaded";
      AdvertUtil::Instance().Ad_Desc.clear();
      ASSERT_TRUE(Until([] { return TapOn("UIGameFail", "CloseBtn"); }));
      ASSERT_TRUE(Until([] { return UIMananger::Instance().GetActive<UIGameFail3>(); }));
      Until([] { return false; }, 1);
      EXPECT_EQ(AdvertUtil::Instance().Ad_Desc, noAds ? "" : "通关插屏广告");
      EXPECT_EQ(AdvertUtil::Instance().CheckInters(), noAds) << "a shown interstitial is used up";
    });
  }
}

TEST(FailChain, EveryOpeningOfTheLastPanelRecordsOneLossAndHomeEndsTheLevel) {
  AfterLoss("reopen", 10, 2000, [] {
    ASSERT_TRUE(Until([] { return TapOn("UIGameFail", "CloseBtn"); }));
    ASSERT_TRUE(Until([] { return PanelReady("UIGameFail3"); }));
    EXPECT_EQ(FailCount(), 1);
    auto* last = UIMananger::Instance().GetUIPanle<UIGameFail3>();
    // Closing: the mask goes up at once and the panel fades out over half a second.
    UIMananger::Instance().Hide<UIGameFail3>();
    EXPECT_TRUE(last->UpMaskBtn->activeSelf());
    Until([] { return false; }, 0.25);
    EXPECT_TRUE(last->gameObject()->activeSelf());
    EXPECT_LT(last->UIGroup->alpha, 1.0f);
    Until([] { return false; }, 0.3);
    EXPECT_FALSE(last->gameObject()->activeSelf());
    // Opening again: transparent at first, opaque after 0.3 s, and one more loss recorded.
    UIMananger::Instance().ShowByName("UIGameFail3");
    ASSERT_TRUE(Until([&] { return last->gameObject()->activeSelf(); }));
    EXPECT_LT(last->UIGroup->alpha, 0.5f);
    ASSERT_TRUE(Until([] { return PanelReady("UIGameFail3"); }));
    Until([] { return false; }, 0.35);
    EXPECT_FLOAT_EQ(last->UIGroup->alpha, 1.0f);
    EXPECT_EQ(FailCount(), 2);

    const int energy = GameUserService::Instance().Energy();
    ASSERT_TRUE(Until([] { return TapOn("UIGameFail3", "CloseBtn"); }));
    EXPECT_TRUE(Until([] { return PanelReady("UIMainControl"); })) << UIMananger::Instance().GetPeekUIPanel();
    EXPECT_TRUE(Until([] { return !UIMananger::Instance().GetActiveByName("UILevel"); }));
    EXPECT_EQ(GameUserService::Instance().Energy(), energy);
    EXPECT_EQ(FailCount(), 2) << "the way home records nothing more";
  });
}


// --- the gift offers cutting into the chain, through their real panels ----------------------

void OffersDue() {
  RecordService::Instance().SetGoldGiftTime(0);
  RecordService::Instance().SetEnergyGiftTime(0);
}

// A gift pop-up's buttons answer once its tables have filled it.
bool TapFilled(const char* panel, const char* button) {
  return Until([&] {
    auto* p = dynamic_cast<GiftPopPanel*>(UIMananger::Instance().Created(panel));
    return p && p->Filled() && TapOn(panel, button);
  });
}

// Taps the reward pop-up away once it is up.
bool ClaimReward() {
  return Until([] { return TapOn("UIReward", "ClaimBtn"); });
}

TEST(FailChain, TooFewCoinsBringTheCoinOfferWhoseGrantReopensTheFailPanel) {
  AfterLoss("gold_take", 10, 500, [] {
    ASSERT_TRUE(Until([] { return TapOn("UIGameFail", "PlayBtn"); }));
    ASSERT_TRUE(TapFilled("UIGoldGiftPop", "GetBtn")) << UIMananger::Instance().GetPeekUIPanel();
    const auto& bought = AchiService::Instance().BuyIndexRecord();
    EXPECT_EQ(std::vector<int>(bought.begin(), bought.end()), std::vector<int>{14}) << "row 0, shop index 14";
    EXPECT_EQ(GameUserService::Instance().Coin(), 500 + 1000);
    ASSERT_TRUE(ClaimReward());
    EXPECT_TRUE(Until([] { return PanelReady("UIGameFail"); })) << "the continue offer, now affordable";
    EXPECT_FALSE(UIMananger::Instance().GetActiveByName("UIGoldGiftPop"));
    EXPECT_NEAR(RecordService::Instance().GoldGift2Prob(), 0.6f, 1e-6);
    // The level goes on for the coins the pack brought.
    ASSERT_TRUE(Until([] { return TapOn("UIGameFail", "PlayBtn"); }));
    EXPECT_EQ(GameUserService::Instance().Coin(), 600);
    EXPECT_EQ(LevelFinishController::Instance().FinishState, 0);
  }, OffersDue);
}

TEST(FailChain, AClosedCoinOfferLeadsToTheRetryPanelNotBackToTheFirst) {
  AfterLoss("gold_close", 10, 500, [] {
    ASSERT_TRUE(Until([] { return TapOn("UIGameFail", "PlayBtn"); }));
    ASSERT_TRUE(Until([] { return TapOn("UIGoldGiftPop", "CloseBtn"); }));
    ASSERT_TRUE(Until([] { return PanelReady("UIGameFail3"); }));
    // The first panel finishes its fade-out and does not come back.
    EXPECT_TRUE(Until([] { return !UIMananger::Instance().GetActiveByName("UIGameFail"); }));
    Until([] { return false; }, 1);
    EXPECT_FALSE(UIMananger::Instance().GetActiveByName("UIGameFail"));
    EXPECT_TRUE(AchiService::Instance().BuyIndexRecord().empty());
    EXPECT_FLOAT_EQ(RecordService::Instance().GoldGift2Prob(), 0.7f) << "a closed offer lowers nothing";
  }, OffersDue);
}

TEST(FailChain, ARetryWithoutEnergyBringsTheEnergyOfferWhoseGrantReturnsToTheRetry) {
  AfterLoss("energy", 10, 5000, [] {
    // Out of energy, the new player's unlimited start used up.
    TimeUtil::FreeEnergyTime = TimeUtil::NowNetTime;
    TimeUtil::IsFreePhy = false;
    GameUserService::Instance().SetEnergy(0, "test");
    // The coin offer is not due: the first panel's decision only clears the way.
    RecordService::Instance().SetGoldGiftTime(TimeUtil::NowTime);
    ASSERT_TRUE(Until([] { return TapOn("UIGameFail", "CloseBtn"); }));
    ASSERT_TRUE(Until([] { return TapOn("UIGameFail3", "StartBtn"); }));
    ASSERT_TRUE(TapFilled("UIEnergyGiftPop", "GetBtn")) << UIMananger::Instance().GetPeekUIPanel();
    EXPECT_EQ(AchiService::Instance().BuyIndexRecord().back(), 17);
    EXPECT_TRUE(Until([] { return TimeUtil::IsFreePhy; }, 3)) << "row 0 brings unlimited energy";
    ASSERT_TRUE(ClaimReward());
    EXPECT_TRUE(Until([] { return PanelReady("UIGameFail3"); })) << "back to the retry, now with energy";
    ASSERT_TRUE(Until([] { return TapOn("UIGameFail3", "StartBtn"); }));
    EXPECT_TRUE(Until([] { return !UIMananger::Instance().GetActiveByName("UIGameFail3"); }));
    EXPECT_FALSE(UIMananger::Instance().GetActiveByName("UIEnergyGiftPop")) << "not twice in a flow";
  }, OffersDue);
}

}  // namespace
}  // namespace brelm
