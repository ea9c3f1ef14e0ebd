// One headless frame of the home screen at 540 x 960 on a new player's profile whose starter
// energy has run out: while nothing moves (drawing must be skipped) and while a coin flight runs
// to the coin counter (every frame drawn). The game's single instances live for the whole
// process, so the host runs once and the benchmarks run inside its boot, after the home screen
// has settled.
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
#include "src/ui/AnimUtil.h"
#include "src/ui/PlayCoinMoveAnim.h"
#include "tests/src/home/home_boot.h"

namespace {

using namespace brelm;

bool FlightRunning() {
  return !engine::FindObjectsOfType<PlayCoinMoveAnim>().empty();
}

void StartFlight() {
  AnimUtil::Instance().PlayCoinMoveAnim({0, -300}, "Assets/UITexture/common/icon_coin.png", 50,
                                        true);
}

void BM_HomeFrame(benchmark::State& state) {
  const bool flight = state.range(0) == 1;
  engine::Host* host = engine::Host::Current();
  if (!host || !testing::HomeSettled()) {
    state.SkipWithError("the home screen is not up");
    return;
  }
  const uint64_t drawn0 = host->ui().framesDrawn();
  const uint64_t skipped0 = host->ui().framesSkipped();
  int flights = 0;
  int64_t flying = 0;
  for (auto _ : state) {
    if (flight && !FlightRunning()) {
      state.PauseTiming();
      StartFlight();
      // The flight's template loads on the next frames; its frames are not the ones measured.
      if (testing::AdvanceUntil(FlightRunning, 2)) ++flights;
      state.ResumeTiming();
    }
    if (flight) flying += FlightRunning() ? 1 : 0;
    engine::Loop::Get().Advance(1.0 / 60);
  }
  if (flight && flying == 0) state.SkipWithError("no coin flight ran");
  // Proof of which kind of frame was measured.
  state.counters["drawn"] = double(host->ui().framesDrawn() - drawn0);
  state.counters["skipped"] = double(host->ui().framesSkipped() - skipped0);
  state.counters["flights"] = flights;
  state.counters["flying"] = double(flying);
}
BENCHMARK(BM_HomeFrame)->ArgName("coinflight")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return brelm::bench::RunOnQuietHome(argc, argv, "brelm_bench_home", [] {
    // A new player's starter energy counts down; past its end nothing on the page moves.
    TimeUtil::FreeEnergyTime = TimeUtil::NowNetTime;
    engine::Loop::Get().Advance(2);
  });
}
