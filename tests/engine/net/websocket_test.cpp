/*
 * Drives a WebSocket client against a scriptable fake server and checks which reports it makes, in
 * what order and how often. Client and server work on threads of their own, so a test waits for a
 * recorded event or a server counter before it judges. The usual path is to set the callbacks,
 * connect, wait for the opening, send, and wait for the echo; other tests break that path by
 * stalling, refusing, dropping or destroying at a chosen moment. Where a report must not come, the
 * test sleeps briefly and then counts.
 */
#include "engine/net/websocket.h"

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "tests/engine/net/ws_recorder.h"
#include "tests/fakes/fake_ws_server.h"

namespace brelm {
namespace {

using engine::ScopedLogCapture;
using engine::WebSocketClient;
using engine::WebSocketOptions;
using fakes::FakeWsServer;
using test::WsEvent;
using test::WsRecorder;
using namespace std::chrono_literals;

// Changes only the connect time-out. The default leaves ample time for a handshake on loopback,
// while tests of failing attempts pass a shorter one.
WebSocketOptions Quick(std::chrono::milliseconds timeout = 2s) {
  WebSocketOptions options;
  options.connect_timeout = timeout;
  return options;
}

class WebSocketTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the framework skip the test body, so the tests can rely on a
  // running server.
  void SetUp() override { ASSERT_TRUE(server_.Start()); }

  // A connected client; the recorder sees everything it reports, and the server counts the
  // connection open (the client may hear the handshake's answer before the server's thread has
  // taken the connection in, and a close sent before that closes nothing).
  std::unique_ptr<WebSocketClient> Open(const std::string& path = "/websocket") {
    auto client = std::make_unique<WebSocketClient>(Quick());
    // Set before Connect, so that the opening cannot be missed.
    client->SetCallbacks(recorder_.Callbacks());
    client->Connect(server_.Url(path));
    EXPECT_TRUE(recorder_.WaitFor(WsEvent::Open));
    EXPECT_TRUE(FakeWsServer::WaitFor([&] { return !server_.OpenConnections().empty(); }));
    return client;
  }

