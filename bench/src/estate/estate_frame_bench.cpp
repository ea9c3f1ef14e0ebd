// One headless frame of the still home page at 540 x 960 with area 1's house fully furnished:
// every piece stands in its held pose, so nothing moves and drawing must be skipped. The host
// runs once and the benchmark runs inside its boot.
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
#include "src/data/service/AreaService.h"
#include "src/home/estate/AreaCnfController.h"
#include "src/home/estate/AreaController.h"
#include "src/home/estate/AreaHouse.h"
#include "tests/src/home/home_boot.h"

namespace {

using namespace brelm;

int pieces = 0;

void BM_FurnishedHomeFrame(benchmark::State& state) {
  engine::Host* host = engine::Host::Current();
  if (!host || pieces == 0) {
    state.SkipWithError("the furnished home screen is not up");
    return;
  }
  const uint64_t drawn0 = host->ui().framesDrawn();
  const uint64_t skipped0 = host->ui().framesSkipped();
  for (auto _ : state) engine::Loop::Get().Advance(1.0 / 60);
  state.counters["drawn"] = double(host->ui().framesDrawn() - drawn0);
  state.counters["skipped"] = double(host->ui().framesSkipped() - skipped0);
  state.counters["pieces"] = pieces;
}
BENCHMARK(BM_FurnishedHomeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return brelm::bench::RunOnQuietHome(argc, argv, "brelm_bench_estate", [] {
    AreaService& area = AreaService::Instance();
    area.ClearAreaNow();
    const int items = int(AreaCnfController::Instance().AreaCnfs->size());
    for (int i = 1; i <= items; ++i) area.AddAreaOld(i);
    bool shown = false;
    AreaController::Instance().ShowArea(1, [&] { shown = true; });
    testing::AdvanceUntil([&] { return shown; }, 10);
    if (AreaHouse* h = AreaController::Instance().House(1))
      pieces = int(h->gameObject()->childCount()) - 1;
    // Past the starter energy's countdown, so that nothing on the page moves.
    TimeUtil::FreeEnergyTime = TimeUtil::NowNetTime;
    engine::Loop::Get().Advance(3);
  });
}
