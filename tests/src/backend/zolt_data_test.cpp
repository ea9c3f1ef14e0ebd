// The data-service client against the fake data service: connection, frames, heartbeat, the
// reply pump and every failure path.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/crypto/crypto.h"
#include "engine/platform/log.h"
#include "src/data/backend/EncryUtil.h"
#include "src/data/backend/WebSocketManager.h"
#include "tests/src/backend/backend_fixture.h"

namespace brelm::testing {
namespace {
using engine::LogLevel;
using engine::ScopedLogCapture;
using engine::json::Json;
using Reply = fakes::FakeBackend::Reply;

// Runs the data-service client over a real local socket to a fake server and follows requests from
// sending to their handler. Replies arrive off the main loop and wait in a queue until a fixed
// step hands them over, so tests wait in two ways: WaitReal watches the socket side without
// running frames, while RunUntil and Advance drive the loop. Failures found on the client side
// reach the same handler as code 101. The client is a singleton, so a test that reconnects within
// its body resets or re-initialises it first. Server silence or scripts are set before sending, or
// the normal reply would win.
class ZoltDataTest : public BackendTest {};

TEST_F(ZoltDataTest, ConnectsAsThePlayerAndWritesRequestsAsTheProtocolSays) {
  Open(777);
  auto targets = backend_->Server().Targets();
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0], "/websocket/" + appId_ + "/777");
  ASSERT_TRUE(engine::FindObject("WebSocketManager"));

  int answered = 0;
  auto count = [&](const CmdDto&) { ++answered; };
  auto& zd = ZoltData::Instance();
  // No parameter is written as null, whereas the empty text on the next call becomes an empty
  // object. The expected table below keeps the two apart.
  zd.Send("BadgeService.Get", std::nullopt, count);
  zd.SendJson("BrelmCupService.Get", "", count);
  // This id is 2^53 + 1, which a double cannot hold. Passing through one would turn it into
  // 9007199254740992 and fail the comparison.
  zd.Send("BadgeService.Rank", Json{{"teamId", int64_t{9007199254740993}}}, count);
  ASSERT_TRUE(RunUntil([&] { return answered == 3; }));

  auto reqs = backend_->Requests();
  ASSERT_EQ(reqs.size(), 3u);
  const struct {
    Json param;
  } expected[] = {{Json(nullptr)}, {Json::object()}, {Json{{"teamId", int64_t{9007199254740993}}}}};
  for (size_t i = 0; i < reqs.size(); ++i) {
    SCOPED_TRACE(reqs[i].cmd);
    const Json& raw = reqs[i].raw;
    std::vector<std::string> keys;
    for (auto it = raw.begin(); it != raw.end(); ++it) keys.push_back(it.key());
    // Compared as a sequence, so a changed member order fails as well as a missing or extra
    // member.
    EXPECT_EQ(keys, (std::vector<std::string>{"reqId", "cmd", "page", "jsonParam", "param", "sign", "time"}));
    EXPECT_EQ(raw["page"], 1);
    EXPECT_TRUE(raw["jsonParam"].is_null());
    EXPECT_EQ(raw["param"], expected[i].param);
    const std::string reqId = raw["reqId"];
    const std::string time = std::to_string(raw["time"].get<int64_t>());
    // The signature covers command, request id and time joined without separators, with the time
    // in decimal, so it must be built from the very values that go into the frame.
    EXPECT_EQ(raw["sign"], EncryUtil::MD5Encrypt(reqs[i].cmd + reqId + time));
    EXPECT_EQ(reqId.size(), 32u);
    EXPECT_EQ(reqId.find_first_not_of("0123456789abcdef"), std::string::npos);
  }
}

