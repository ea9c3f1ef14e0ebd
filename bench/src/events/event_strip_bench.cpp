// One headless frame of the still home screen at 540 x 960 with the event strip showing: the
// collection, pass and treasure buttons with their countdowns, the collection's under a day so
// it ticks every second. A still page draws one frame a second (the ticks) and skips the rest.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "bench/src/home/quiet_home_bench.h"
#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_renderer.h"
#include "src/app/StartTypes.h"
#include "src/app/TimeUtil.h"
#include "src/data/service/CollectService.h"
#include "src/data/service/GameUserService.h"
#include "src/events/CollectController.h"
#include "src/events/HomeActController.h"
#include "tests/src/events/event_player.h"
#include "tests/src/home/home_boot.h"

namespace {

using namespace brelm;

void BM_StripIdleFrame(benchmark::State& state) {
  engine::Host* host = engine::Host::Current();
  if (!host || !testing::HomeSettled()) {
    state.SkipWithError("the home screen is not up");
    return;
  }
  const uint64_t drawn0 = host->ui().framesDrawn();
  const uint64_t skipped0 = host->ui().framesSkipped();
  const double t0 = engine::Time::time();
  for (auto _ : state) engine::Loop::Get().Advance(1.0 / 60);
  const double seconds = engine::Time::time() - t0;
  // Proof of what was measured: about one drawn frame per second of game time.
  state.counters["drawn"] = double(host->ui().framesDrawn() - drawn0);
  state.counters["skipped"] = double(host->ui().framesSkipped() - skipped0);
  state.counters["seconds"] = seconds;
}
BENCHMARK(BM_StripIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return brelm::bench::RunOnQuietHome(argc, argv, "brelm_bench_events", [] {
    TimeUtil::FreeEnergyTime = TimeUtil::NowNetTime;
    testing::SeedEventPlayer(20);
    // Half a day left of the collection period: its countdown changes every second.
    CollectService::Instance().SetStartTime(TimeUtil::NowTime -
                                            CollectController::Instance().PersistTime + 43200);
    HomeActController::Instance().RefreshHomeBtn();
    engine::Loop::Get().Advance(3);
  });
}
