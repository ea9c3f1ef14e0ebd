// The SDK bridge in both platform modes: the editor run's fake sign-in and the device run's
// stand-in SDK answering through the receiver.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/log.h"
#include "engine/storage/storage.h"
#include "src/app/JsonUtil.h"
#include "src/data/backend/ZoltAPI.h"
#include "src/data/backend/ZoltApiStandIn.h"
#include "src/data/backend/ZoltApiUtil.h"
#include "tests/src/backend/backend_fixture.h"

namespace brelm::testing {
namespace {
using engine::LogLevel;
using engine::ScopedLogCapture;
using engine::json::Json;

class ZoltApiTest : public BackendTest {
 protected:
  void TearDown() override {
    engine::App::SetMode(engine::PlatformMode::Editor);
    auto& s = engine::Settings::Get();
    // The sign-in test overwrites these three settings row by row and ends on its "ok" row, which
    // would otherwise leak into whatever test runs next.
    s.Set("backend.sdk.sign_in", "fail");
    s.Set("backend.sdk.user_id", 0);
    s.Set("backend.environment", "FORMAL");
    ZoltAPI::debug = false;
    BackendTest::TearDown();
  }
};

TEST_F(ZoltApiTest, EditorSignInKeepsOneFakePlayerAndRenewsABadOne) {
  const struct {
    const char* name;
    // An empty optional leaves the key absent, which is a different case from a key holding text
    // that does not read.
    std::optional<std::string> stored;
    bool same_as_stored;
  } cases[] = {
      {"first start", std::nullopt, false},
      {"stored player", R"({"code":0,"uid":123456,"token":"t"})", true},
      {"stored id 0", R"({"code":0,"uid":0,"token":"t"})", false},
      {"stored negative id", R"({"code":0,"uid":-4})", false},
      {"unreadable", "{{{", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row stores a player of its own, so without the delete "first start" would not hold if
    // an entry were already there.
    engine::Prefs::DeleteKey(ZoltAPI::kInitEntry);
    if (c.stored) engine::Prefs::SetString(ZoltAPI::kInitEntry, *c.stored);
    std::optional<InitDto> got;
    ZoltAPI::Init(appId_, appKey_, [&](const InitDto& d) { got = d; }, "Default");
    ASSERT_TRUE(got);  // at once
    EXPECT_EQ(got->code, 0);
    if (c.same_as_stored) {
      EXPECT_EQ(got->uid, 123456);
      continue;
    }
    // The bad rows store 0, -4 or unreadable text. None of these can fall into this range, so
    // passing means a new id was made.
    EXPECT_GE(got->uid, 10000);
    EXPECT_LE(got->uid, 9999998);
    EXPECT_EQ(got->token, "fake-token-0" + std::to_string(got->uid));
    // Both lengths grow with the digits of the id: for 10000 they are 15 and 22, for 9999998 they
    // are 17 and 24.
    EXPECT_EQ(got->did.size(), 10 + std::to_string(got->uid).size());
    EXPECT_EQ(got->otherToken.size(), 17 + std::to_string(got->uid).size());
    // Reading the entry back shows that the new player replaced the bad record, and was not merely
    // handed to the callback.
    auto stored = JsonUtil::FormatJson<InitDto>(engine::Prefs::GetString(ZoltAPI::kInitEntry));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->uid, got->uid);
    // The next start answers the same player.
    std::optional<InitDto> again;
    ZoltAPI::Init(appId_, appKey_, [&](const InitDto& d) { again = d; }, "Default");
    EXPECT_EQ(again->uid, got->uid);
  }
  // The older form takes a stored answer whatever its id.
  engine::Prefs::SetString(ZoltAPI::kInitEntry, R"({"code":0,"uid":0})");
  std::optional<InitDto> old;
  // The same id 0 that makes the four-argument form create a new player in the table above is
  // returned unchanged here.
  ZoltAPI::Init([&](const InitDto& d) { old = d; });
  EXPECT_EQ(old->uid, 0);
  EXPECT_TRUE(engine::FindObject("ZoltAPI"));
}

// Sign-in succeeds only when the setting is "ok", the id is positive and the environment is LOCAL.
// The second row alone has all three.
TEST_F(ZoltApiTest, DeviceStandInSignsInOnlyAsConfiguredAndOnlyLocally) {
  engine::App::SetMode(engine::PlatformMode::Device);
  const struct {
    const char* name;
    const char* sign_in;
    int64_t user;
    const char* env;
    bool good;
  } cases[] = {
      {"default", "fail", 0, "LOCAL", false},
      {"ok, local", "ok", 4321, "LOCAL", true},
      {"ok, production", "ok", 4321, "FORMAL", false},
      {"ok without an id", "ok", 0, "LOCAL", false},
  };
  auto& s = engine::Settings::Get();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.Set("backend.sdk.sign_in", c.sign_in);
    s.Set("backend.sdk.user_id", c.user);
    s.Set("backend.environment", c.env);
    std::optional<InitDto> got;
    ZoltAPI::Init(appId_, appKey_, [&](const InitDto& d) { got = d; }, "Default");
    EXPECT_FALSE(got);  // the SDK answers later, through "InitCall"
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
    // A refusal may show as a non-zero code or as an id that is not positive. The check accepts
    // either and does not pin down which one is used.
    EXPECT_EQ(got->code == 0 && got->uid > 0, c.good);
    if (c.good) EXPECT_EQ(got->uid, c.user);
  }
  // After four device sign-ins, one of them successful, the editor's stored-player entry is still
  // absent, so a device answer cannot become the editor's player.
  EXPECT_FALSE(engine::Prefs::HasKey(ZoltAPI::kInitEntry));
}

TEST_F(ZoltApiTest, DeviceReportsReachNothingAndTheClockComesFromTheSdk) {
  engine::App::SetMode(engine::PlatformMode::Device);
  ZoltAPI::debug = true;
  ZoltAPI::Init(appId_, appKey_, nullptr, "Default");
  // Cleared after the sign-in, and the log capture starts after it too, so that both hold only
  // what the calls below cause.
  ZoltApiStandIn::ClearCalls();
  ScopedLogCapture log;
  ZoltAPI::Track("event_com_lv", Json{{"lv", 3}});
  ZoltAPI::TrackAd(AD_TYPE::VIDEO, AD_STATE::END, "", 0, "USD", 0.1f, AD_GROUP::NONE, "", "");
  ZoltAPI::UserSet("lv", Json(3));
  ZoltAPI::UserAdd("ad_num", 1);
  // Debug is on, yet the four reports leave no trace in either place.
  EXPECT_TRUE(ZoltApiStandIn::Calls().empty());
  EXPECT_TRUE(log.Lines().empty());
  ZoltAPI::GetSysTimie();
  ZoltAPI::ApplicationPause(true);
  ZoltAPI::ApplicationPause(false);
  // Three calls give two entries: pausing is only logged, while resuming also reaches the SDK.
  EXPECT_EQ(ZoltApiStandIn::Calls(), (std::vector<std::string>{"GetSysTime", "OnResume"}));
  EXPECT_EQ(log.Count("Application paused"), 1u);
  EXPECT_EQ(log.Count("Application resumed"), 1u);
}

TEST_F(ZoltApiTest, BeforeSignInOnlyTheClockAnswers) {
  // A fresh run: the flag is process-wide, so this test only holds when it runs first; the
  // clock's fall-back holds regardless.
  ZoltAPI::debug = true;
  ScopedLogCapture log;
  EXPECT_EQ(ZoltAPI::GetSysTimie(), g_device_ms.load());
  // A receiver left by an earlier test makes these checks meaningless, so they are skipped instead
  // of failing by test order.
  if (!ZoltAPI::HasReceiver()) {
    EXPECT_EQ(log.Count("==ZOLT-TRACK==GetSysTimie==请先初始化sdk！", LogLevel::Error), 1u);
    bool called = false;
    ZoltAPI::SerialNumber("n", 1, [&](int64_t) { called = true; });
    // Before sign-in the request is dropped without an answer, so a caller must not wait for this
    // callback.
    EXPECT_FALSE(called);
  }
}

TEST_F(ZoltApiTest, EditorAnswersOfTheQueries) {
  ZoltAPI::Init(appId_, appKey_, nullptr, "Default");
  std::optional<VerDto> ver;
  ZoltAPI::CheckVersion(VerParam(), [&](const VerDto& v) { ver = v; });
  ASSERT_TRUE(ver);
  EXPECT_EQ(ver->verCode, 15);
  EXPECT_EQ(ver->desc, "测试");
  EXPECT_TRUE(ver->forceUpd);
  // Repeated so that the range is checked over many answers. The lower bound is the 100 passed in,
  // and it is inclusive.
  for (int i = 0; i < 200; ++i) {
    int64_t serial = 0;
    ZoltAPI::SerialNumber("order", 100, [&](int64_t v) { serial = v; });
    ASSERT_GE(serial, 100);
    ASSERT_LE(serial, 999999998);
  }
}

TEST_F(ZoltApiTest, ReceiverDropsAnswersThatDoNotRead) {
  ZoltApiUtil* r = ZoltAPI::CreateReceiver();
  int inits = 0, serials = 0;
  r->InitAct = [&](const InitDto&) { ++inits; };
  r->SerialCall = [&](int64_t) { ++serials; };
  // The serial 12345678901 does not fit in 32 bits, so that row also needs a wide read. "12x"
  // shows that leading digits are not enough: the whole text must be a number.
  const struct {
    const char* method;
    const char* text;
    int inits, serials;
  } cases[] = {
      {"InitCall", R"({"code":0,"uid":5})", 1, 0},
      {"InitCall", "not json", 0, 0},
      {"SerialNCall", "12345678901", 0, 1},
      {"SerialNCall", "12x", 0, 0},
      {"SerialNCall", "", 0, 0},
      {"NoSuchEntry", "{}", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.text);
    inits = serials = 0;
    ScopedLogCapture log;
    r->SendMessage(c.method, c.text);
    EXPECT_EQ(inits, c.inits);
    EXPECT_EQ(serials, c.serials);
    // A message that reaches no handler must leave exactly one error, and a delivered one none. An
    // unknown method name counts as undelivered, just like unreadable text.
    EXPECT_EQ(log.Count("", LogLevel::Error), c.inits + c.serials == 0 ? 1u : 0u);
  }
}

}  // namespace
}  // namespace brelm::testing