TEST_F(ZoltDataTest, HeartbeatGoesOutAfterThirtySecondsOfSilenceOnly) {
  Open();
  // Stops half a second short of the tick, so the next advance of 1.0 crosses 30 s and ends at
  // 30.5.
  Advance(29.5);
  EXPECT_EQ(backend_->CountOf("keep_heart"), 0u);
  ScopedLogCapture log;
  Advance(1.0);  // the tick at 30 s
  ASSERT_TRUE(RunUntil([&] { return log.Contains("===========keep_heart========="); }));
  EXPECT_EQ(backend_->CountOf("keep_heart"), 1u);

  // A request completed at 50 s postpones the 60 s tick's heartbeat to 90 s.
  Advance(50.0 - engine::Loop::Get().clock().Now());
  bool done = false;
  ZoltData::Instance().Send("FlyingService.Rank", std::nullopt, [&](const CmdDto&) { done = true; });
  ASSERT_TRUE(RunUntil([&] { return done; }));
  // At the 60 s tick only about 10 s have passed since the request, so nothing is due. At 90 s the
  // silence is about 40 s.
  Advance(61.0 - engine::Loop::Get().clock().Now());
  // The condition never holds, so this is a plain 50 ms wait. It gives a heartbeat sent by mistake
  // time to reach the server before the count is read.
  WaitReal([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(backend_->CountOf("keep_heart"), 1u);
  Advance(91.0 - engine::Loop::Get().clock().Now());
  ASSERT_TRUE(RunUntil([&] { return backend_->CountOf("keep_heart") == 2u; }));
}

TEST_F(ZoltDataTest, PumpHandsOneReplyPerFixedStepInArrivalOrder) {
  Open();
  std::vector<int> order;
  for (int i = 0; i < 3; ++i) {
    // The index is captured by value, so each handler records its own place in the sending order.
    ZoltData::Instance().Send("BadgeService.Get", std::nullopt, [&order, i](const CmdDto& r) {
      EXPECT_EQ(r.code, 0);
      order.push_back(i);
    });
  }
  // Without frames nothing is handed over, however long the replies wait.
  ASSERT_TRUE(WaitReal([] { return ZoltData::Instance().QueuedCount() == 3; }));
  EXPECT_TRUE(order.empty());
  for (size_t step = 1; step <= 3; ++step) {
    // Advancing by exactly one fixed step allows one hand-over, so the size must equal the step
    // number each time.
    engine::Loop::Get().Advance(engine::Time::kFixedDeltaTime);
    EXPECT_EQ(order.size(), step);
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(ZoltData::Instance().PendingCount(), 0u);
}

// An exception from a handler has to be caught by the pump and logged. If it escaped, it would
// come out of the loop run below and the second request would stay unanswered.
TEST_F(ZoltDataTest, AFailingHandlerDoesNotStopTheNextReply) {
  Open();
  bool second = false;
  ZoltData::Instance().Send("BadgeService.Get", std::nullopt,
                            [](const CmdDto&) { throw std::runtime_error("boom"); });
  ZoltData::Instance().Send("BadgeService.Get", std::nullopt, [&](const CmdDto&) { second = true; });
  ScopedLogCapture log;
  ASSERT_TRUE(RunUntil([&] { return second; }));
  EXPECT_EQ(log.Count("boom", LogLevel::Error), 1u);
}

TEST_F(ZoltDataTest, ClosedServiceAnswersAtOnceAndStartsNothing) {
  // No Init: no address, so no attempt either.
  std::vector<CmdDto> got;
  EXPECT_FALSE(ZoltData::Instance().CheckConnect());
  // With no connection the handler runs inside this call, before it returns. Callers must
  // therefore be ready for an answer before their next statement.
  ZoltData::Instance().Send("BadgeService.Get", std::nullopt, [&](const CmdDto& r) { got.push_back(r); });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].code, 101);
  EXPECT_EQ(got[0].msg, "send Error");
  EXPECT_EQ(ZoltData::Instance().PendingCount(), 0u);
  EXPECT_EQ(ZoltData::Instance().ReconnectCount(), 0u);
  // Counts raw TCP connections, so even an attempt that never got as far as the handshake would
  // show.
  EXPECT_EQ(backend_->Server().TcpAcceptedCount(), 0u);
}

TEST_F(ZoltDataTest, EveryPendingRequestIsAnsweredOnceWhateverEndsIt) {
  // The first two rows end the connection. The other three deliver a frame that cannot be matched
  // to a request, so every waiting request is failed while the socket stays open.
  const struct {
    const char* name;
    std::function<void(fakes::FakeBackend&)> end;
    const char* msg;  // expected reason in the 101 answers
    bool stays_open;
  } cases[] = {
      {"server closes", [](fakes::FakeBackend& b) { b.Server().CloseAll(4000, "maintenance"); },
       "maintenance", false},
      {"connection drops", [](fakes::FakeBackend& b) { b.Server().DropAll(); }, "", false},
      {"garbage frame", [](fakes::FakeBackend& b) {
         for (auto id : b.Server().OpenConnections()) b.Server().Send(id, "%%% not base64 %%%");
       }, "does not decrypt", true},
      {"frame of another key", [](fakes::FakeBackend& b) {
         // This frame is proper Base64 over real ciphertext, so unlike the row before it fails at
         // the key and not at the decoding.
         auto c = engine::crypto::AesCbcEncrypt(R"({"code":0})", "0123456789abcdef0123456789abcdef",
                                                "fedcba9876543210");
         for (auto id : b.Server().OpenConnections())
           b.Server().Send(id, engine::crypto::Base64Encode(*c));
       }, "does not decrypt", true},
      {"frame that is no reply", [](fakes::FakeBackend& b) {
         // Encoded correctly and valid JSON, but an array and not an object, so it fails only when
         // it is read as a reply.
         for (auto id : b.Server().OpenConnections()) b.Server().Send(id, b.Encode("[1,2,3]"));
       }, "not a reply", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the connection and state of the previous row before opening against the server that
    // row put in place.
    ZoltData::Instance().Reset();
    Open();
    backend_->SetSilent(true);
    std::vector<CmdDto> answers;
    for (int i = 0; i < 4; ++i)
      ZoltData::Instance().Send("BadgeService.Get", std::nullopt,
                                [&](const CmdDto& r) { answers.push_back(r); });
    // All four requests must have reached the server before the failure strikes. Otherwise some
    // might be answered for another reason, such as a failed send.
    ASSERT_TRUE(WaitReal([&] { return backend_->CountOf("BadgeService.Get") >= 4u * 1; }));
    c.end(*backend_);
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 4u; }));
    // Half a second more of loop time would reveal a request answered twice.
    Advance(0.5);  // nothing more comes
    EXPECT_EQ(answers.size(), 4u);
    for (const auto& a : answers) {
      EXPECT_EQ(a.code, 101);
      // For the dropped connection the expected text is empty, which is found in any message, so
      // that row leaves the reason unchecked.
      EXPECT_NE(a.msg.find(c.msg), std::string::npos) << a.msg;
    }
    EXPECT_EQ(ZoltData::Instance().IsConnectOk.load(), c.stays_open);
    EXPECT_EQ(ZoltData::Instance().PendingCount(), 0u);
    backend_->SetSilent(false);
    // A new server starts its request count at zero. With the old one the wait for four requests
    // would be satisfied at once in the next row.
    backend_ = std::make_unique<fakes::FakeBackend>();
    ASSERT_TRUE(backend_->Start());
    // The next row's Open must find the new server's address, so it is written before the loop
    // comes round.
    engine::Settings::Get().Set("backend.endpoints.LOCAL", backend_->Endpoint());
  }
}