  // Both are fixture members and so outlive a client local to a test body; the client's callbacks
  // point into recorder_.
  FakeWsServer server_;
  WsRecorder recorder_;
};

TEST_F(WebSocketTest, EchoesTextExactlyAndClosesWithOurCode) {
  ScopedLogCapture log;
  // The path carries ids: they must never reach the log.
  auto client = Open("/websocket/AppIdInPath/98765");
  EXPECT_TRUE(client->IsOpen());

  // A short text, one with multi-byte UTF-8, and one of 102400 bytes, which is past 65535 and so
  // needs the protocol's 64-bit length field.
  const std::vector<std::string> texts = {"hello", "体力已满", std::string(100 * 1024, 'x')};
  for (const auto& text : texts) client->Send(text, recorder_.Completion());
  ASSERT_TRUE(recorder_.WaitFor(WsEvent::Message, texts.size()));
  EXPECT_EQ(recorder_.Texts(WsEvent::Message), texts);
  // Not waited for separately: a frame's completion is expected to be reported by the time the
  // echoes are in.
  EXPECT_EQ(recorder_.Count(WsEvent::Sent), texts.size());
  EXPECT_EQ(server_.Targets(), std::vector<std::string>{"/websocket/AppIdInPath/98765"});

  client->Close(1000, "done");
  ASSERT_TRUE(recorder_.WaitFor(WsEvent::Close));
  auto events = recorder_.Events();
  EXPECT_EQ(events.back().kind, WsEvent::Close);
  EXPECT_EQ(events.back().code, 1000);
  EXPECT_EQ(events.back().text, "done");
  EXPECT_FALSE(client->IsOpen());
  EXPECT_EQ(recorder_.Count(WsEvent::Error), 0u);
  EXPECT_TRUE(recorder_.AllOnOtherThread());

  // The log may name the host and port, but neither path nor message text.
  std::string host_port = "127.0.0.1:" + std::to_string(server_.Port());
  EXPECT_TRUE(log.Contains(host_port));
  EXPECT_FALSE(log.Contains("98765"));
  EXPECT_FALSE(log.Contains("AppIdInPath"));
  EXPECT_FALSE(log.Contains("体力已满"));
}

TEST_F(WebSocketTest, ServerCloseReportsItsCodeAndReasonOnce) {
  auto client = Open();
  server_.CloseAll(4001, "bye");
  ASSERT_TRUE(recorder_.WaitFor(WsEvent::Close));
  std::this_thread::sleep_for(50ms);  // room for a wrong second report
  auto events = recorder_.Events();
  // The opening and one close; a second close or an error would make it three.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].code, 4001);
  EXPECT_EQ(events[1].text, "bye");
  EXPECT_FALSE(client->IsOpen());
}

TEST_F(WebSocketTest, LostConnectionReportsErrorThenAbnormalClose) {
  auto client = Open();
  server_.DropAll();
  ASSERT_TRUE(recorder_.WaitFor(WsEvent::Close));
  auto events = recorder_.Events();
  // Opening, error, close, in that order; the close repeats the error's message as its reason.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].kind, WsEvent::Error);
  EXPECT_EQ(events[2].code, WebSocketClient::kAbnormalClose);
  EXPECT_EQ(events[2].text, events[1].text);

  // After its close the same client may send (and fail) and connect again.
  client->Send("late", recorder_.Completion());
  ASSERT_TRUE(recorder_.WaitFor(WsEvent::SendFailed));
  client->Connect(server_.Url("/again"));
  // The recorder keeps its events across connections, so the second opening is number 2.
  ASSERT_TRUE(recorder_.WaitFor(WsEvent::Open, 2));
  client->Send("ping");
  ASSERT_TRUE(recorder_.WaitFor(WsEvent::Message));
  EXPECT_EQ(recorder_.Texts(WsEvent::Message).back(), "ping");
}

TEST_F(WebSocketTest, SendsBeforeOpenGoOutInOrderOnOpen) {
  WebSocketClient client(Quick());
  client.SetCallbacks(recorder_.Callbacks());
  client.Connect(server_.Url());
  // Sent without waiting for the opening, so the client has to hold these frames back and keep
  // their order.
  for (const char* text : {"one", "two", "three"}) client.Send(text, recorder_.Completion());
  ASSERT_TRUE(recorder_.WaitFor(WsEvent::Message, 3));
  EXPECT_EQ(server_.Received(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(recorder_.Texts(WsEvent::Message), server_.Received());
  // Their completions came after the opening, not at the time of Send.
  EXPECT_LT(recorder_.IndexOf(WsEvent::Open), recorder_.IndexOf(WsEvent::Sent));
}

TEST_F(WebSocketTest, SecondConnectWhileOpenIsIgnored) {
  ScopedLogCapture log;
  auto client = Open();
  client->Connect(server_.Url());
  client->Send("still here");
  // The echo shows that the first connection still works, and the count below that no second one
  // was made.
  ASSERT_TRUE(recorder_.WaitFor(WsEvent::Message));
  EXPECT_EQ(server_.AcceptedCount(), 1u);
  EXPECT_TRUE(client->IsOpen());
  EXPECT_TRUE(log.Contains("Connect ignored"));
}

// Every attempt that never opens ends with exactly one close (1006), no open and no error, and
// fails the frames queued for it.
struct FailedAttempt {
  const char* name;
  // Matters only when the attempt gets as far as the server; the stopped server and the bad
  // addresses never reach it.
  FakeWsServer::HandshakeMode mode;
  bool stop_server;
  const char* url;  // nullptr: the server's own
  const char* reason_has;
};
// The test framework finds this by argument-dependent lookup and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const FailedAttempt& attempt, std::ostream* os) {
  *os << attempt.name;
}

class FailedAttemptTest : public ::testing::TestWithParam<FailedAttempt> {};

TEST_P(FailedAttemptTest, EndsWithOneCloseAndNoOpen) {
  const auto& param = GetParam();
  FakeWsServer server;
  ASSERT_TRUE(server.Start());
  server.SetHandshakeMode(param.mode);
  if (param.stop_server) server.Stop();  // nothing listens on that port any more

  WsRecorder recorder;
  // The stalled case has only this time-out to end it, so it is kept short.
  WebSocketClient client(Quick(300ms));
  client.SetCallbacks(recorder.Callbacks());
  auto started = std::chrono::steady_clock::now();
  client.Connect(param.url ? std::string(param.url) : server.Url("/websocket"));
  // Queued while the attempt is still under way or has just failed; in both cases its completion
  // has to report a failure.
  client.Send("queued", recorder.Completion());
  // Far below the OS's own connect limits: the attempt's time-out must end it.
  ASSERT_TRUE(recorder.WaitFor(WsEvent::Close, 1, 3s));
  auto elapsed = std::chrono::steady_clock::now() - started;
  EXPECT_LT(elapsed, 3s);

  ASSERT_TRUE(recorder.WaitFor(WsEvent::SendFailed));
  // Leaves room for a second close or a late error before the counts are taken.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(recorder.Count(WsEvent::Close), 1u);
  EXPECT_EQ(recorder.Count(WsEvent::Open), 0u);
  EXPECT_EQ(recorder.Count(WsEvent::Error), 0u);
  EXPECT_FALSE(client.IsOpen());
  for (const auto& e : recorder.Events()) {
    if (e.kind != WsEvent::Close) continue;
    EXPECT_EQ(e.code, WebSocketClient::kAbnormalClose);
    EXPECT_NE(e.text.find(param.reason_has), std::string::npos) << e.text;
  }
  // Counts finished WebSocket handshakes, not TCP connections, so it stays 0 even where the server
  // took the connection and then stalled or declined.
  EXPECT_EQ(server.AcceptedCount(), 0u);
}

// "Refused" fails at TCP level because the server is stopped, whereas "Declined" connects and is
// turned away in the handshake. The names become part of the test names, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Attempts, FailedAttemptTest,
    ::testing::Values(FailedAttempt{"Refused", FakeWsServer::HandshakeMode::Accept, true, nullptr,
                                    "connect:"},
                      FailedAttempt{"Stalled", FakeWsServer::HandshakeMode::Stall, false, nullptr,
                                    "connect timed out"},
                      FailedAttempt{"Declined", FakeWsServer::HandshakeMode::Refuse, false, nullptr,
                                    "handshake:"},
                      FailedAttempt{"HttpScheme", FakeWsServer::HandshakeMode::Accept, false,
                                    "http://127.0.0.1:1/websocket", "bad url"},
                      FailedAttempt{"NoHost", FakeWsServer::HandshakeMode::Accept, false,
                                    "ws:///websocket", "bad url"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebSocketTest, CloseDuringAttemptEndsItWithOurCode) {
  server_.SetHandshakeMode(FakeWsServer::HandshakeMode::Stall);
  // The time-out is longer than the 2 s wait for the close below, so a close that arrives in time
  // must come from Close and not from the time-out.
  WebSocketClient client(Quick(5s));
  client.SetCallbacks(recorder_.Callbacks());
  client.Connect(server_.Url());
  // Makes sure the attempt is already in its handshake when Close is called, rather than not yet
  // connected.
  ASSERT_TRUE(FakeWsServer::WaitFor([&] { return server_.TcpAcceptedCount() == 1; }));
  client.Close(4000, "give up");
  ASSERT_TRUE(recorder_.WaitFor(WsEvent::Close, 1, 2s));
  auto events = recorder_.Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, 4000);
  EXPECT_EQ(events[0].text, "give up");
}

// Destroying the client at any stage returns promptly and nothing is reported afterwards.
enum class Stage { Connecting, OpenWithRepliesInFlight, InsideOwnCallback };

class DestroyTest : public ::testing::TestWithParam<Stage> {};

TEST_P(DestroyTest, NoCallbackAfterDestruction) {
  FakeWsServer server;
  ASSERT_TRUE(server.Start());
  WsRecorder recorder;
  auto client = std::make_unique<WebSocketClient>(Quick());
  // Set on the client's worker thread in one stage and read on the test thread, hence atomic.
  std::atomic<bool> destroyed{false};

  switch (GetParam()) {
    case Stage::Connecting:
      server.SetHandshakeMode(FakeWsServer::HandshakeMode::Stall);
      client->SetCallbacks(recorder.Callbacks());
      client->Connect(server.Url());
      ASSERT_TRUE(FakeWsServer::WaitFor([&] { return server.TcpAcceptedCount() == 1; }));
      break;
    case Stage::OpenWithRepliesInFlight:
      // Delayed replies mean that after the first message others are still on their way when the
      // client is destroyed.
      server.SetReplyDelay(30ms);
      client->SetCallbacks(recorder.Callbacks());
      client->Connect(server.Url());
      ASSERT_TRUE(recorder.WaitFor(WsEvent::Open));
      for (int i = 0; i < 20; ++i)
        client->Send("frame " + std::to_string(i), recorder.Completion());
      ASSERT_TRUE(recorder.WaitFor(WsEvent::Message));
      break;
    case Stage::InsideOwnCallback: {
      auto callbacks = recorder.Callbacks();
      auto record = callbacks.onMessage;
      // record belongs to this block and is captured by value, since the handler may run after the
      // block ends; client and destroyed live as long as the test and are captured by reference.
      callbacks.onMessage = [&, record](const std::string& text) {
        record(text);
        client.reset();  // from the worker thread itself
        destroyed = true;
      };
      client->SetCallbacks(callbacks);
      client->Connect(server.Url());
      ASSERT_TRUE(recorder.WaitFor(WsEvent::Open));
      client->Send("a");
      // Its reply would be a second message if a client destroyed in its first callback still
      // reported.
      client->Send("b");
      ASSERT_TRUE(FakeWsServer::WaitFor([&] { return destroyed.load(); }));
      break;
    }
  }

  if (!destroyed) client.reset();
  // Taken once destruction is complete, so any later growth of the list is a callback that came
  // too late.
  size_t seen = recorder.Events().size();
  ASSERT_TRUE(FakeWsServer::WaitFor([&] { return server.OpenConnections().empty(); }));
  // Longer than the 30 ms reply delay, which gives a stray callback time to show itself.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(recorder.Events().size(), seen);
  // Destruction is silent: unlike Close, it produces no close event.
  EXPECT_EQ(recorder.Count(WsEvent::Close), 0u);
}

INSTANTIATE_TEST_SUITE_P(Stages, DestroyTest,
                         ::testing::Values(Stage::Connecting, Stage::OpenWithRepliesInFlight,
                                           Stage::InsideOwnCallback));

TEST(WebSocketCallbacks, ThrowingCallbackIsLoggedAndTheClientGoesOn) {
  ScopedLogCapture log;
  FakeWsServer server;
  ASSERT_TRUE(server.Start());
  WsRecorder recorder;
  auto callbacks = recorder.Callbacks();
  auto record = callbacks.onMessage;
  // Records before it throws, so "boom" counts as a message too and the wait below can ask for
  // two.
  callbacks.onMessage = [record](const std::string& text) {
    record(text);
    if (text == "boom") throw std::runtime_error("handler failed");
  };
  WebSocketClient client(Quick());
  client.SetCallbacks(callbacks);
  client.Connect(server.Url());
  client.Send("boom");
  client.Send("after");
  ASSERT_TRUE(recorder.WaitFor(WsEvent::Message, 2));
  EXPECT_EQ(recorder.Texts(WsEvent::Message).back(), "after");
  // The exception's own text has to be in the log, once and as an error.
  EXPECT_EQ(log.Count("handler failed", engine::LogLevel::Error), 1u);
}

TEST(WebSocketOptions, ConnectTimeOutComesFromSettingsWithASaneFallback) {
  auto& settings = engine::Settings::Get();
  const char* key = "backend.connect_timeout_seconds";
  std::optional<nlohmann::json> saved;
  // Copied, because the loop below overwrites the value in the settings object the rest of the
  // program shares.
  if (const auto* value = settings.Find(key)) saved = *value;
  // Positive numbers are seconds and may have a fraction: 1.5 becomes 1500 ms. Zero, negative
  // numbers, strings and null all give the fallback of 5000 ms.
  const std::pair<nlohmann::json, std::chrono::milliseconds> cases[] = {
      {1.5, 1500ms}, {7, 7000ms}, {0, 5000ms}, {-2, 5000ms}, {"3", 5000ms}, {nullptr, 5000ms}};
  for (const auto& [value, expected] : cases) {
    settings.Set(key, value);
    EXPECT_EQ(WebSocketOptions::FromSettings().connect_timeout, expected) << value.dump();
  }
  // A key that was not set before is left null, which reads as the fallback, as the last case
  // shows.
  settings.Set(key, saved.value_or(nullptr));
}

TEST(FakeWsServerKnobs, DelayKeepsOrderGarbleHitsOnlyTheNextFramesRestartKeepsPort) {
  FakeWsServer server;
  ASSERT_TRUE(server.Start());
  // Two replies per message make it visible whether garbling counts single frames or whole
  // batches: of the four replies only "a-1" is changed.
  server.SetHooks({.onMessage = [](FakeWsServer::ConnectionId, const std::string& text) {
    return std::vector<std::string>{text + "-1", text + "-2"};
  }});
  server.SetReplyDelay(20ms);
  server.GarbleNextFrames(1);

  WsRecorder recorder;
  WebSocketClient client(Quick());
  client.SetCallbacks(recorder.Callbacks());
  client.Connect(server.Url());
  client.Send("a");
  client.Send("b");
  ASSERT_TRUE(recorder.WaitFor(WsEvent::Message, 4));
  EXPECT_EQ(recorder.Texts(WsEvent::Message),
            (std::vector<std::string>{FakeWsServer::Garble("a-1"), "a-2", "b-1", "b-2"}));

  uint16_t port = server.Port();
  ASSERT_TRUE(server.Restart());
  EXPECT_EQ(server.Port(), port);
  // Has to come before the next Connect, which the client would ignore while it still holds the
  // old connection open.
  ASSERT_TRUE(recorder.WaitFor(WsEvent::Close));  // the restart dropped us
  client.Connect(server.Url());
  ASSERT_TRUE(recorder.WaitFor(WsEvent::Open, 2));
  // The client can see its opening before the server's accept handler has counted it.
  EXPECT_TRUE(FakeWsServer::WaitFor([&] { return server.AcceptedCount() == 2; }));
}

}  // namespace
}  // namespace brelm
