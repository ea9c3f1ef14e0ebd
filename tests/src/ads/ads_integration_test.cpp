// A rewarded video from a caller's tap to its answer, through the facade, the wrapper, the SDK
// stand-in and its on-screen creative, with the wait overlay and the failure tip the shop pages
// put up around it.
#include <string>
#include <vector>

#include "src/app/GameObjectSp.h"
#include "src/ui/UITips.h"
#include "tests/src/ads/ads_fixture.h"

namespace brelm::adstest {
namespace {

// Plays a five-second video that stays open until its close button is pressed, so a test can look
// at the screen between the reward and the close. Callback results are appended to answers, and a
// second answer would show up as a second element.
class VideoFlow : public AdsEnv {
 protected:
  void SetUp() override {
    AdsEnv::SetUp();
    // The settings go in before a test calls StartAds. A test that needs other values sets them
    // itself ahead of that call.
    StartPanels(false);
    Set("ads.standin.video_seconds", 5);
    Set("ads.standin.auto_close", false);
  }

  // What a shop page does: the wait overlay over the screen, the video, and in the answer the
  // overlay taken down and the tip on a failure.
  void WatchLikeTheShop() {
    UIMananger::Instance().ShowByName("UIWait");
    // The overlay must be up before ShowVideo: with no video loaded the answer comes inside that
    // call, and its HideByName has to find the overlay there.
    ASSERT_TRUE(RunUntil([] { return UIMananger::Instance().GetActiveByName("UIWait"); }));
    AdvertUtil& ads = AdvertUtil::Instance();
    ads.Ad_Desc = AdvertUtil::kDescShopCoin;
    ads.ShowVideo([this](bool ok) {
      answers.push_back(ok);
      UIMananger::Instance().HideByName("UIWait");
      if (!ok) ComUtil::Tips(AdvertUtil::kVideoFailTip, 0.8f);
    });
  }

  // Null covers both a creative that does not exist and one that is hidden, so a closed ad reads
  // the same either way.
  static engine::GameObject* Creative() {
    engine::GameObject* o = engine::FindObject("AdFullScreen");
    return o && o->activeInHierarchy() ? o : nullptr;
  }
  static std::string TextOf(const char* path) {
    engine::GameObject* c = Creative();
    auto* t = c ? GameObjectSp::Find<engine::Text>(c, path) : nullptr;
    return t ? t->text() : "<none>";
  }
  static void TapClose() {
    engine::GameObject* c = Creative();
    ASSERT_NE(c, nullptr);
    auto* b = GameObjectSp::Find<engine::Button>(c, "CloseBtn");
    ASSERT_NE(b, nullptr);
    b->Press();
  }
  static std::string TipShown() {
    UITips* tips = ComUtil::UITipsRef.Get();
    if (!tips || !tips->UITipsCom || !tips->UITipsCom->activeInHierarchy() || !tips->TipsText)
      return "";
    return tips->TipsText->text();
  }
  static bool WaitUp() { return UIMananger::Instance().GetActiveByName("UIWait"); }