TEST_F(ZoltDataTest, RepliesNamingNoPendingRequestAreDroppedAndALateOneAfterACloseToo) {
  Open();
  // The server answers with a request id of its own invention first, then the right one late.
  backend_->SetScript("BadgeService.Get", [](int64_t, const Json&) {
    return std::optional<Reply>(Reply{.silent = true});
  });
  std::vector<CmdDto> answers;
  ZoltData::Instance().Send("BadgeService.Get", std::nullopt,
                            [&](const CmdDto& r) { answers.push_back(r); });
  ASSERT_TRUE(WaitReal([&] { return backend_->CountOf("BadgeService.Get") == 1u; }));
  auto id = backend_->Server().OpenConnections().at(0);
  // The client makes up the request id, so the test reads it from what the server received.
  std::string reqId = backend_->Requests().back().raw["reqId"];
  backend_->Server().Send(id, backend_->Encode(R"({"reqId":"nobody","code":0,"data":"{}"})"));
  Advance(0.2);
  EXPECT_TRUE(answers.empty());
  // Closing answers the waiting request and passes on the close reason as its message.
  backend_->Server().Close(id, 1000, "bye");
  ASSERT_TRUE(RunUntil([&] { return answers.size() == 1u; }));
  EXPECT_EQ(answers[0].msg, "bye");
  // A reply for it, arriving now, finds nobody waiting.
  ZoltData::Instance().AddMessage(CmdDto::LocalError(reqId, "late"));
  Advance(0.2);
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(ZoltDataTest, AReplyWithoutAReadableCodeCountsAsFailed) {
  Open();
  // A missing code and a code that is not a number both turn into 101, while the server's own
  // codes, such as 3, pass through unchanged.
  const struct {
    const char* frame_body;  // members after reqId
    int code;
  } cases[] = {
      {R"("code":0,"data":"1")", 0},
      {R"("data":"1")", 101},
      {R"("code":"zero","data":"1")", 101},
      {R"("code":3,"msg":"no")", 3},
  };
  // The server is kept for all rows and its count runs on, so the wait compares with the running
  // total: 1 for the first row, 4 for the last.
  size_t asked = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame_body);
    ++asked;
    backend_->SetScript("BadgeService.Get", [](int64_t, const Json&) {
      return std::optional<Reply>(Reply{.silent = true});
    });
    std::optional<CmdDto> got;
    ZoltData::Instance().Send("BadgeService.Get", std::nullopt, [&](const CmdDto& r) { got = r; });
    ASSERT_TRUE(WaitReal([&] { return backend_->CountOf("BadgeService.Get") == asked; }));
    std::string reqId = backend_->Requests().back().raw["reqId"];
    auto conn = backend_->Server().OpenConnections().at(0);
    // The first row gives {"reqId":"<id>","code":0,"data":"1"}, with the id of the request just
    // sent.
    backend_->Server().Send(conn, backend_->Encode(R"({"reqId":")" + reqId + "\"," + c.frame_body + "}"));
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->code, c.code);
  }
}

