// 1,000 requests through a data service that drops connections (one request in a hundred ends
// its connection, so most of the run's connections die under it), delays replies up to 2 s,
// garbles a twentieth of its frames and restarts twice. Every handler must run exactly once, on
// the main thread, and nothing may stay pending. The delays are real; the game's clock is the
// loop's virtual one.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <thread>

#include "tests/src/backend/backend_fixture.h"

namespace brelm::testing {
namespace {

class ChaosTest : public BackendTest {};

TEST_F(ChaosTest, EveryRequestIsAnsweredExactlyOnceOnTheMainThread) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  constexpr int kRequests = 1000;
  backend_->SetChaos({.drop_connection = 0.01,
                      .max_delay = std::chrono::milliseconds(2000),
                      .garble = 0.05,
                      .seed = 20240301});
  Open(31337);
  const auto main_thread = std::this_thread::get_id();
  std::map<int, int> answers;
  int off_thread = 0, ok = 0, failed = 0;
  int sent = 0, restarts = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(50);
  while ((sent < kRequests || ZoltData::Instance().PendingCount() > 0 ||
          ZoltData::Instance().QueuedCount() > 0) &&
         std::chrono::steady_clock::now() < deadline) {
    for (int k = 0; k < 1 && sent < kRequests; ++k, ++sent) {
      const int n = sent;
      static const char* kCmds[] = {"BadgeService.Get", "FlyingService.Rank", "TeamService.RecomTeam",
                                    "LevelService.GameWin", "keep_heart"};
      ZoltData::Instance().Send(kCmds[n % 5], engine::json::Json{{"ClearNum", 1}},
                                [&, n](const CmdDto& r) {
                                  if (std::this_thread::get_id() != main_thread) ++off_thread;
                                  ++answers[n];
                                  (r.code == 0 ? ok : failed)++;
                                });
    }
    if ((sent == 300 || sent == 700) && restarts < (sent == 300 ? 1 : 2)) {
      ++restarts;
      ASSERT_TRUE(backend_->Restart());
    }
    // Lost sockets come back through the services' CheckConnect; the heartbeat would too.
    ZoltData::Instance().CheckConnect();
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(sent, kRequests);
  EXPECT_EQ(static_cast<int>(answers.size()), kRequests);
  int twice = 0;
  for (auto& [n, count] : answers) twice += count != 1;
  EXPECT_EQ(twice, 0);
  EXPECT_EQ(off_thread, 0);
  EXPECT_EQ(ZoltData::Instance().PendingCount(), 0u);
  EXPECT_EQ(ZoltData::Instance().QueuedCount(), 0u);
  EXPECT_GT(ok, 0);
  std::printf(
      "chaos: requests %d, answered %zu (ok %d, code 101 or error %d), connection attempts %llu, "
      "server dropped %llu connections, garbled %llu replies, restarts %d\n",
      sent, answers.size(), ok, failed,
      static_cast<unsigned long long>(ZoltData::Instance().ReconnectCount()),
      static_cast<unsigned long long>(backend_->DroppedConnections()),
      static_cast<unsigned long long>(backend_->GarbledReplies()), restarts);
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
}

}  // namespace
}  // namespace brelm::testing
