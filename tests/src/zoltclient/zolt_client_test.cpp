// The second SDK bridge: the desktop run's fixed answers, the device run through the stand-in
// SDK answering by name, and the answer slots' edge cases (empty, shared, emptied, unreadable).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/settings.h"
#include "engine/storage/storage.h"
#include "src/data/backend/GameVerParam.h"
#include "src/data/backend/ZoltClient.h"
#include "src/app/JsonUtil.h"
#include "src/data/backend/ZoltClientStandIn.h"
#include "src/data/backend/zolt/ResultBody.h"

namespace brelm::testing {
namespace {
using engine::LogLevel;
using engine::ScopedLogCapture;
using engine::json::Json;

// The ends of the 64-bit range, used to show that serial numbers pass through without being
// narrowed or rounded.
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

class ZoltClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& settings = engine::Settings::Get();
    // Defaults are loaded only when no settings are there yet. The backend.client branch is then
    // copied, because tests overwrite its keys freely and TearDown puts the whole branch back.
    // When the branch is missing, an empty object is kept instead.
    if (!settings.Has("app.id")) settings.LoadDefaults();
    saved_client_ = settings.Find("backend.client") ? *settings.Find("backend.client")
                                                    : nlohmann::json::object();
    engine::App::SetMode(engine::PlatformMode::Editor);
    engine::Prefs::Open(":memory:");
    // With a virtual clock time moves only when a test calls Frames, so a test can tell an answer
    // given inside a call from one that comes later.
    engine::Loop::Get().SetClock(std::make_shared<engine::VirtualClock>());
    engine::Loop::Get().Reset();
    engine::World::Get().Reset();
    ZoltClient::Client = nullptr;
    ZoltClient::_ZoltClient = {};
    ZoltClientStandIn::Reset();
    // Read after the defaults are in place, so that the tests sign in with the configured id and
    // secret unless a case spoils one on purpose.
    id_ = settings.GetString("app.id");
    key_ = settings.GetString("app.secret");
  }

  void TearDown() override {
    engine::App::SetMode(engine::PlatformMode::Editor);
    engine::Settings::Get().Set("backend.client", saved_client_);
    ZoltClient::Client = nullptr;
    ZoltClient::_ZoltClient = {};
    engine::World::Get().Reset();
    engine::Loop::Get().Reset();
  }

  // Runs a few frames of a sixtieth of a second each, so that queued device answers are delivered.
  // Tests call it between a request and the check of its answer.
  static void Frames(int n = 3) {
    for (int i = 0; i < n; ++i) engine::Loop::Get().Advance(1.0 / 60.0);
  }

  static void Device() { engine::App::SetMode(engine::PlatformMode::Device); }

  static void SignInOk(int64_t uid = 777, const char* token = "sdk-token-777") {
    auto& s = engine::Settings::Get();
    s.Set("backend.client.sign_in", "ok");
    s.Set("backend.client.user_id", uid);
    s.Set("backend.client.token", token);
  }

  // A device sign-in through the stand-in, answered.
  void DeviceInit() {
    // The mode is switched before Init, since Init would otherwise give the desktop answer. The
    // flag is captured by reference, and the frames run here so that the answer arrives while it
    // still exists.
    Device();
    SignInOk();
    bool done = false;
    ZoltClient::Init(id_, key_, "Default", [&](const zolt::InitDto&) { done = true; }, nullptr);
    Frames();
    ASSERT_TRUE(done);
  }

  // Finds the component by its object's name rather than through the bridge's own reference, so it
  // gives null both before the first Init and after the world has been reset.
  static ZoltClient* Component() {
    engine::GameObject* obj = engine::FindObject(ZoltClient::kObjectName);
    return obj ? obj->GetComponent<ZoltClient>() : nullptr;
  }

  std::string id_, key_;
  nlohmann::json saved_client_;
};

// ---- desktop run ----------------------------------------------------------------------------