TEST_F(ZoltDataTest, AServerThatNeverAnswersCostsATimeOutNotAHang) {
  // The handshake stalls: the attempt ends through the close callback.
  backend_->Server().SetHandshakeMode(fakes::FakeWsServer::HandshakeMode::Stall);
  ZoltData::Instance().Init(5, appId_, appKey_, SERVICE_ENV::LOCAL);
  // The two flags differ: this one says that an attempt is under way, while IsConnectOk says that
  // the connection is open.
  EXPECT_TRUE(ZoltData::Instance().IsConnect.load());
  EXPECT_FALSE(ZoltData::Instance().CheckConnect());  // an attempt is under way: no second one
  EXPECT_EQ(ZoltData::Instance().ReconnectCount(), 1u);
  // No frames run here, so the stalled attempt has to end by itself, without help from the loop.
  ASSERT_TRUE(WaitReal([] { return !ZoltData::Instance().IsConnect.load(); }, std::chrono::seconds(6)));
  EXPECT_FALSE(ZoltData::Instance().IsConnectOk.load());

  // The handshake works but requests go unanswered: the reply time-out answers them.
  backend_->Server().SetHandshakeMode(fakes::FakeWsServer::HandshakeMode::Accept);
  // Asked repeatedly because the check returns false while the attempt is still under way, and
  // true only once the connection is open.
  ASSERT_TRUE(RunUntil([] { return ZoltData::Instance().CheckConnect(); }));
  backend_->SetSilent(true);
  std::vector<CmdDto> got;
  ZoltData::Instance().Send("TeamService.RecomTeam", Json::object(), [&](const CmdDto& r) { got.push_back(r); });
  // The two advances bracket the limit: nothing at 29 s, one answer by 31 s.
  Advance(29.0);
  EXPECT_TRUE(got.empty());
  Advance(2.0);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].code, 101);
  EXPECT_EQ(got[0].msg, "time out");
  EXPECT_EQ(ZoltData::Instance().PendingCount(), 0u);
}

