// The ad facade over the SDK stand-in: start-up and consent, video answers, watch-ad buttons,
// the no-ads offer after interstitials, revenue totals and the banner height.
#include <string>
#include <vector>

#include "src/app/GameObjectSp.h"
#include "tests/src/ads/ads_fixture.h"

namespace brelm::adstest {
namespace {

class Facade : public AdsEnv {};

TEST_F(Facade, StartUpHandsTheStoredPrivacyChoiceToTheSdk) {
  for (bool agreed : {false, true}) {
    SCOPED_TRACE(agreed ? "agreed" : "not agreed");
    // Both passes share the one facade, so the run state is cleared before the second Init.
    // Otherwise that pass would start from a facade the first one had brought up.
    AdvertUtil::Instance().ResetRun();
    SetService::Instance().SetPrivacy(agreed);
    int calls = 0;
    AdvertUtil::Instance().Init([&] { ++calls; });
    EXPECT_EQ(calls, 0) << "the callback waits for the SDK";
    ASSERT_TRUE(RunUntil([] { return AdvertUtil::Instance().IsInitialized(); }));
    EXPECT_EQ(calls, 1);
    AdSdk& sdk = AdSdk::Get();
    EXPECT_EQ(sdk.HasUserConsent(), agreed);
    EXPECT_FALSE(sdk.IsAgeRestrictedUser());
    EXPECT_FALSE(sdk.IsDoNotSell());
    EXPECT_TRUE(sdk.IsMuted());
  }
}

TEST_F(Facade, ConsentGivenAfterStartUpCountsFromTheNextShow) {
  SetService::Instance().SetPrivacy(false);
  StartAds();
  EXPECT_FALSE(AdSdk::Get().HasUserConsent());
  SetService::Instance().SetPrivacy(true);
  // The SDK is already up with consent refused, and Init is not called again. The show itself has
  // to hand over the stored choice.
  AdvertUtil::Instance().ShowInters();
  EXPECT_TRUE(AdSdk::Get().HasUserConsent());
}

TEST_F(Facade, BeforeTheSdkIsUpNothingIsReady) {
  AdvertUtil& ads = AdvertUtil::Instance();
  EXPECT_FALSE(ads.CheckVideo());
  EXPECT_FALSE(ads.CheckInters());
  EXPECT_FALSE(ads.CheckBanner());
  // A third value besides 0 and 1, so an answer that did not come is told apart from a refusal.
  int answer = -1;
  ads.ShowVideo([&](bool ok) { answer = ok; });
  EXPECT_EQ(answer, 0);
  ads.ShowInters();
  EXPECT_EQ(ads.intersNum, 1) << "the close action ran at once";
  ads.ShowBanner();
  ads.HideBanner();
}

// With no video loaded, the answer comes before ShowVideo returns.
TEST_F(Facade, NoVideoReadyAnswersAtOnceByDeveloperMode) {
  struct Case {
    bool dev, isShowAd, want;
    int wantDevRecords;
  };
  // The developer reward needs both switches. With DEV_TEST on and isShowAd off the answer is
  // false as in a normal run, and the record hook runs only in the row that pays.
  const Case cases[] = {
      {false, true, false, 0},
      {false, false, false, 0},
      {true, true, true, 1},
      {true, false, false, 0},
  };
  Set("ads.standin.fill", false);
  StartAds();
  AdvertUtil& ads = AdvertUtil::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("dev ") + (c.dev ? "on" : "off") + ", isShowAd " +
                 (c.isShowAd ? "on" : "off"));
    GlobalUtil::DEV_TEST = c.dev;
    ads.SetIsShowAD(c.isShowAd);
    int records = 0, before = 0;
    ads.AddVideoDataHook = [&] { ++records; };
    ads.VideoBeforeHook = [&] { ++before; };
    std::vector<bool> answers;
    ads.ShowVideo([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{c.want});
    EXPECT_EQ(records, c.wantDevRecords);
    EXPECT_EQ(before, 1) << "the click is counted either way";
    Advance(1);
    EXPECT_EQ(answers.size(), 1u);
  }
}

TEST_F(Facade, ARealVideosRewardIsNotCountedAsADeveloperVideo) {
  Set("ads.standin.video_seconds", 1);
  Set("ads.standin.auto_close", true);
  StartAds();
  AdvertUtil& ads = AdvertUtil::Instance();
  // Developer mode is on, yet a loaded video is shown as usual and the reward comes from the SDK.
  // The record hook belongs to the path taken when no video is ready.
  GlobalUtil::DEV_TEST = true;
  int records = 0;
  ads.AddVideoDataHook = [&] { ++records; };
  ASSERT_TRUE(ads.CheckVideo());
  std::vector<bool> answers;
  ads.ShowVideo([&](bool ok) { answers.push_back(ok); });
  Advance(3);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(records, 0);
}

// A watch-ad button: a button on an image, with a child label.
engine::GameObject* WatchButton(engine::GameObject* parent, const char* name) {
  engine::GameObject* b = engine::GameObject::Create(name, parent);
  b->AddComponent<engine::Image>();
  b->AddComponent<engine::Button>();
  engine::GameObject::Create("Label", b)->AddComponent<engine::Text>();
  return b;
}
bool Enabled(engine::GameObject* b) {
  return b->GetComponent<engine::Button>()->IsInteractable();
}

TEST_F(Facade, WatchAdButtonsFollowVideoAvailability) {
  engine::GameObject* btn = WatchButton(canvas_, "VideoBtn");
  AdvertUtil& ads = AdvertUtil::Instance();
  // The editor has no network behind the buttons: the developer switch alone decides.
  ads.SetIsShowAD(false);
  ads.IsShowAD(btn);
  EXPECT_FALSE(Enabled(btn));
  ads.SetIsShowAD(true);
  ads.IsShowAD(btn);
  EXPECT_TRUE(Enabled(btn));

  // On a device the button follows the loaded video, so with isShowAd still on it goes grey until
  // a load is reported.
  engine::App::SetMode(engine::PlatformMode::Device);
  Set("ads.standin.ready_delay_seconds", 1.0);
  Set("ads.standin.video_seconds", 1);
  Set("ads.standin.auto_close", true);
  ads.AddRefreshBtn(btn);
  ads.AddRefreshBtn(btn);
  EXPECT_EQ(ads.RefreshBtnObj.size(), 1u) << "registered once";
  ads.IsShowAD(btn);
  EXPECT_FALSE(Enabled(btn)) << "no video yet";
  StartAds();
  EXPECT_TRUE(Enabled(btn)) << "the load report re-evaluated the registered button";
  ads.ShowVideo(nullptr);
  // The video closes itself after about 1 s and the next load takes another second. 1.5 s falls in
  // the gap between them, and the further second below brings the clock to 2.5 s, after the load.
  Advance(1.5);
  EXPECT_FALSE(Enabled(btn)) << "the close report greys it until the next load";
  Advance(1);
  EXPECT_TRUE(Enabled(btn));
}

TEST_F(Facade, RefreshDropsDestroyedAndDetachedButtons) {
  engine::App::SetMode(engine::PlatformMode::Device);
  AdvertUtil& ads = AdvertUtil::Instance();
  engine::GameObject* kept = WatchButton(canvas_, "Kept");
  engine::GameObject* gone = WatchButton(canvas_, "Gone");
  engine::GameObject* loose = WatchButton(canvas_, "Loose");
  // The button that stays is registered between the two that go, so the pass has to remove entries
  // on both sides of it without skipping one.
  for (auto* b : {gone, kept, loose}) ads.AddRefreshBtn(b);
  engine::DestroyImmediate(gone);
  // This button is still alive but has no parent, which is enough to drop it from the list.
  loose->SetParent(nullptr);
  engine::ScopedLogCapture log;
  ads.ExeRefreshBtn();
  ASSERT_EQ(ads.RefreshBtnObj.size(), 1u);
  EXPECT_EQ(ads.RefreshBtnObj[0].Get(), kept);
  EXPECT_EQ(log.Count("ExeRefreshBtn 移除"), 2u);
  EXPECT_EQ(log.Count("ExeRefreshBtn 判断显示"), 1u);
  // The ads were not started, so no video is ready and the one remaining button is evaluated as
  // False.
  EXPECT_EQ(log.Count("是否可以显示广告:False"), 1u);
}

// Interstitials shown with none ready count through the close action as closed ones do.
TEST_F(Facade, TheThirdInterstitialOfARunOpensTheNoAdsOfferOnce) {
  StartPanels(true);
  Set("ads.standin.inters_seconds", 1);
  Set("ads.standin.auto_close", true);
  StartAds();
  AdvertUtil& ads = AdvertUtil::Instance();
  std::vector<int> offersAfter;
  // Six rounds go past the next multiple of three. The offer opens at the third close, and the
  // sixth must not open it again.
  for (int i = 1; i <= 6; ++i) {
    ads.Ad_Desc = AdvertUtil::kDescInters;
    ASSERT_TRUE(RunUntil([&] { return ads.CheckInters(); }));
    ads.ShowInters();
    // intersNum goes up when the ad closes, about a second after the show, and the half second
    // below lets the offer panel open before its entries are counted.
    ASSERT_TRUE(RunUntil([&] { return ads.intersNum == i; }));
    Advance(0.5);
    offersAfter.push_back(NoAdsGiftPanel::enters);
  }
  EXPECT_EQ(offersAfter, (std::vector<int>{0, 0, 1, 1, 1, 1}));
  ASSERT_EQ(NoAdsGiftPanel::lastParam.size(), 1u);
  EXPECT_EQ(std::any_cast<int>(NoAdsGiftPanel::lastParam[0]), 1);
  EXPECT_TRUE(ads.IsShowNoAd);
}

TEST_F(Facade, WithoutTheNoAdsPanelTheThirdInterstitialLogsAndGoesOn) {
  StartPanels(false);
  AdvertUtil& ads = AdvertUtil::Instance();
  engine::ScopedLogCapture log;
  for (int i = 0; i < 4; ++i) ads.ShowInters();  // none ready: each closes at once
  EXPECT_EQ(ads.intersNum, 4);
  // The flag is set although the panel could not open, so the fourth close does not try again and
  // the warning is logged once.
  EXPECT_TRUE(ads.IsShowNoAd);
  EXPECT_EQ(log.Count("UINoAdsGift is not registered", engine::LogLevel::Warning), 1u);
  Advance(0.5);
  EXPECT_EQ(UIMananger::Instance().GetPeekUIPanel(), "");
}

class Revenue : public AdsEnv {
 protected:
  void SetUp() override {
    AdsEnv::SetUp();
    engine::App::SetMode(engine::PlatformMode::Device);
  }
  // The network name travels in InstanceName and the format in AdNetwork. The event takes
  // ad_source from the first and ad_format from the second, as the checks below show, so the two
  // must not be swapped.
  static AdImpression Paid(double revenue, const char* format) {
    AdImpression i;
    i.Revenue = revenue;
    i.AdNetwork = format;
    i.InstanceName = "NetA";
    i.AdUnit = "unit-a";
    return i;
  }
};

TEST_F(Revenue, SmallImpressionsAddUpToOneTotalEvent) {
  AdvertUtil& ads = AdvertUtil::Instance();
  AchiService& achi = AchiService::Instance();
  // The running sum goes 0.004, 0.008, 0.012. The third step passes 0.01, so one total of 0.012
  // goes out and SendIncome starts again from 0, while AllSendIncome keeps the full amount.
  for (int i = 0; i < 3; ++i) ads.Income(Paid(0.004, "REWARDED"));
  auto each = Events("ad_impression_revenue");
  auto totals = Events("total_ads_revenue_001");
  ASSERT_EQ(each.size(), 3u);
  ASSERT_EQ(totals.size(), 1u);
  const engine::Json& p = each[0]["params"];
  EXPECT_DOUBLE_EQ(p["value"].get<double>(), 0.004);
  EXPECT_EQ(p["currency"], "USD");
  EXPECT_EQ(p["ad_source"], "NetA");
  EXPECT_EQ(p["ad_format"], "REWARDED");
  EXPECT_EQ(p["ad_unit_name"], "unit-a");
  std::vector<std::string> order;
  // The expected order is not alphabetical, so the params have to keep the order in which they
  // were inserted.
  for (auto it = p.begin(); it != p.end(); ++it) order.push_back(it.key());
  EXPECT_EQ(order, (std::vector<std::string>{"value", "currency", "ad_source", "ad_format",
                                             "ad_unit_name"}));
  EXPECT_NEAR(totals[0]["params"]["value"].get<double>(), 0.012, 1e-12);
  EXPECT_EQ(totals[0]["params"]["currency"], "USD");
  EXPECT_DOUBLE_EQ(achi.SendIncome(), 0);
  EXPECT_NEAR(achi.AllSendIncome(), 0.012, 1e-12);
}

TEST_F(Revenue, ZeroRevenueSendsNoImpressionButStillPushesTheRecord) {
  engine::ScopedLogCapture log;
  AdvertUtil::Instance().Income(Paid(0, "BANNER"));
  EXPECT_TRUE(Events("ad_impression_revenue").empty());
  EXPECT_TRUE(Events("total_ads_revenue_001").empty());
  // The data service is not connected in these tests, so the push logs its refusal.
  EXPECT_EQ(log.Count("服务器未链接成功"), 1u);
  EXPECT_DOUBLE_EQ(AchiService::Instance().AllSendIncome(), 0);
}

TEST_F(Revenue, TheTotalStepIsTheSinglePrecisionCent) {
  // 0.01 as a float is a little below 0.01: a double sum of exactly 0.01 passes it.
  AdvertUtil::Instance().Income(Paid(0.006, "INTER"));
  AdvertUtil::Instance().Income(Paid(0.004, "INTER"));
  EXPECT_EQ(Events("total_ads_revenue_001").size(), 1u);
  EXPECT_DOUBLE_EQ(AchiService::Instance().SendIncome(), 0);
}

TEST_F(Revenue, PaidAdsOfEveryUnitReachTheTotals) {
  Set("ads.standin.revenue", 0.004);
  Set("ads.standin.video_seconds", 1);
  Set("ads.standin.inters_seconds", 1);
  Set("ads.standin.auto_close", true);
  StartAds();
  AdvertUtil& ads = AdvertUtil::Instance();
  ads.ShowVideo(nullptr);
  // Two seconds outlast the one-second ad, so it has closed itself before the next format is
  // shown. That fixes the order of the events checked below.
  Advance(2);
  ads.ShowInters();
  Advance(2);
  ads.ShowBanner();
  Advance(1);
  auto each = Events("ad_impression_revenue");
  ASSERT_EQ(each.size(), 3u);
  EXPECT_EQ(each[0]["params"]["ad_format"], "REWARDED");
  EXPECT_EQ(each[1]["params"]["ad_format"], "INTER");
  EXPECT_EQ(each[2]["params"]["ad_format"], "BANNER");
  EXPECT_EQ(Events("total_ads_revenue_001").size(), 1u);
}

TEST_F(Facade, BannerHeightIsTheAdaptiveHeightInPixelsPlusTwenty) {
  struct Case {
    int pixelWidth;
    double density;
    float want;
  };
  // 1080 px at density 3 is 360 units wide: 54 units of banner. 720 px at 2 likewise.
  // A tablet-wide 1600 px at density 1 is capped at 90 units.
  const Case cases[] = {{1080, 3, 54 * 3 + 20}, {720, 2, 54 * 2 + 20}, {1600, 1, 90 + 20}};
  StartAds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixelWidth);
    // Width and density change after start-up, so GetBannerHeight has to work from the current
    // values and not from ones kept since StartAds. The three rows give 182, 128 and 110 pixels.
    engine::UiScreen::Set(1920, 0, c.pixelWidth, c.pixelWidth * 16 / 9);
    Set("ads.standin.density", c.density);
    engine::ScopedLogCapture log;
    EXPECT_FLOAT_EQ(AdvertUtil::Instance().GetBannerHeight(), c.want);
    EXPECT_EQ(log.Count("====bannerheight===="), 1u);
  }
}

