// The in-house mediation bridge against its recording stand-in: the router's table, the editor
// and unbound answers, the order of AppLovin's ids, and the receiver's message parsing.
#include <gtest/gtest.h>

#include "engine/platform/platform.h"
#include "src/shop/mediation/AdEvent.h"
#include "src/shop/mediation/MediationStandIn.h"
#include "src/shop/mediation/MediationUtil.h"
#include "tests/src/common/game_fixture.h"

namespace brelm::mediation {
namespace {

using engine::JavaValue;

// The clients, the router and the receiver tested here are singletons or static state that
// outlives a single test, so the fixture resets each of them before it installs the recording Java
// side. side_ keeps the calls that reach Java and supplies their answers.
class MediationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gametest::ResetLoopAndWorld();
    // Device mode sends calls across the bridge. In Editor mode the clients answer by themselves
    // and side_ would record nothing.
    engine::App::SetMode(engine::PlatformMode::Device);
    AdEvent::ResetForTests();
    iron::IronSource::Instance().ResetForTests();
    applovin::ApplovinClient::Instance().ResetForTests();
    admob::AdmobClient::ResetForTests();
    MediationUtil::Instance().ResetForTests();
    side_ = MediationStandIn::Install();
  }
  void TearDown() override {
    engine::JavaBridge::SetSide(nullptr);
    // The handlers set in the tests capture locals by reference, so they must not outlive the test
    // body.
    AdEvent::ResetForTests();
    engine::App::SetMode(engine::PlatformMode::Editor);
    engine::World::Get().Reset();
    engine::Loop::Get().Reset();
  }
  // Time is given in frames of 1/60 second, so Frames(2) advances the loop by about 0.033 seconds.
  static void Frames(int n) { engine::Loop::Get().Advance(n / 60.0); }
  std::shared_ptr<MediationStandIn> side_;
};

TEST_F(MediationTest, RouterWithNoNetworkAnswersNothing) {
  MediationUtil& m = MediationUtil::Instance();
  EXPECT_FALSE(m.CheckVideo());
  EXPECT_FALSE(m.CheckInters());
  EXPECT_EQ(m.BannerHeight(), 0);
  // The name falls back to appLovin though no network was started, so it does not prove that one
  // is running.
  EXPECT_EQ(m.AdPlatform(), "appLovin");
  m.ShowVideo("home");
  m.LoadInters();
  EXPECT_TRUE(side_->Calls().empty());
}

TEST_F(MediationTest, IronSourceTakesPrecedenceAndNeverLogsItsToken) {
  // The capture has to be open before Init runs, or lines logged inside Init would escape the
  // count.
  gametest::LogLines log;
  iron::IronSource& is = iron::IronSource::Instance();
  is.Init("secret-token-123", true, true, false, false, false, true);
  EXPECT_EQ(log.Count("secret-token-123"), 0);
  const std::string cfg = "com.qeld.sdk.mediation.util.AdConfig#1";
  // The order counts. Setters are sent for false flags too: three of the six flags passed above
  // are false, yet five flag setters follow the token.
  EXPECT_EQ(side_->Methods(cfg), (std::vector<std::string>{"setToken", "setInitRewarded", "setInitInters",
                                                            "setInitBanner", "setInitNative", "setBannerShow"}));
  EXPECT_EQ(side_->Methods(iron::IronSource::kJavaClass), std::vector<std::string>{"Init"});

  admob::AdmobClient::Init = true;  // Admob started too: IronSource still wins
  MediationUtil& m = MediationUtil::Instance();
  EXPECT_EQ(m.AdPlatform(), "ironSource");
  // The router answers 150 while the client itself answers 100, so a caller can't swap one for the
  // other.
  EXPECT_EQ(m.BannerHeight(), 150);
  EXPECT_EQ(is.BannerHegith(), 100);
  side_->ClearCalls();
  // Each router call must become exactly one bridge call on the IronSource class. The Java names
  // follow no single pattern (SetGdrp becomes Consent, CheckVideo becomes isPlayVideo, CheckBanner
  // keeps its capital), so the table spells them out.
  struct Row {
    std::function<void()> call;
    const char* method;
  } rows[] = {
      {[&] { m.TestAd(); }, "TestSuite"},          {[&] { m.SetGdrp(true); }, "Consent"},
      {[&] { m.CheckVideo(); }, "isPlayVideo"},    {[&] { m.LoadVideo(); }, "loadVideo"},
      {[&] { m.ShowVideo("p"); }, "showVideo"},    {[&] { m.IsRewardedVideoCapped("p"); }, "isRewardedVideoCapped"},
      {[&] { m.CheckInters(); }, "isIntersReady"}, {[&] { m.LoadInters(); }, "loadInters"},
      {[&] { m.ShowInters("p"); }, "showInters"},  {[&] { m.IsIntersCapped("p"); }, "isIntersCapped"},
      {[&] { m.CheckBanner(); }, "CheckBanner"},   {[&] { m.LoadBanner("p"); }, "loadBanner"},
      {[&] { m.ShowBanner("p"); }, "showBanner"},  {[&] { m.HideBanner(); }, "hideBanner"},
      {[&] { m.DestoryBanner(); }, "destroyBanner"}, {[&] { m.IsBannerCapped("p"); }, "isBannerCapped"},
  };
  for (const Row& r : rows) {
    side_->ClearCalls();
    r.call();
    // A fatal check, because the next two lines index the first call.
    ASSERT_EQ(side_->Calls().size(), 1u) << r.method;
    EXPECT_EQ(side_->Calls()[0].method, r.method);
    EXPECT_EQ(side_->Calls()[0].target, iron::IronSource::kJavaClass);
  }
  // The banner is shown without its placement.
  side_->ClearCalls();
  m.ShowBanner("home");
  EXPECT_TRUE(side_->Calls()[0].args.empty());
}