TEST_F(ZoltDataTest, ASecondInitReplacesTheSocketAndAnswersItsRequests) {
  Open(1);
  backend_->SetSilent(true);
  std::vector<CmdDto> got;
  ZoltData::Instance().Send("BadgeService.Get", std::nullopt, [&](const CmdDto& r) { got.push_back(r); });
  // Replacing the socket does not carry its waiting request over to the new one. The request is
  // answered with 101 and has to be sent again by its caller.
  ZoltData::Instance().Init(2, appId_, appKey_, SERVICE_ENV::LOCAL);
  ASSERT_TRUE(RunUntil([&] { return got.size() == 1u && ZoltData::Instance().IsConnectOk; }));
  EXPECT_EQ(got[0].code, 101);
  ASSERT_TRUE(WaitReal([&] { return backend_->Server().Targets().size() == 2u; }));
  EXPECT_EQ(backend_->Server().Targets()[1], "/websocket/" + appId_ + "/2");
  // The old socket may still report its close after the new one is open, and that must not answer
  // the request a second time.
  Advance(1.0);
  EXPECT_EQ(got.size(), 1u);
}

TEST_F(ZoltDataTest, ALateCloseOfAReplacedSocketLeavesTheNewAttemptConnected) {
  auto& zd = ZoltData::Instance();
  static std::atomic<bool> armed{false}, inClose{false};
  // Statics keep their values between runs in one process, so both are set back before the hook is
  // installed.
  armed = false;
  inClose = false;
  // The old socket's close is held between its check and its writes while the new attempt
  // would connect; it must not clear the new attempt's flags afterwards. Set before the worker
  // starts, so that only atomics are shared with it.
  zd.closeCheckedForTests = [this] {
    // The exchange lets only the first close after arming be held. Closes that follow return at
    // once.
    if (!armed.exchange(false)) return;
    inClose = true;
    // Gives the new attempt up to 500 ms to reach the server while the old close is held. If the
    // client makes it wait for the close, this simply runs out.
    fakes::FakeWsServer::WaitFor([&] { return backend_->Server().Targets().size() >= 2u; },
                                 std::chrono::milliseconds(500));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  };
  Open(1);
  armed = true;
  backend_->Server().CloseAll(1000, "server going away");
  // Init must be called while the old close is inside the hook, since that overlap is what is
  // being tested.
  ASSERT_TRUE(WaitReal([&] { return inClose.load(); }));
  zd.Init(2, appId_, appKey_, SERVICE_ENV::LOCAL);
  ASSERT_TRUE(RunUntil([&] { return zd.IsConnectOk.load(); }));
  Advance(1.0);
  EXPECT_TRUE(zd.IsConnectOk.load());
  EXPECT_TRUE(zd.CheckConnect());
  // One attempt for each Init makes two. A third would mean the flags had been cleared and the
  // check had started over.
  EXPECT_EQ(zd.ReconnectCount(), 2u) << "a connection check abandoned the open attempt";
}

TEST_F(ZoltDataTest, TimeOutsFollowTheSteadyClockAndComeOnePerStep) {
  Open(3);
  backend_->SetSilent(true);
  std::vector<CmdDto> got;
  for (int i = 0; i < 3; ++i)
    ZoltData::Instance().Send("BadgeService.Get", std::nullopt, [&](const CmdDto& r) { got.push_back(r); });
  // Were time-outs measured by the device clock, this jump would expire all three requests at
  // once.
  g_device_shift = int64_t{3600} * 1000;  // the player moves the device clock an hour ahead
  Advance(1.0);
  EXPECT_TRUE(got.empty());
  g_device_shift = -int64_t{3600} * 1000;  // and back past the start
  // 1.0 and 28.5 make 29.5 s since sending, still under the limit. With the clock moved back, a
  // device-clock time-out would now come about an hour late.
  Advance(28.5);
  EXPECT_TRUE(got.empty());
  ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
  // Queued like replies: the pump hands out one per fixed step, never all three at once.
  EXPECT_EQ(got.size(), 1u);
  // Ten frames are ample for the two left over, and the bound keeps a stuck queue from hanging the
  // test.
  for (int frames = 0; frames < 10 && got.size() < 3u; ++frames) {
    const size_t before = got.size();
    Frame();
    EXPECT_LE(got.size(), before + 1);
  }
  ASSERT_EQ(got.size(), 3u);
  for (const CmdDto& r : got) EXPECT_EQ(r.msg, ZoltData::kTimeOut);
  EXPECT_EQ(ZoltData::Instance().PendingCount(), 0u);
}

