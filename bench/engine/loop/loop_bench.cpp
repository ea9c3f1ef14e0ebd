#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/core.h"
#include "engine/loop/loop.h"

namespace brelm::engine {
namespace {

class Owner : public Component {};

// The idle wait's question on a still screen: how long until the nearest of many timed routines
// and delayed calls, on the real clock, so that deadlines close together are coalesced too.
void BM_IdleSecondsManyTimers(benchmark::State& state) {
  World::Get().Reset();
  Loop& loop = Loop::Get();
  loop.Reset();
  loop.SetClock(std::make_shared<RealClock>());
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto* owner = GameObject::Create("T" + std::to_string(i))->AddComponent<Owner>();
    StartCoroutine(owner, [](double s) -> Routine { co_await WaitForSeconds{s}; }(2 + 0.001 * i));
    if (i % 2)
      StartCoroutine(owner, [](double s) -> Routine { co_await WaitForSecondsRealtime{s}; }(200 + i));
    Invoke(3 + 0.002 * i, [] {}, owner);
  }
  // Game time stands still between frames: the game-time deadlines stay where they are.
  loop.RunFrames(2);  // the owners' starts are behind, nothing needs the next frame
  if (loop.IdleSeconds() >= Loop::kIdleMaxSeconds)
    state.SkipWithError(("not waiting for a timer: " + loop.IdleReason()).c_str());
  for (auto _ : state) benchmark::DoNotOptimize(loop.IdleSeconds());
  state.SetItemsProcessed(state.iterations());
  World::Get().Reset();
  loop.Reset();
}
BENCHMARK(BM_IdleSecondsManyTimers)->Arg(10)->Arg(100);

}  // namespace
}  // namespace brelm::engine
