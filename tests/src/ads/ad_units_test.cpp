// The three unit wrappers over the SDK stand-in: load retries, what a shown ad answers, the
// banner's placement and load flag, and the revenue record.
#include <cmath>
#include <string>
#include <vector>

#include "tests/src/ads/ads_fixture.h"

namespace brelm::adstest {
namespace {

using engine::Time;

const std::string kUnit = "unit-under-test";

class AdUnits : public AdsEnv {
 protected:
  void SetUp() override {
    AdsEnv::SetUp();
    AdSdk::Get().InitializeSdk();
    ASSERT_TRUE(RunUntil([] { return AdSdk::Get().IsInitialized(); }));
  }

  // Times at which the SDK was asked for a load of `format`, over `seconds` of virtual time.
  // `seen` is the count already accounted for (-1: whatever it is now).
  std::vector<double> LoadTimes(const std::string& format, double seconds, int seen = -1,
                                const std::function<void(int)>& onLoad = {}) {
    std::vector<double> at;
    if (seen < 0) seen = AdSdk::Get().LoadCount(format);
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      Advance(1.0 / 60);
      const int now = AdSdk::Get().LoadCount(format);
      while (seen < now) {
        at.push_back(Time::time());
        ++seen;
        if (onLoad) onLoad(seen);
      }
    }
    return at;
  }
};

// Rewarded and interstitial wrappers share the retry rule; one table drives both.
struct RetryCase {
  const char* format;
  std::function<void()> init;
};

TEST_F(AdUnits, SevenLoadFailuresWaitTwoToSixtyFourSeconds) {
  Set("ads.standin.fill", false);
  Set("ads.standin.ready_delay_seconds", 0.0);
  std::vector<RetryCase> cases = {
      {"REWARDED", [] { MaxReward::Instace().Init(kUnit); }},
      {"INTER", [] { MaxInters::Instace().Init(kUnit); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.format);
    const int before = AdSdk::Get().LoadCount(c.format);
    const double start = Time::time();
    c.init();
    ASSERT_EQ(AdSdk::Get().LoadCount(c.format), before + 1) << "the first load starts at Init";
    std::vector<double> at = LoadTimes(c.format, 2 + 4 + 8 + 16 + 32 + 64 + 64 + 5, before + 1);
    // Each failure answers a frame after its load; the next load follows after the delay.
    ASSERT_EQ(at.size(), 7u);
    const double want[] = {2, 4, 8, 16, 32, 64, 64};
    double prev = start;
    for (int i = 0; i < 7; ++i) {
      EXPECT_NEAR(at[i] - prev, want[i], 0.1) << "gap after failure " << i + 1;
      prev = at[i];
    }
  }
}

TEST_F(AdUnits, ASuccessInBetweenStartsTheDelaysAgain) {
  Set("ads.standin.fill", false);
  Set("ads.standin.ready_delay_seconds", 0.0);
  Set("ads.standin.video_seconds", 0);
  Set("ads.standin.auto_close", true);
  MaxReward& r = MaxReward::Instace();
  r.Init(kUnit);
  // Three failures (gaps 2, 4), then the network fills.
  LoadTimes("REWARDED", 2 + 4 + 0.5);
  EXPECT_EQ(r.retryAttempt, 3);
  Set("ads.standin.fill", true);
  ASSERT_TRUE(RunUntil([&] { return r.CheckState(); }, 9));
  EXPECT_EQ(r.retryAttempt, 0);
  // The shown video closes and the next load fails: the wait is 2 s again, not 16.
  Set("ads.standin.fill", false);
  r.Show(nullptr, nullptr);
  std::vector<double> at = LoadTimes("REWARDED", 5);
  ASSERT_EQ(at.size(), 2u) << "the load after the close and one retry";
  EXPECT_NEAR(at[1] - at[0], 2, 0.1);
  EXPECT_EQ(r.retryAttempt, 2);
}

// What one shown rewarded video answers, by how the network behaves.
TEST_F(AdUnits, RewardedVideoAnswersOnceByOutcome) {
  struct Case {
    const char* name;
    bool reward, showFails;
    bool want;
    int wantClose;
  };
  const Case cases[] = {
      {"reward then close", true, false, true, 1},
      {"closed without reward", false, false, false, 1},
      {"fails to display", true, true, false, 0},
  };
  Set("ads.standin.video_seconds", 2);
  Set("ads.standin.auto_close", true);
  MaxReward& r = MaxReward::Instace();
  std::vector<bool> states;
  r.SetChanageCall([&](bool s) { states.push_back(s); });
  r.Init(kUnit);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set("ads.standin.reward", c.reward);
    Set("ads.standin.show_fails", c.showFails);
    ASSERT_TRUE(RunUntil([&] { return r.CheckState(); }));
    states.clear();
    const int loadsBefore = AdSdk::Get().LoadCount("REWARDED");
    std::vector<std::string> calls;
    r.Show([&](bool ok) { calls.push_back(ok ? "result:true" : "result:false"); },
           [&] { calls.push_back("close"); });
    EXPECT_TRUE(calls.empty()) << "answered inside Show";
    Advance(4);
    std::vector<std::string> want;
    if (c.want)
      want = {"result:true", "close"};
    else if (c.wantClose)
      want = {"close", "result:false"};
    else
      want = {"result:false"};
    EXPECT_EQ(calls, want);
    // Unavailable once the video is gone, available again when the new load filled.
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
    EXPECT_GT(AdSdk::Get().LoadCount("REWARDED"), loadsBefore) << "a new load started";
    EXPECT_FALSE(r.callBack);
    if (c.wantClose) EXPECT_FALSE(r.hidelCallBack);
  }
}

TEST_F(AdUnits, ShowWithNothingReadyAnswersBeforeReturning) {
  Set("ads.standin.fill", false);
  MaxReward& r = MaxReward::Instace();
  MaxInters& i = MaxInters::Instace();
  // Before Init (no unit id) and after a failed load alike.
  for (bool inited : {false, true}) {
    SCOPED_TRACE(inited ? "after Init" : "before Init");
    if (inited) {
      r.Init(kUnit);
      i.Init(kUnit);
      Advance(1);
    }
    int video = -1, inters = 0;
    r.Show([&](bool ok) { video = ok; }, [] { ADD_FAILURE() << "close without a show"; });
    i.Show([&] { ++inters; });
    EXPECT_EQ(video, 0);
    EXPECT_EQ(inters, 1);
    EXPECT_FALSE(r.callBack);
    EXPECT_FALSE(i.callBack);
    EXPECT_FALSE(AdSdk::Get().IsShowing());
  }
}

TEST_F(AdUnits, InterstitialCloseActionRunsOnceWhetherItClosesOrFailsToDisplay) {
  Set("ads.standin.inters_seconds", 1);
  Set("ads.standin.auto_close", true);
  MaxInters& i = MaxInters::Instace();
  i.Init(kUnit);
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "display fails" : "closes");
    Set("ads.standin.show_fails", fails);
    ASSERT_TRUE(RunUntil([&] { return i.CheckState(); }));
    int closes = 0;
    i.Show([&] { ++closes; });
    EXPECT_EQ(closes, 0);
    Advance(3);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(i.callBack);
    EXPECT_TRUE(RunUntil([&] { return i.CheckState(); })) << "loads again";
  }
}

