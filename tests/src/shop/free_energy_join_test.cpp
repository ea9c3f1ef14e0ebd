// The home screen's energy refill panel: its price per missing energy, the refill for coins,
// one energy for a video, and the refusals of both buttons.
#include <string>

#include "src/Script/UIScript/team/RegisterTeamTypes.h"
#include "src/Script/UIScript/team/UIFreeEnergyJoin.h"
#include "src/ui/UITips.h"
#include "tests/src/shop/shop_fixture.h"

namespace brelm::shoptest {
namespace {

// Each case sets energy and coins, opens the panel through OpenPanel, waits out the opening's
// input mask, presses a button and reads the result back from GameUserService. The panel takes its
// price and amount once, at opening, so a case may change the energy in between and still expect
// the first figures. Time is virtual: nothing happens until RunUntil or Advance runs frames. A
// purchase or a watched video ends with UIReward on screen and the panel gone, while a refusal
// shows up as a tip in the shared UITips object, which LastTip reads and ClearTip empties.
class FreeEnergyJoin : public ShopEnv {
 protected:
  void SetUp() override {
    ShopEnv::SetUp();
    RegisterTeamTypes();
    engine::Settings& s = engine::Settings::Get();
    s.Set("ads.standin.ready_delay_seconds", 0.2);
    s.Set("ads.standin.video_seconds", 0);
    s.Set("ads.standin.auto_close", true);
  }
  static void Energy(int n) { GameUserService::Instance().SetEnergy(n, "test"); }
  static int Energy() { return GameUserService::Instance().Energy(); }
  static std::string LastTip() {
    UITips* t = ComUtil::UITipsRef.Get();
    return t ? t->HintContent : "";
  }
  // Emptying the text before a press means that a tip found afterwards was set by that press and
  // not left over from an earlier one.
  static void ClearTip() {
    if (ComUtil::UITipsRef) ComUtil::UITipsRef->HintContent.clear();
  }
  // Waits for PriceReady because the price comes from a table that may arrive after the panel
  // opens. A panel of the wrong type is recorded as a failure and returned as null, so callers
  // must check the pointer before using it.
  UIFreeEnergyJoin* OpenPanel() {
    auto* p = dynamic_cast<UIFreeEnergyJoin*>(Open(UIFreeEnergyJoin::kName));
    EXPECT_NE(p, nullptr);
    if (p) {
      EXPECT_TRUE(RunUntil([p] { return p->PriceReady(); }));
    }
    return p;
  }
  // Init has to finish before CheckVideo can report a video, hence two waits in this order. A
  // failed ASSERT here leaves only this helper, not the test that called it.
  static void StartVideos() {
    AdvertUtil::Instance().Init([] {});
    ASSERT_TRUE(RunUntil([] { return AdvertUtil::Instance().IsInitialized(); }));
    ASSERT_TRUE(RunUntil([] { return AdvertUtil::Instance().CheckVideo(); }, 3));
  }
};

TEST_F(FreeEnergyJoin, TheRefillPricesTheMissingEnergyAndFillsToTheCap) {
  Energy(2);
  SetCoins(1000);
  UIFreeEnergyJoin* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  // Three missing at the table's 100 coins each.
  EXPECT_EQ(p->GetNum, 3);
  EXPECT_EQ(p->UnitPrice, 100);
  EXPECT_EQ(p->GoldNum, 300);
  EXPECT_EQ(p->NumText->text(), "+3");
  EXPECT_EQ(p->PriceText->text(), "300");
  // Energy regained while the panel is open changes neither the price nor the fill.
  Energy(3);
  Advance(0.6);  // past the opening's input mask
  p->BuyBtn->onClick.Invoke();
  // The fill goes up to the cap of 5 and not to 3 + 3 = 6, and the charge is still the opening's
  // 300: 1000 - 300 = 700.
  EXPECT_EQ(Energy(), 5);
  EXPECT_EQ(GameUserService::Instance().Coin(), 700);
  EXPECT_TRUE(RunUntil([] { return Active("UIReward") && !Active(UIFreeEnergyJoin::kName); }));
  ASSERT_EQ(RewardController::Instance().RewardList.size(), 1u);
  EXPECT_EQ(RewardController::Instance().RewardList[0].RewardList.PropsId, 10006);
}

TEST_F(FreeEnergyJoin, ThePriceIsFixedAtOpeningForWhateverEnergyComesBackMeanwhile) {
  // The fraction of a price is cut off before it is multiplied: 299.9 becomes 299, and three
  // missing energy cost 3 * 299 = 897, not the 899 that cutting after the multiplication would
  // give.
  struct Case {
    int energy;      // at opening
    float price;     // the table's coins per energy
    int unit, gold;  // what the panel asks
  } cases[] = {{0, 100, 100, 500}, {1, 100, 100, 400}, {2, 299.9f, 299, 897}, {3, 150, 150, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    SCOPED_TRACE(c.energy);
    ShopController& shop = ShopController::Instance();
    // The table must be in memory before its energy row can be given this case's price; the panel
    // opened below then reads the changed row.
    bool loaded = false;
    shop.GetPropsCnf([&] { loaded = true; });
    ASSERT_TRUE(RunUntil([&] { return loaded; }));
    for (PropsCnf& row : *shop.propsCnfs)
      if (row.ID == UIFreeEnergyJoin::kEnergyId) row.Price = c.price;
    Energy(c.energy);
    SetCoins(2000);
    UIFreeEnergyJoin* p = OpenPanel();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetNum, TimeUtil::MaxPhyNum - c.energy);
    EXPECT_EQ(p->UnitPrice, c.unit);
    EXPECT_EQ(p->GoldNum, c.gold);
    // One energy comes back while the panel is open: the price and the amount stand.
    Energy(c.energy + 1);
    Advance(0.6);
    EXPECT_EQ(p->GoldNum, c.gold);
    p->BuyBtn->onClick.Invoke();
    // With energy 3 at opening and 4 at the press, the player still pays for two at 150 each and
    // ends at the cap.
    EXPECT_EQ(Energy(), TimeUtil::MaxPhyNum);
    EXPECT_EQ(GameUserService::Instance().Coin(), 2000 - c.gold);
    ASSERT_TRUE(RunUntil([] { return !Active(UIFreeEnergyJoin::kName); }));
    UIMananger::Instance().Hide<UIReward>();
    Advance(0.1);
  }
}

TEST_F(FreeEnergyJoin, ShortOfCoinsTheRefillChargesNothingAndLeaves) {
  Energy(0);
  // One coin short of the 500 that five missing energy cost at 100 each.
  SetCoins(499);
  UIFreeEnergyJoin* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->GoldNum, 500);
  Advance(0.6);
  p->BuyBtn->onClick.Invoke();
  Advance(0.1);
  EXPECT_FALSE(Active(UIFreeEnergyJoin::kName));
  EXPECT_EQ(Energy(), 0);
  EXPECT_EQ(GameUserService::Instance().Coin(), 499);
  EXPECT_FALSE(Active("UIReward"));
}

TEST_F(FreeEnergyJoin, AWatchedVideoGivesOneEnergyAndAFailedOneNothing) {
  StartVideos();
  Energy(0);
  UIFreeEnergyJoin* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  Advance(0.6);
  // The count may already be above zero, so the check below looks for a rise of one.
  const int videos = AchiService::Instance().GetEveryTrackNum("user_event_video_heart");
  p->AdBtn->onClick.Invoke();
  ASSERT_TRUE(RunUntil([] { return Active("UIReward") && !Active(UIFreeEnergyJoin::kName); }, 5));
  EXPECT_EQ(Energy(), 1);
  EXPECT_EQ(AchiService::Instance().GetEveryTrackNum("user_event_video_heart"), videos + 1);
  UIMananger::Instance().Hide<UIReward>();

  // No video to be had: a tip, and the energy stays.
  engine::Settings::Get().Set("ads.standin.fill", false);
  AdvertUtil::Instance().SetIsShowAD(false);
  p = OpenPanel();
  ASSERT_NE(p, nullptr);
  Advance(0.6);
  ClearTip();
  p->OnClickAdBtn();
  RunUntil([] { return !LastTip().empty(); }, 2);
  EXPECT_EQ(LastTip(), "看视频失败");
  // The one energy is still that of the first video.
  EXPECT_EQ(Energy(), 1);
}

TEST_F(FreeEnergyJoin, BothButtonsRefuseWhileEnergyCannotRise) {
  struct Case {
    const char* what;
    int energy;
    bool unlimited;
    const char* tip;
  } cases[] = {{"full", 5, false, "体力已满"},
               {"above the cap", 6, false, "体力已满"},
               {"unlimited", 1, true, "无限体力中"}};
  SetCoins(5000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cap is 8 while the energy is set, so that 6 goes in under it, and 5 again before the
    // panel opens, which leaves 6 above the cap.
    TimeUtil::MaxPhyNum = 8;
    Energy(c.energy);
    TimeUtil::MaxPhyNum = 5;
    TimeUtil::IsFreePhy = c.unlimited;
    UIFreeEnergyJoin* p = OpenPanel();
    ASSERT_NE(p, nullptr);
    Advance(0.6);
    for (engine::Button* b : {p->BuyBtn.Get(), p->AdBtn.Get()}) {
      ClearTip();
      b->onClick.Invoke();
      RunUntil([] { return !LastTip().empty(); }, 1);
      EXPECT_EQ(LastTip(), c.tip) << b->gameObject()->name();
    }
    EXPECT_EQ(Energy(), c.energy);
    EXPECT_EQ(GameUserService::Instance().Coin(), 5000);
    EXPECT_TRUE(Active(UIFreeEnergyJoin::kName));
    // A refusal leaves the panel open, so it is hidden by hand before the next case opens it
    // afresh.
    UIMananger::Instance().Hide<UIFreeEnergyJoin>();
    Advance(0.1);
  }
  // The flag is static and the last case set it, so it would otherwise outlive this test.
  TimeUtil::IsFreePhy = false;
}

}  // namespace
}  // namespace brelm::shoptest