TEST_F(MediationTest, AdmobRoutesItsSubsetAndTheRestAnswersNothing) {
  engine::GameObject* scene = engine::GameObject::Create("Ads");
  auto* client = scene->AddComponent<admob::AdmobClient>();
  // Both fields are filled in before the frame that starts the component. A value set later would
  // come after the start had run.
  client->InitVideo = true;
  client->RewardedId = "rw";
  Frames(1);  // the component starts
  ASSERT_TRUE(admob::AdmobClient::Init);
  MediationUtil& m = MediationUtil::Instance();
  EXPECT_EQ(m.AdPlatform(), "admob");
  // Drops whatever the start itself sent, so the list below holds just the routed calls.
  side_->ClearCalls();
  EXPECT_TRUE(m.CheckVideo());
  m.ShowVideo("p");
  m.TestAd();
  EXPECT_EQ(side_->Methods(admob::AdmobClient::kJavaClass),
            (std::vector<std::string>{"CheckReward", "ShowReward", "TestAd"}));
  side_->ClearCalls();
  // With Admob as the running network, banner, capping and consent requests stop in the router:
  // queries answer false or 0, and no call reaches Java.
  EXPECT_FALSE(m.CheckBanner());
  EXPECT_FALSE(m.IsIntersCapped("p"));
  EXPECT_EQ(m.BannerHeight(), 0);
  m.SetGdrp(true);
  m.LoadBanner("p");
  EXPECT_TRUE(side_->Calls().empty());
}

TEST_F(MediationTest, ApplovinAddsOnlyTheIdsItHasInItsOrder) {
  // The empty string stands where the banner id goes, so neither a banner flag nor a banner id is
  // sent. Interstitials come before rewarded in the calls, although the video id is passed first.
  applovin::ApplovinClient::Instance().Init(true, AdConfig::Env::PRODUCTION, false, "video", "inters", "", "native");
  EXPECT_EQ(side_->Methods("com.qeld.sdk.mediation.util.AdConfig#1"),
            (std::vector<std::string>{"setEnv", "setInitInters", "addIntersId", "setInitRewarded", "addRewardedId",
                                      "setInitNative", "addNativeId"}));
  EXPECT_EQ(side_->Methods(applovin::ApplovinClient::kJavaClass),
            (std::vector<std::string>{"setUserConsent", "setCreativeDebuggerEnabled", "Init"}));
  const auto& calls = side_->Calls();
  auto native = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.method == "addNativeId"; });
  // Must be fatal, since the iterator is dereferenced next.
  ASSERT_NE(native, calls.end());
  EXPECT_EQ(std::get<std::string>(native->args[0]), "native");
}

