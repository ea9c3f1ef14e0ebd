// Round trip of one 4 KB text frame over loopback: client send -> fake server echo -> client
// callback -> the waiting thread. This is what one data-service request costs on the wire side.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>

#include "engine/net/websocket.h"
#include "tests/fakes/fake_ws_server.h"

namespace {

using brelm::engine::WebSocketClient;
using brelm::engine::WebSocketOptions;
using brelm::fakes::FakeWsServer;

// Times a 4096-byte message from Send until the reply callback has woken the benchmark thread. The
// callbacks set open and count replies under one mutex, and the benchmark waits on the condition
// variable for either to change. One message is in flight at a time.
void BM_WebSocketRoundTrip4KB(benchmark::State& state) {
  FakeWsServer server;
  if (!server.Start()) {
    state.SkipWithError("fake server did not start");
    return;
  }
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  size_t replies = 0;
  WebSocketOptions options;
  // Declared after the server, the mutex and the counters, so it is destroyed before the things
  // its callbacks refer to.
  WebSocketClient client(options);
  client.SetCallbacks({
      .onOpen =
          [&] {
            std::lock_guard lock(mutex);
            open = true;
            changed.notify_all();
          },
      .onMessage =
          [&](const std::string&) {
            std::lock_guard lock(mutex);
            ++replies;
            changed.notify_all();
          },
  });
  client.Connect(server.Url("/websocket"));
  {
    std::unique_lock lock(mutex);
    if (!changed.wait_for(lock, std::chrono::seconds(5), [&] { return open; })) {
      state.SkipWithError("no connection");
      return;
    }
  }
  const std::string payload(4096, 'q');
  for (auto _ : state) {
    size_t want;
    {
      std::lock_guard lock(mutex);
      // The target is taken before sending, so a reply that arrives before the wait begins still
      // counts: with 7 replies so far, the wait ends at 8.
      want = replies + 1;
    }
    client.Send(payload);
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return replies >= want; });
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * 4096);
  client.SetCallbacks({});
}
// Wall time is needed because the thread mostly sleeps, which CPU time would not show.
BENCHMARK(BM_WebSocketRoundTrip4KB)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