TEST_F(ZoltClientTest, DesktopInitAnswersTheTestPlayerBeforeAnythingElse) {
  for (bool withOtherId : {false, true}) {
    SCOPED_TRACE(withOtherId ? "with other id" : "three credentials");
    // The second pass must start without a component or handle too, or the checks on what existed
    // at the moment of the answer would see those of the first pass.
    engine::World::Get().Reset();
    ZoltClient::Client = nullptr;
    std::vector<zolt::InitDto> answers;
    // Both start as true, so the checks below can pass only if the callback ran and found neither.
    // The values are taken inside the callback because both exist by the time Init returns.
    bool componentAtAnswer = true, clientAtAnswer = true;
    int errors = 0;
    auto callback = [&](const zolt::InitDto& d) {
      answers.push_back(d);
      componentAtAnswer = Component() != nullptr;
      clientAtAnswer = ZoltClient::Client != nullptr;
    };
    auto error = [&](const std::string&) { ++errors; };
    if (withOtherId) {
      ZoltClient::Init(id_, key_, "Default", "other-1", callback, error);
    } else {
      ZoltClient::Init(id_, key_, "Default", callback, error);
    }
    ASSERT_EQ(answers.size(), 1u);  // at once
    EXPECT_FALSE(componentAtAnswer);
    EXPECT_FALSE(clientAtAnswer);
    EXPECT_EQ(answers[0].code, 0);
    EXPECT_EQ(answers[0].uid, 10001);
    EXPECT_EQ(answers[0].token, "test-token");
    // Then the component and the class handle, but the SDK call reached nothing.
    EXPECT_NE(Component(), nullptr);
    ASSERT_NE(ZoltClient::Client, nullptr);
    EXPECT_FALSE(ZoltClient::Client->ReachesSdk());
    Frames();
    // The count is still one after some frames, so the desktop answer isn't sent a second time
    // through the loop.
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(errors, 0);
  }
  EXPECT_TRUE(ZoltClientStandIn::Calls().empty());
}