TEST_F(ZoltDataTest, EditorRunsNeverOpenProductionAndProductionNeedsTls) {
  // An editor run asked for FORMAL takes LOCAL (the fake service here).
  ZoltData::Instance().Init(31, appId_, appKey_, SERVICE_ENV::FORMAL);
  EXPECT_EQ(ZoltData::Instance().Environment(), SERVICE_ENV::LOCAL);
  ASSERT_TRUE(RunUntil([] { return ZoltData::Instance().IsConnectOk.load(); }));

  // A device run with a FORMAL endpoint that is not wss stays closed.
  ZoltData::Instance().Reset();
  engine::App::SetMode(engine::PlatformMode::Device);
  auto& s = engine::Settings::Get();
  // The settings are shared by the whole process, so the real values are kept here and written
  // back at the end, together with the mode.
  const std::string formal = s.GetString("backend.endpoints.FORMAL");
  const std::string env = s.GetString("backend.environment");
  s.Set("backend.environment", "FORMAL");
  // The fake server's address is plain ws, so used as the production endpoint it has to be
  // refused.
  s.Set("backend.endpoints.FORMAL", backend_->Endpoint());
  ScopedLogCapture log;
  ZoltData::Instance().Init(31, appId_, appKey_, SERVICE_ENV::FORMAL);
  // The missing address is what keeps the connection check below from starting anything.
  EXPECT_FALSE(ZoltData::Instance().SocketUrl.has_value());
  EXPECT_EQ(log.Count("must be wss", LogLevel::Error), 1u);
  EXPECT_FALSE(ZoltData::Instance().CheckConnect());
  // The editor half of this test did connect, so a count of 0 also relies on Reset having cleared
  // it.
  EXPECT_EQ(ZoltData::Instance().ReconnectCount(), 0u);  // no attempt at all
  s.Set("backend.endpoints.FORMAL", formal);
  s.Set("backend.environment", env);
  engine::App::SetMode(engine::PlatformMode::Editor);
}

TEST_F(ZoltDataTest, NeitherCredentialsNorTheAddressPathAreLogged) {
  // Capturing starts before the connection opens, because the lines about connecting are the
  // likeliest to contain the address.
  ScopedLogCapture log;
  Open(123456);
  bool done = false;
  ZoltData::Instance().Send("UserService.Rank", Json::object(), [&](const CmdDto&) { done = true; });
  ASSERT_TRUE(RunUntil([&] { return done; }));
  backend_->Server().CloseAll(1000, "bye");
  ASSERT_TRUE(RunUntil([] { return !ZoltData::Instance().IsConnectOk; }));
  // An empty log would let the loop below pass without checking a line.
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_TRUE(log.Contains("ZoltData: connecting to ws://127.0.0.1:"));
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find(appId_), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(appKey_), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("/websocket"), std::string::npos) << line.text;
  }
}