TEST_F(AdUnits, BannerSitsAtTheBottomCentreAndTracksItsLastLoad) {
  Set("ads.standin.banner_refresh_seconds", 10);
  MaxBanner& b = MaxBanner::Instace();
  EXPECT_FALSE(b.CheckState());
  b.Show();  // no id yet: nothing to show
  EXPECT_FALSE(AdSdk::Get().BannerCreated(kUnit));
  b.Init(kUnit, BannerPosition::TopLeft);
  EXPECT_EQ(AdSdk::Get().BannerPositionOf(kUnit), BannerPosition::BottomCenter);
  EXPECT_EQ(AdSdk::Get().BannerBackground(kUnit), (engine::Color{0, 0, 0, 0}));
  EXPECT_FALSE(b.CheckState()) << "false before the first answer";
  Advance(1);
  EXPECT_TRUE(b.CheckState());
  Set("ads.standin.banner_fill", false);
  Advance(10);
  EXPECT_FALSE(b.CheckState());
  b.Show();
  b.Hide();
  EXPECT_FALSE(b.CheckState()) << "showing and hiding keep the flag";
  Set("ads.standin.banner_fill", true);
  Advance(10);
  EXPECT_TRUE(b.CheckState());
}

TEST_F(AdUnits, PaidNoticesBecomeRecordsForWhicheverCallbackIsSet) {
  Set("ads.standin.revenue", 0.0125);
  Set("ads.standin.network", "NetA");
  Set("ads.standin.video_seconds", 0);
  Set("ads.standin.auto_close", true);
  std::vector<AdImpression> got;
  MaxReward& r = MaxReward::Instace();
  MaxBanner& b = MaxBanner::Instace();
  r.Init(kUnit);
  ASSERT_TRUE(RunUntil([&] { return r.CheckState(); }));
  r.Show(nullptr, nullptr);  // no revenue callback: the record is dropped
  Advance(1);
  ASSERT_TRUE(RunUntil([&] { return r.CheckState(); }));
  r.SetReveneCall([&](const AdImpression& i) { got.push_back(i); });
  r.Show(nullptr, nullptr);
  Advance(1);
  b.SetReveneCall([&](const AdImpression& i) { got.push_back(i); });
  Set("ads.standin.banner_refresh_seconds", 100);
  b.Init("banner-unit", BannerPosition::BottomCenter);
  b.Show();
  Advance(1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].AdNetwork, "REWARDED");
  EXPECT_EQ(got[0].AdUnit, kUnit);
  EXPECT_EQ(got[0].InstanceName, "NetA");
  EXPECT_EQ(got[0].Country, "us");
  EXPECT_DOUBLE_EQ(got[0].Revenue, 0.0125);
  EXPECT_EQ(got[1].AdNetwork, "BANNER");
  EXPECT_EQ(got[1].AdUnit, "banner-unit");
  // Unfilled fields stay empty, and the JSON keys are the field names.
  EXPECT_TRUE(got[0].AuctionId.empty());
  const engine::json::Json j = engine::json::ToJsonValue(got[0]);
  EXPECT_EQ(j["AdNetwork"], "REWARDED");
  EXPECT_DOUBLE_EQ(j["Revenue"].get<double>(), 0.0125);
  std::optional<AdImpression> back = engine::json::FromJson<AdImpression>(j.dump());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->InstanceName, "NetA");
  EXPECT_DOUBLE_EQ(back->Revenue, 0.0125);
}

}  // namespace
}  // namespace brelm::adstest