TEST_F(ZoltClientTest, DesktopTestTokenComesFromTheSettingWhenItHasTenCharacters) {
  // The setting is used only at exactly ten characters: "short" has 5 and "eleven-char" has 11, so
  // both fall back to test-token with one warning. An empty setting warns as well.
  const struct {
    const char* setting;
    const char* token;
    size_t warnings;
  } cases[] = {
      {"0123456789", "0123456789", 0},
      {"short", "test-token", 1},
      {"eleven-char", "test-token", 1},
      {"", "test-token", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    engine::Settings::Get().Set("backend.client.test_token", c.setting);
    ScopedLogCapture log;
    std::string token;
    ZoltClient::Init(id_, key_, "Default", [&](const zolt::InitDto& d) { token = d.token; },
                     nullptr);
    EXPECT_EQ(token, c.token);
    EXPECT_EQ(log.Count("backend.client.test_token", LogLevel::Warning), c.warnings);
  }
  // No callback, no answer, no complaint about the token.
  engine::Settings::Get().Set("backend.client.test_token", "short");
  ScopedLogCapture log;
  ZoltClient::Init(id_, key_, "Default", nullptr, nullptr);
  EXPECT_EQ(log.Count("test_token"), 0u);
}

TEST_F(ZoltClientTest, DesktopQueriesAnswerFixedValuesWhateverTheArguments) {
  // Signed in or not: the desktop answers need no SDK.
  for (bool signedIn : {false, true}) {
    SCOPED_TRACE(signedIn ? "after Init" : "before Init");
    if (signedIn) ZoltClient::Init(id_, key_, "Default", nullptr, nullptr);
    int errors = 0;
    auto error = [&](const std::string&) { ++errors; };

    // Empty, non-ASCII and quoted codes get the same gift as an ordinary one. The answer is read
    // right after the call, with no frames in between.
    for (const char* code : {"", "WELCOME", "兑换码", "x\"y"}) {
      std::optional<zolt::CashCode> cash;
      ZoltClient::CashcodeExchange(code, [&](const zolt::CashCode& c) { cash = c; }, error);
      ASSERT_TRUE(cash) << code;
      EXPECT_EQ(cash->code, 0);
      ASSERT_EQ(cash->items.size(), 1u);
      EXPECT_EQ(cash->items[0].id, "101");
      EXPECT_EQ(cash->items[0].num, 100);
    }
    // The minimum itself comes back as the serial, even when it is zero, negative or at either end
    // of the range.
    for (int64_t minimum : {int64_t{0}, int64_t{-5}, int64_t{1} << 40, kMax64, kMin64}) {
      std::optional<int64_t> serial;
      ZoltClient::SerialNumber("order", minimum, [&](int64_t v) { serial = v; }, error);
      EXPECT_EQ(serial, minimum);
    }
    // Both counter calls answer 1 whatever the increment, so nothing is added up in the desktop
    // run.
    for (int32_t increment : {0, 1, -9, 1000}) {
      std::vector<int64_t> got;
      ZoltClient::UpdCounter("c", increment, [&](int64_t v) { got.push_back(v); }, error);
      ZoltClient::GetCounter("c", [&](int64_t v) { got.push_back(v); }, error);
      EXPECT_EQ(got, (std::vector<int64_t>{1, 1})) << increment;
    }
    // The version text follows the application's version, while the code, description and
    // forced-update flag are constants.
    engine::App::SetVersion("2.3.4");
    std::optional<zolt::GameVer> ver;
    ZoltClient::UpdVer(GameVerParam(), [&](const zolt::GameVer& v) { ver = v; }, error);
    ASSERT_TRUE(ver);
    EXPECT_EQ(ver->version, "2.3.4");
    EXPECT_EQ(ver->verCode, 15);
    EXPECT_EQ(ver->desc, "测试");
    EXPECT_TRUE(ver->forceUpd);

    // Callers that want no answer are fine too.
    ZoltClient::CashcodeExchange("c", nullptr, nullptr);
    ZoltClient::SerialNumber("s", 1, nullptr, nullptr);
    EXPECT_EQ(errors, 0);
  }
  EXPECT_TRUE(ZoltClientStandIn::Calls().empty());
}

TEST_F(ZoltClientTest, DesktopGettersAndReportsReachNoSdk) {
  ZoltClient::Init(id_, key_, "Default", nullptr, nullptr);
  // The getters stay at zero and empty even after Init. The player given to the Init callback is
  // not stored for them.
  EXPECT_EQ(ZoltClient::Xid(), 0);
  EXPECT_EQ(ZoltClient::DerviceId(), "");
  EXPECT_EQ(ZoltClient::Token(), "");
  EXPECT_EQ(ZoltClient::PushToken(), "");
  ZoltClient::SetUserProperty(Json{{"lv", 3}});
  ZoltClient::SetUserProperty("name", std::string("x"));
  ZoltClient::addIntProperty("ads", 1);
  ZoltClient::SetAccountId("acc");
  EXPECT_TRUE(ZoltClientStandIn::Calls().empty());
  EXPECT_TRUE(ZoltClientStandIn::Properties().empty());
}

// ---- device run -----------------------------------------------------------------------------

TEST_F(ZoltClientTest, DeviceBeforeInitEveryCallDoesNothing) {
  Device();
  int answers = 0;
  // Accepts any arguments, so one lambda can fill the success and the error slots of every
  // request. A final count of zero therefore rules out both kinds of answer.
  auto any = [&](auto&&...) { ++answers; };
  ZoltClient::CashcodeExchange("c", any, any);
  ZoltClient::UpdVer(GameVerParam(), any, any);
  ZoltClient::SerialNumber("s", 5, any, any);
  ZoltClient::UpdCounter("c", 1, any, any);
  ZoltClient::GetCounter("c", any, any);
  ZoltClient::SetUserProperty(Json{{"lv", 3}});
  ZoltClient::addFloatProperty("f", 1.5f);
  ZoltClient::SetAccountId("acc");
  EXPECT_EQ(ZoltClient::Xid(), 0);
  EXPECT_EQ(ZoltClient::DerviceId(), "");
  EXPECT_EQ(ZoltClient::Token(), "");
  EXPECT_EQ(ZoltClient::PushToken(), "");
  Frames();
  EXPECT_EQ(answers, 0);
  // These calls must not create the component either; on a device before Init they leave no trace.
  EXPECT_EQ(Component(), nullptr);
  EXPECT_TRUE(ZoltClientStandIn::Calls().empty());
}

TEST_F(ZoltClientTest, DeviceInitAnswersLaterThroughTheSdk) {
  Device();
  const struct {
    const char* name;
    const char* sign_in;
    int64_t user;
    bool badKey;
    const char* otherId;  // null: the three-credential form
    const char* failure;  // null: signed in
  } cases[] = {
      {"signed in", "ok", 4321, false, nullptr, nullptr},
      {"signed in, other id", "ok", 4321, false, "other-9", nullptr},
      {"default setting", "fail", 4321, false, nullptr, "sign-in failed"},
      {"no user id", "ok", 0, false, nullptr, "sign-in failed"},
      {"bad key", "ok", 4321, true, nullptr, "bad credentials"},
      {"empty other id", "ok", 4321, false, "", "no other id"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the recorded calls and the previous sign-in, so that each case can expect exactly one
    // "Init" and a failed case can expect Xid to be 0.
    ZoltClientStandIn::Reset();
    auto& s = engine::Settings::Get();
    s.Set("backend.client.sign_in", c.sign_in);
    s.Set("backend.client.user_id", c.user);
    s.Set("backend.client.token", "tok-4321");
    std::optional<zolt::InitDto> got;
    std::optional<std::string> failed;
    auto ok = [&](const zolt::InitDto& d) { got = d; };
    auto err = [&](const std::string& m) { failed = m; };
    std::string key = c.badKey ? "short" : key_;
    if (c.otherId) {
      ZoltClient::Init(id_, key, "Default", c.otherId, ok, err);
    } else {
      ZoltClient::Init(id_, key, "Default", ok, err);
    }
    EXPECT_FALSE(got || failed);  // never inside the call
    Frames();
    // The call is recorded in the failing cases too, so a bad key or an empty other id is judged
    // behind the bridge and comes back through the error callback.
    EXPECT_EQ(ZoltClientStandIn::Calls(), std::vector<std::string>{"Init"});
    if (c.failure) {
      EXPECT_FALSE(got);
      EXPECT_EQ(failed, c.failure);
      EXPECT_EQ(ZoltClient::Xid(), 0);
      continue;
    }
    EXPECT_FALSE(failed);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->uid, 4321);
    EXPECT_EQ(got->token, "tok-4321");
    EXPECT_EQ(ZoltClient::Xid(), 4321);
    EXPECT_EQ(ZoltClient::Token(), "tok-4321");
  }
  // One component however often Init ran.
  EXPECT_EQ(engine::FindObjectsOfType<ZoltClient>().size(), 1u);
}

TEST_F(ZoltClientTest, DeviceSerialNumberAnswerArrivingTwiceReachesItsCallbackOnce) {
  DeviceInit();
  std::vector<int64_t> got;
  // The first serial under a new name is the minimum itself, here 500.
  ZoltClient::SerialNumber("order", 500, [&](int64_t v) { got.push_back(v); }, nullptr);
  EXPECT_TRUE(got.empty());
  Frames();
  ASSERT_EQ(got, std::vector<int64_t>{500});
  // The SDK repeats itself: the emptied slot drops it.
  ZoltClient* c = Component();
  ASSERT_NE(c, nullptr);
  // True says that the entry point exists, not that anyone was listening; the unchanged size below
  // shows that nobody was.
  EXPECT_TRUE(c->SendMessage("serialNumberFinish", "500"));
  EXPECT_EQ(got.size(), 1u);
  // The next serial of the same name moves on; a higher minimum lifts it.
  ZoltClient::SerialNumber("order", 0, [&](int64_t v) { got.push_back(v); }, nullptr);
  ZoltClient::SerialNumber("order", 9000, [&](int64_t v) { got.push_back(v); }, nullptr);
  Frames();
  // Two requests, one slot: the first answer (501) reaches the second caller, the second drops.
  EXPECT_EQ(got, (std::vector<int64_t>{500, 501}));
}

TEST_F(ZoltClientTest, DeviceCounterRequestsShareOneSlotPair) {
  DeviceInit();
  std::vector<std::string> got;
  // Builds a callback that labels each value with its request, so the results show which caller
  // got which answer. The list is captured by reference and the label by value, as the returned
  // lambda outlives this call.
  auto tag = [&](const char* who) { return [&got, who](int64_t v) {
    got.push_back(std::string(who) + "=" + std::to_string(v)); }; };
  ZoltClient::UpdCounter("wins", 5, tag("upd"), nullptr);
  ZoltClient::GetCounter("other", tag("get"), nullptr);  // takes over before the answer
  Frames();
  // The first answer (wins = 5) reaches the second caller; the second answer finds the slot empty.
  EXPECT_EQ(got, std::vector<std::string>{"get=5"});

  // In turn they each get their own answer; an empty name fails through the error slot.
  got.clear();
  std::vector<std::string> errors;
  auto err = [&](const std::string& m) { errors.push_back(m); };
  // The counter stands at 5 from the first part, so adding -2 gives 3 and the following read sees
  // the same 3. The frames between the requests are what keep the answers apart, since each one is
  // delivered before the slot is filled again.
  ZoltClient::UpdCounter("wins", -2, tag("upd"), err);
  Frames();
  ZoltClient::GetCounter("wins", tag("get"), err);
  Frames();
  ZoltClient::GetCounter("", tag("get"), err);
  Frames();
  EXPECT_EQ(got, (std::vector<std::string>{"upd=3", "get=3"}));
  EXPECT_EQ(errors, std::vector<std::string>{"no counter name"});
  // The failure emptied its slot: a repeat reaches nobody.
  Component()->SendMessage("counterFailure", "again");
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ZoltClientTest, ACallbackThatAsksAgainKeepsItsNewSlot) {
  DeviceInit();
  std::vector<int64_t> got;
  std::function<void(int64_t)> second = [&](int64_t v) { got.push_back(v); };
  ZoltClient::SerialNumber(
      "chain", 10,
      [&](int64_t v) {
        got.push_back(v);
        // The slot has to be emptied before the callback is called. If it were cleared afterwards,
        // the clearing would wipe out the callback stored here and the 11 would never arrive.
        ZoltClient::SerialNumber("chain", 0, second, nullptr);
      },
      nullptr);
  Frames();
  EXPECT_EQ(got, (std::vector<int64_t>{10, 11}));
}

TEST_F(ZoltClientTest, DeviceGiftCodesExchangeOnceAndVersionCheckReadsTheParameter) {
  DeviceInit();
  // One valid code with two items, and one whose value is no list, to show that a malformed entry
  // is reported as an invalid code.
  engine::Settings::Get().Set("backend.client.cash_codes",
                              {{"SPRING", {{{"id", "101"}, {"num", 50}}, {{"id", "205"}, {"num", 2}}}},
                               {"BROKEN", "not a list"}});
  // The order matters: the second SPRING is refused only because the first one used it up. The
  // lower-case spelling is a different code.
  const struct {
    const char* code;
    const char* failure;
    size_t items;
  } cases[] = {
      {"SPRING", nullptr, 2},
      {"SPRING", "code already used", 0},
      {"spring", "invalid code", 0},
      {"", "invalid code", 0},
      {"BROKEN", "invalid code", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    std::optional<zolt::CashCode> cash;
    std::optional<std::string> failed;
    ZoltClient::CashcodeExchange(c.code, [&](const zolt::CashCode& v) { cash = v; },
                                 [&](const std::string& m) { failed = m; });
    Frames();
    if (c.failure) {
      EXPECT_EQ(failed, c.failure);
      EXPECT_FALSE(cash);
      continue;
    }
    ASSERT_TRUE(cash);
    ASSERT_EQ(cash->items.size(), c.items);
    // Index 1 exists because the one succeeding row expects two items and the size was asserted
    // just before.
    EXPECT_EQ(cash->items[1].id, "205");
    EXPECT_EQ(cash->items[1].num, 2);
  }

  GameVerParam param;
  EXPECT_EQ(param.Channel(), "");
  param.SetChannel("google");
  param.SetLangeage("ar");
  EXPECT_EQ(param.Channel(), "google");
  EXPECT_EQ(param.Langeage(), "ar");
  EXPECT_EQ(param.JavaBundle->ClassName(), "com.yoq.dto.game.GameVerParam");
  engine::Settings::Get().Set("backend.client.ver_code", 42);
  std::optional<zolt::GameVer> ver;
  std::optional<std::string> failed;
  ZoltClient::UpdVer(param, [&](const zolt::GameVer& v) { ver = v; },
                     [&](const std::string& m) { failed = m; });
  Frames();
  ASSERT_TRUE(ver);
  EXPECT_EQ(ver->verCode, 42);
  // A parameter without its object still asks; the SDK refuses it.
  GameVerParam empty;
  // Without the object the getters return empty text, and the request is still sent, so the caller
  // learns of the problem through the error callback.
  empty.JavaBundle = nullptr;
  EXPECT_EQ(empty.Channel(), "");
  // The earlier answer has to be dropped, or the check that no version arrived would see the old
  // one.
  ver.reset();
  ZoltClient::UpdVer(empty, [&](const zolt::GameVer& v) { ver = v; },
                     [&](const std::string& m) { failed = m; });
  Frames();
  EXPECT_FALSE(ver);
  EXPECT_EQ(failed, "no version parameter");
}

TEST_F(ZoltClientTest, DeviceUserPropertiesAndIdsReachTheSdk) {
  DeviceInit();
  engine::Settings::Get().Set("backend.client.device_id", "dev-1");
  engine::Settings::Get().Set("backend.client.push_token", "push-1");
  // The calls build on each other: lv is set to 3, overwritten with 4 and raised by 2 to 6; rate
  // goes from 0.5 to 0.75. Adding to the unknown key "fresh" starts from zero and gives 7, and
  // "name" survives because setting one key leaves the others alone.
  ZoltClient::SetUserProperty(Json{{"lv", 3}, {"name", "小明"}});
  ZoltClient::SetUserProperty("lv", 4);
  ZoltClient::SetUserProperty("rate", 0.5f);
  ZoltClient::SetUserProperty("area", std::string("north"));
  ZoltClient::addIntProperty("lv", 2);
  ZoltClient::addIntProperty("fresh", 7);
  ZoltClient::addFloatProperty("rate", 0.25f);
  ZoltClient::SetUserProperty(Json::array({1, 2}));  // not a map: the SDK ignores it
  ZoltClient::SetAccountId("acc-9");
  Json props = ZoltClientStandIn::Properties();
  EXPECT_EQ(props["lv"], 6);
  EXPECT_EQ(props["name"], "小明");
  EXPECT_EQ(props["fresh"], 7);
  // 0.5, 0.25 and their sum are exact in binary, so the float arguments can be compared as
  // doubles.
  EXPECT_DOUBLE_EQ(props["rate"].get<double>(), 0.75);
  EXPECT_EQ(props["area"], "north");
  EXPECT_EQ(ZoltClientStandIn::AccountId(), "acc-9");
  EXPECT_EQ(ZoltClient::DerviceId(), "dev-1");
  EXPECT_EQ(ZoltClient::PushToken(), "push-1");
}

TEST_F(ZoltClientTest, TheComponentComesBackAfterItsObjectWasLost) {
  DeviceInit();
  engine::World::Get().Reset();  // even the kept objects go
  EXPECT_EQ(Component(), nullptr);
  std::optional<int64_t> got;
  // No second Init is made: the request itself must bring the component back, as the answer needs
  // an object to be delivered to. The count below shows that just one was created.
  ZoltClient::SerialNumber("s", 3, [&](int64_t v) { got = v; }, nullptr);
  Frames();
  EXPECT_EQ(got, 3);
  EXPECT_EQ(engine::FindObjectsOfType<ZoltClient>().size(), 1u);
}

// ---- entry points ---------------------------------------------------------------------------

TEST_F(ZoltClientTest, UnreadableAnswersRaiseAndReachNoCallback) {
  ZoltClient::Init(id_, key_, "Default", nullptr, nullptr);
  ZoltClient* c = Component();
  ASSERT_NE(c, nullptr);
  int calls = 0;
  int64_t number = 0;
  // These three slots are filled once for all the cases, because an answer doesn't empty them.
  c->initComp = [&](const zolt::InitDto&) { ++calls; };
  c->cashFinish = [&](const zolt::CashCode&) { ++calls; };
  c->versionFinish = [&](const zolt::GameVer&) { ++calls; };
  // A row holds the entry point, its text, whether it reads, and the value for number entries.
  // Structured answers must be JSON objects, so "null" and a list fail although they are valid
  // JSON. Numbers must be whole, fill the entire text and fit 64 bits: 9223372036854775807 reads
  // and one more does not.
  const struct {
    const char* entry;
    std::string text;
    bool reads;
    int64_t number;
  } cases[] = {
      {"initFinish", R"({"code":0,"uid":5,"token":"t"})", true, 0},
      {"initFinish", "not json", false, 0},
      {"initFinish", "null", false, 0},
      {"initFinish", "[1,2]", false, 0},
      {"cashcodeFinish", R"({"code":0,"items":[{"id":"9","num":1}]})", true, 0},
      {"cashcodeFinish", "{", false, 0},
      {"gameverFinish", "", false, 0},
      {"serialNumberFinish", "-42", true, -42},
      {"serialNumberFinish", "9223372036854775807", true, kMax64},
      {"serialNumberFinish", "9223372036854775808", false, 0},
      {"serialNumberFinish", "", false, 0},
      {"serialNumberFinish", "12x", false, 0},
      {"serialNumberFinish", " 5", false, 0},
      {"counterFinish", "1.5", false, 0},
      {"counterFinish", "0", true, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.entry) + " <" + k.text + ">");
    calls = 0;
    // -1 appears in no row, so the case that expects 0 proves that the callback delivered the
    // zero.
    number = -1;
    // The number slots are emptied by an answer: fill them for each case.
    c->serialFinish = [&](int64_t v) { ++calls, number = v; };
    c->countFinish = [&](int64_t v) { ++calls, number = v; };
    if (k.reads) {
      EXPECT_TRUE(c->SendMessage(k.entry, k.text));
      EXPECT_EQ(calls, 1);
      const std::string entry = k.entry;
      if (entry == "serialNumberFinish" || entry == "counterFinish") {
        EXPECT_EQ(number, k.number);
      }
    } else {
      // The exception passes out of SendMessage to the caller, and the callback must not have run
      // before it was raised.
      EXPECT_THROW(c->SendMessage(k.entry, k.text), std::invalid_argument);
      EXPECT_EQ(calls, 0);
    }
  }
  // A number that did not read leaves the slot for the real answer.
  std::vector<int64_t> got;
  c->serialFinish = [&](int64_t v) { got.push_back(v); };
  // The text is read before the slot is emptied, so after "oops" the callback is still there to
  // take the 8. In the other order one unreadable answer would cost the caller the real one.
  EXPECT_THROW(c->serialNumberFinish("oops"), std::invalid_argument);
  c->serialNumberFinish("8");
  EXPECT_EQ(got, std::vector<int64_t>{8});
  // A name that is no entry point.
  ScopedLogCapture log;
  // An unknown name is handled more softly than unreadable text: it returns false and logs an
  // error instead of throwing.
  EXPECT_FALSE(c->SendMessage("InitCall", "{}"));
  EXPECT_EQ(log.Count("no entry point InitCall", LogLevel::Error), 1u);
}

TEST_F(ZoltClientTest, ThePlatformLogsARaisedAnswerAndGoesOn) {
  ZoltClient::Init(id_, key_, "Default", nullptr, nullptr);
  int calls = 0;
  Component()->initComp = [&](const zolt::InitDto&) { ++calls; };
  ScopedLogCapture log;
  // Deliver queues the answer, and the loop is where the exception is caught and logged under the
  // entry point's name. The good answer is queued second to show that it still arrives; its
  // missing fields are no error.
  ZoltClientStandIn::Deliver("initFinish", "{broken");
  ZoltClientStandIn::Deliver("initFinish", R"({"uid":1})");
  Frames();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log.Count("initFinish", LogLevel::Error), 1u);
}