TEST_F(ZoltDataTest, ListenersHearTheirCommandAfterTheHandler) {
  Open();
  std::vector<std::string> heard;
  auto token = ZoltData::Instance().AddListener("BadgeService.Get", [&](const CmdDto&) { heard.push_back("listener"); });
  ZoltData::Instance().Send("BadgeService.Get", std::nullopt, [&](const CmdDto&) { heard.push_back("handler"); });
  ASSERT_TRUE(RunUntil([&] { return heard.size() == 2u; }));
  EXPECT_EQ(heard, (std::vector<std::string>{"handler", "listener"}));
  // Removing the last listener must also remove the command's entry, so that nothing is left
  // behind in the table.
  ZoltData::Instance().UnListener("BadgeService.Get", token);
  EXPECT_TRUE(ZoltData::Instance().manager->ListenerCall.empty());
}

TEST_F(ZoltDataTest, ResumeReconnectsALostSocket) {
  Open();
  backend_->Server().DropAll();
  ASSERT_TRUE(RunUntil([] { return !ZoltData::Instance().IsConnectOk; }));
  // Read after the drop and compared relatively, so the test does not depend on how many attempts
  // came before.
  const uint64_t attempts = ZoltData::Instance().ReconnectCount();
  ZoltData::Instance().manager->OnApplicationPause(true);
  EXPECT_EQ(ZoltData::Instance().ReconnectCount(), attempts);
  ZoltData::Instance().manager->OnApplicationPause(false);
  // The attempt is counted within the resume call itself, before any frame runs.
  EXPECT_EQ(ZoltData::Instance().ReconnectCount(), attempts + 1);
  ASSERT_TRUE(RunUntil([] { return ZoltData::Instance().IsConnectOk.load(); }));
}

TEST(EncryUtilTest, CipherAndDigestsMatchPublishedValues) {
  EXPECT_EQ(EncryUtil::MD5Encrypt("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // The two SHA-1 helpers give the same digest and differ only in letter case, so their results
  // cannot be compared as plain text.
  EXPECT_EQ(EncryUtil::SHA1Encrypt("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(EncryUtil::Sha1Signature("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // An encoding name it does not accept gives an empty text and no exception, so callers have to
  // check for it.
  EXPECT_EQ(EncryUtil::Sha1Signature("abc", "latin-1"), "");
  const std::string key(32, 'k'), iv(16, 'i');
  // The texts cover nothing at all, 7 bytes, 4096 bytes (a whole number of 16-byte blocks) and
  // multi-byte characters.
  for (std::string plain : {std::string(), std::string("{\"a\":1}"), std::string(4096, 'x'),
                            std::string("中文 ✓")}) {
    auto frame = EncryUtil::Encrypt(plain, iv, key);
    ASSERT_TRUE(frame);
    EXPECT_EQ(EncryUtil::Decrypt(*frame, iv, key), plain);
  }
  const struct {
    const char* name;
    std::string frame, iv, key;
  } bad[] = {{"short key", "", iv, std::string(15, 'k')},
             {"not base64", "@@@@", iv, key},
             {"wrong key", *EncryUtil::Encrypt("hello", iv, key), iv, std::string(32, 'z')}};
  for (const auto& b : bad) {
    SCOPED_TRACE(b.name);
    std::string error;
    // An empty frame marks the row that must already fail while encrypting, because of its 15-byte
    // key. The others fail while decrypting.
    if (b.frame.empty()) {
      EXPECT_FALSE(EncryUtil::Encrypt("x", b.iv, b.key, &error));
    } else {
      EXPECT_FALSE(EncryUtil::Decrypt(b.frame, b.iv, b.key, &error));
    }
    EXPECT_FALSE(error.empty());
  }
}

TEST(CmdDtoTest, PayloadReadsAsItsTypeOrNotAtAll) {
  CmdDto r;
  EXPECT_FALSE(r.ConvertData<std::vector<int>>());
  r.data = "[1,2]";
  EXPECT_EQ(r.ConvertData<std::vector<int>>(), (std::vector<int>{1, 2}));
  // Starts after the check on an empty payload, so only the mismatch below is counted.
  ScopedLogCapture log;
  // Valid JSON of the wrong shape, so the failure comes from the requested type and not from
  // parsing.
  r.data = R"({"not":"a list"})";
  EXPECT_FALSE(r.ConvertData<std::vector<int>>());
  EXPECT_EQ(log.Count("does not read", LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace brelm::testing