TEST_F(MediationTest, EditorAndUnboundAnswers) {
  applovin::ApplovinClient& al = applovin::ApplovinClient::Instance();
  // JavaValue holds either a bool or an int, which lets one table cover both kinds of answer.
  // CheckBanner and the height answer the same in both situations; the two readiness checks turn
  // from true to false when the class is unbound.
  struct Case {
    const char* what;
    std::function<JavaValue()> call;
    JavaValue editor, unbound;
  } cases[] = {
      {"CheckReward", [&] { return JavaValue(al.CheckReward()); }, true, false},
      {"CheckInters", [&] { return JavaValue(al.CheckInters()); }, true, false},
      {"CheckBanner", [&] { return JavaValue(al.CheckBanner()); }, true, true},
      {"BannerHegith", [&] { return JavaValue(al.BannerHegith()); }, 100, 100},
  };
  engine::App::SetMode(engine::PlatformMode::Editor);
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.editor) << c.what;
  EXPECT_TRUE(side_->Calls().empty());

  engine::App::SetMode(engine::PlatformMode::Device);
  side_->missing = {applovin::ApplovinClient::kJavaClass};
  gametest::LogLines log;
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.unbound) << c.what;
  // One line for each of the four cases, so repeated calls are logged again rather than once per
  // class.
  EXPECT_EQ(log.Count(applovin::ApplovinClient::kUnbound), 4);

  EXPECT_FALSE(admob::AdmobClient::CheckReward());  // never started
  EXPECT_EQ(log.Count(admob::AdmobClient::kUnbound), 1);

  engine::App::SetMode(engine::PlatformMode::Editor);
  EXPECT_TRUE(iron::IronSource::Instance().isPlayVideo());
  EXPECT_FALSE(iron::IronSource::Instance().IsBannerCapped("p"));
}

// SendMessage returns whether it accepted the message. Booleans are matched without regard to
// case, but "1" is refused; a number may have no trailing characters and may not be empty; method
// names are case sensitive, so "videoclick" fails where "VideoClick" passes.
TEST_F(MediationTest, ReceiverParsesStrictlyAndIgnoresUnknownNames) {
  AdEvent::Initialize();
  AdEvent* rx = AdEvent::_adEvent;
  ASSERT_NE(rx, nullptr);
  std::vector<std::string> got;
  AdEvent::ActionVideoChangedState = [&](bool v) { got.push_back(v ? "state:true" : "state:false"); };
  AdEvent::AIntersLoadError = [&](int c) { got.push_back("inters:" + std::to_string(c)); };
  AdEvent::AAdImpression = [&](const AdImpression& r) { got.push_back("rev:" + r.AdUnit); };
  rx->ActionVideoClick = [&] { got.push_back("click"); };
  struct Case {
    const char* method;
    const char* text;
    bool accepted;
  } cases[] = {
      {"VideoChangedState", "false", true},  {"VideoChangedState", "TRUE", true}, {"VideoChangedState", "1", false},
      {"IntersLoadError", "3", true},        {"IntersLoadError", "3x", false},    {"IntersLoadError", "", false},
      {"AdImpression", R"({"AdUnit":"u1","Revenue":0.01})", true}, {"AdImpression", "{broken", false},
      {"VideoClick", "", true},              {"Quit", "", false},                 {"videoclick", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(rx->SendMessage(c.method, c.text), c.accepted) << c.method << " " << c.text;
  // Five of the eleven messages are accepted and exactly five entries appear, so a refused message
  // runs no handler.
  EXPECT_EQ(got, (std::vector<std::string>{"state:false", "state:true", "inters:3", "rev:u1", "click"}));
}

// Answers arrive from the loop a frame or so after the call, so a caller can finish its own work
// before its handler runs.
TEST_F(MediationTest, StandInAnswersThroughTheMainThread) {
  int inits = 0, rewards = 0;
  AdEvent::AAdInitOk = [&] { ++inits; };
  AdEvent::ActionSendVideoReward = [&] { ++rewards; };
  iron::IronSource::Instance().Init("t", true, false, false, false, false, false);
  EXPECT_EQ(inits, 0);  // never inside the call
  Frames(2);
  EXPECT_EQ(inits, 1);
  // The router picks IronSource here because it was initialised above; one show leads to exactly
  // one reward.
  MediationUtil::Instance().ShowVideo("home");
  EXPECT_EQ(rewards, 0);
  Frames(2);
  EXPECT_EQ(rewards, 1);
}

// Each Init call builds its own Java object, hence #1 and #2, and sends it the same two calls in
// the same order. Mediation stays set after the second call.
TEST_F(MediationTest, InitMakesOneKeptRouterObject) {
  MediationUtil::Instance().Init(2);
  MediationUtil::Instance().Init(2);
  EXPECT_TRUE(MediationUtil::Instance().Mediation);
  EXPECT_EQ(side_->Methods("com.qeld.sdk.mediation.MediationUtil#1"), (std::vector<std::string>{"Init", "setLog"}));
  EXPECT_EQ(side_->Methods("com.qeld.sdk.mediation.MediationUtil#2"), (std::vector<std::string>{"Init", "setLog"}));
}

}  // namespace
}  // namespace brelm::mediation