TEST_F(ZoltClientTest, FailureMessagesPassUnchangedAndOnlyNumberSlotsEmpty) {
  ZoltClient::Init(id_, key_, "Default", nullptr, nullptr);
  ZoltClient* c = Component();
  std::vector<std::string> got;
  // Makes a callback that puts the slot's name before the message, so a single list shows both the
  // order and which slot was reached.
  auto rec = [&](const char* slot) { return [&got, slot](const std::string& m) {
    got.push_back(std::string(slot) + ":" + m); }; };
  c->initError = rec("init");
  c->cashError = rec("cash");
  c->versionError = rec("ver");
  c->serialError = rec("serial");
  c->countError = rec("count");
  // Leading spaces, quotes, a line break and non-ASCII text would reveal any trimming, parsing or
  // escaping on the way.
  const std::string message = "  网络错误 {\"code\":7}\n";
  // The first round reaches all five slots. The second reaches only init, cash and version,
  // because the two number slots were emptied, which makes eight entries instead of ten.
  for (int round = 0; round < 2; ++round) {
    for (const char* entry : {"initFailure", "cashCodeFailure", "gameverFailure",
                              "serialNumberFailure", "counterFailure"}) {
      c->SendMessage(entry, message);
    }
  }
  const std::string m = message;
  EXPECT_EQ(got, (std::vector<std::string>{"init:" + m, "cash:" + m, "ver:" + m, "serial:" + m,
                                           "count:" + m, "init:" + m, "cash:" + m, "ver:" + m}));
  // The success slots stay too, and an empty slot drops its answer without a word.
  int inits = 0;
  c->initComp = [&](const zolt::InitDto&) { ++inits; };
  // An empty object reads as an answer, and the same callback gets both calls, so this slot isn't
  // emptied by success.
  c->initFinish("{}");
  c->initFinish("{}");
  EXPECT_EQ(inits, 2);
  c->cashFinish = nullptr;
  ScopedLogCapture log;
  // The text is readable, so no exception is due, and with no callback set the answer is dropped
  // without a log line.
  c->cashcodeFinish(R"({"items":[]})");
  c->gameverFailure("");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ZoltClientTest, TheReplyEnvelopeReadsItsPayload) {
  // The adjacent literals join into one JSON text. The envelope is a template over its payload, so
  // "data" is read as a GameVer in the same pass as the outer fields. The time value is far beyond
  // 32 bits and checks that the field isn't narrowed.
  auto body = JsonUtil::FormatJson<zolt::ResultBody<zolt::GameVer>>(
      R"({"code":3,"msg":"m","data":{"version":"1.2","verCode":7,"forceUpd":true},)"
      R"("time":1709294400000,"iv":"i","key":"k"})");
  ASSERT_TRUE(body);
  EXPECT_EQ(body->code, 3);
  EXPECT_EQ(body->data.verCode, 7);
  EXPECT_TRUE(body->data.forceUpd);
  EXPECT_EQ(body->time, 1709294400000);
  EXPECT_EQ(body->key, "k");
}

}  // namespace
}  // namespace brelm::testing