  std::vector<bool> answers;
};

TEST_F(VideoFlow, AVideoWatchedToTheEndPays) {
  StartAds();
  ASSERT_TRUE(AdvertUtil::Instance().CheckVideo());
  WatchLikeTheShop();
  ASSERT_TRUE(RunUntil([] { return Creative() != nullptr; }, 1));
  EXPECT_EQ(TextOf("Count"), "5");
  EXPECT_EQ(TextOf("Hint"), "观看完整视频即可获得奖励");
  Advance(2);
  EXPECT_EQ(TextOf("Count"), "3") << "the countdown runs on screen";
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(WaitUp()) << "the overlay waits for the answer";
  // 2 s and 3.2 s make 5.2 s, just past the five-second video. The close button is still
  // untouched, so the answer here comes from the countdown and not from closing.
  Advance(3.2);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(TextOf("Hint"), "已获得奖励");
  TapClose();
  Advance(0.5);
  EXPECT_EQ(Creative(), nullptr);
  EXPECT_EQ(answers, std::vector<bool>{true}) << "closing after the reward answers nothing more";
  EXPECT_FALSE(WaitUp());
  EXPECT_EQ(TipShown(), "");
}

TEST_F(VideoFlow, AVideoClosedEarlyAnswersFalseOnceAndTakesTheOverlayDown) {
  StartAds();
  WatchLikeTheShop();
  ASSERT_TRUE(RunUntil([] { return Creative() != nullptr; }, 1));
  Advance(2);
  TapClose();
  Advance(0.5);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(Creative(), nullptr);
  EXPECT_FALSE(WaitUp());
  EXPECT_EQ(TipShown(), "看视频失败");
  // Ten more seconds run well past the point where the video would have ended, so a countdown left
  // running would show as a second answer.
  Advance(10);
  EXPECT_EQ(answers, std::vector<bool>{false}) << "once";
}

TEST_F(VideoFlow, ANetworkThatNeverFillsAnswersFalseAndKeepsRetrying) {
  Set("ads.standin.fill", false);
  Set("ads.standin.ready_delay_seconds", 0.0);
  StartAds();
  EXPECT_FALSE(AdvertUtil::Instance().CheckVideo());
  WatchLikeTheShop();
  EXPECT_EQ(answers, std::vector<bool>{false}) << "before ShowVideo returned";
  Advance(0.5);
  EXPECT_EQ(Creative(), nullptr);
  EXPECT_FALSE(WaitUp());
  EXPECT_EQ(TipShown(), "看视频失败");
  // Loads keep being asked for on the growing schedule: at 0, 2, 6 and 14 s.
  const int before = AdSdk::Get().LoadCount("REWARDED");
  // The load at 0 s is already in before. Fifteen more seconds take in those at 2, 6 and 14 s,
  // which gives 3 new loads, and with the first one makes four failed attempts.
  Advance(15);
  EXPECT_EQ(AdSdk::Get().LoadCount("REWARDED") - before, 3);
  EXPECT_EQ(MaxReward::Instace().retryAttempt, 4);
}

TEST_F(VideoFlow, AVideoThatFailsToDisplayAnswersFalseWithoutACreative) {
  // The load itself succeeds, so CheckVideo is true and the failure appears at display time.
  Set("ads.standin.show_fails", true);
  StartAds();
  ASSERT_TRUE(AdvertUtil::Instance().CheckVideo());
  WatchLikeTheShop();
  EXPECT_TRUE(answers.empty()) << "the failure is the SDK's notice, after the call";
  Advance(0.5);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(Creative(), nullptr);
  EXPECT_FALSE(WaitUp());
}

TEST_F(VideoFlow, TheBannerStripSitsAlongTheBottomWhileShown) {
  Set("ads.standin.density", 3.0);
  StartAds();
  AdvertUtil& ads = AdvertUtil::Instance();
  ASSERT_TRUE(ads.CheckBanner());
  ads.ShowBanner();
  auto strip = [] {
    engine::GameObject* o = engine::FindObject("AdBanner");
    return o && o->activeInHierarchy() ? o : nullptr;
  };
  ASSERT_TRUE(RunUntil([&] { return strip() != nullptr; }, 1));
  engine::RectTransform* rt = strip()->transform();
  // Both anchors lie on the bottom edge and span the full width, so sizeDelta.y is the strip's
  // height itself.
  EXPECT_EQ(rt->anchorMin, (engine::Vec2{0, 0}));
  EXPECT_EQ(rt->anchorMax, (engine::Vec2{1, 0}));
  // 54 units at density 3 on a 1080-pixel screen: 162 design units.
  EXPECT_FLOAT_EQ(rt->sizeDelta.y, 162);
  ads.HideBanner();
  // The strip is gone without advancing the clock, so HideBanner takes effect within the call.
  EXPECT_EQ(strip(), nullptr);
  EXPECT_TRUE(ads.CheckBanner()) << "hiding keeps the loaded banner";
}

}  // namespace
}  // namespace brelm::adstest