// The SDK key and the unit ids are settings of the build: nothing of them reaches the log, in
// a run through every path that logs (loads that fail and succeed, shows, revenue, the banner,
// the test tool).
TEST_F(Facade, TheKeyAndUnitIdsNeverReachTheLog) {
  // The capture opens before start-up so that the lines logged while the SDK comes up and the
  // first loads fail are searched too.
  engine::ScopedLogCapture log;
  engine::App::SetMode(engine::PlatformMode::Device);
  Set("ads.standin.fill", false);
  Set("ads.standin.banner_fill", false);
  Set("ads.standin.video_seconds", 1);
  Set("ads.standin.inters_seconds", 1);
  Set("ads.standin.auto_close", true);
  StartAds();
  Advance(3);
  Set("ads.standin.fill", true);
  Set("ads.standin.banner_fill", true);
  // The retry gaps have grown with the failures, so a long wait is needed before the next loads
  // are asked for and succeed.
  Advance(40);
  AdvertUtil& ads = AdvertUtil::Instance();
  ASSERT_TRUE(ads.CheckVideo());
  ads.ShowVideo(nullptr);
  Advance(2);
  ads.ShowInters();
  Advance(2);
  Set("ads.standin.show_fails", true);
  // A fresh video has to be loaded first, because without one ShowVideo answers at once and the
  // display failure is not reached.
  ASSERT_TRUE(RunUntil([&] { return ads.CheckVideo(); }));
  ads.ShowVideo(nullptr);
  Advance(1);
  ads.ShowBanner();
  ads.GetBannerHeight();
  ads.TestAd();
  Advance(31);
  // The run did log the wrappers' lines, failures included.
  ASSERT_GT(log.Count("视频广告加载失败"), 0u);
  ASSERT_GT(log.Count("视频广告显示失败"), 0u);
  ASSERT_GT(log.Count("视频广告收入"), 0u);
  const engine::Settings& s = engine::Settings::Get();
  for (const char* key :
       {"ads.sdk_key", "ads.rewarded_unit", "ads.interstitial_unit", "ads.banner_unit"}) {
    const std::string value = s.GetString(key);
    // An empty value would be found at position 0 of each line, so a missing setting is reported
    // here by its key.
    ASSERT_FALSE(value.empty()) << key;
    for (const auto& line : log.Lines())
      EXPECT_EQ(line.text.find(value), std::string::npos) << key << " in: " << line.text;
  }
}

}  // namespace
}  // namespace brelm::adstest
