// One headless frame of the level screen at 540 x 960 on a dealt level 1: a frame where a tile
// moved (the whole screen is drawn again) and one where nothing changed (drawing is skipped).
// Then one frame of the king screen while its fuse burns (bomb pulse, flame, countdown).
// The game's single instances live for a whole process, so the host runs once: the benchmarks run
// inside its boot, after the board is dealt.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/ui/ui_renderer.h"
#include "src/app/StartTypes.h"
#include "src/Script/UIScript/level/UILevelKing.h"
#include "src/level/flow/LevelKingController.h"
#include "tests/src/king/king_taps.h"
#include "tests/src/levelscreens/level_taps.h"

namespace {

using namespace brelm;

// A tile the redraw frames nudge back and forth, by four units: two whole pixels at 540 wide,
// so that every nudge lands on other pixels (a move below a pixel's step draws nothing).
engine::RectTransform* NudgedTile() {
  for (GameItem* t : engine::FindObjectsOfType<GameItem>())
    if (auto* rt = t->gameObject()->GetComponent<engine::RectTransform>()) return rt;
  return nullptr;
}

void BM_LevelFrame(benchmark::State& state) {
  const bool changed = state.range(0) == 1;
  engine::Host* host = engine::Host::Current();
  engine::RectTransform* tile = NudgedTile();
  if (!host || !tile) {
    state.SkipWithError("no dealt level screen");
    return;
  }
  const uint64_t drawn0 = host->ui().framesDrawn();
  const uint64_t skipped0 = host->ui().framesSkipped();
  float dx = 4;
  for (auto _ : state) {
    if (changed) {
      tile->anchoredPosition.x += dx;
      dx = -dx;
    }
    engine::Loop::Get().Advance(1.0 / 60);
  }
  // Proof of which kind of frame was measured.
  state.counters["drawn"] = double(host->ui().framesDrawn() - drawn0);
  state.counters["skipped"] = double(host->ui().framesSkipped() - skipped0);
}
BENCHMARK(BM_LevelFrame)->ArgName("changed")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A tile that pulses as a free goal tile does, scaling a little each frame: the frame should
// cost the tile's region, not the stretched pictures under it.
void BM_LevelPulseFrame(benchmark::State& state) {
  engine::Host* host = engine::Host::Current();
  engine::RectTransform* tile = NudgedTile();
  if (!host || !tile) {
    state.SkipWithError("no dealt level screen");
    return;
  }
  const uint64_t regions0 = host->ui().regionFrames();
  const uint64_t copies0 = host->renderer().ScaledCopyDraws();
  const uint64_t drawn0 = host->ui().framesDrawn();
  const uint64_t kept0 = host->ui().underRestores();
  float scale = 1;
  for (auto _ : state) {
    scale = scale >= 1.1f ? 1 : scale + 0.01f;
    tile->localScale = {scale, scale, 1};
    engine::Loop::Get().Advance(1.0 / 60);
  }
  tile->localScale = {1, 1, 1};
  engine::Loop::Get().Advance(1.0 / 60);
  state.counters["drawn"] = double(host->ui().framesDrawn() - drawn0);
  state.counters["by_regions"] = double(host->ui().regionFrames() - regions0);
  state.counters["scaled_copies"] = double(host->renderer().ScaledCopyDraws() - copies0);
  state.counters["from_kept"] = double(host->ui().underRestores() - kept0);
}
BENCHMARK(BM_LevelPulseFrame)->Unit(benchmark::kMicrosecond);

// From the level screen to a dealt king level, once.
UILevelKing* KingScreen() {
  static UILevelKing* screen = [] () -> UILevelKing* {
    UIMananger::Instance().HideByName("UILevel");
    testing::SetKingDay(6, 1, 3);
    LevelController::Instance().StartSaveKing();
    if (!testing::AdvanceUntil(testing::KingBoardDealt, 20)) return nullptr;
    engine::Loop::Get().Advance(2.0);
    return UIMananger::Instance().GetUIPanle<UILevelKing>();
  }();
  return screen;
}

void BM_KingFuseFrame(benchmark::State& state) {
  engine::Host* host = engine::Host::Current();
  UILevelKing* screen = KingScreen();
  if (!host || !screen) {
    state.SkipWithError("no dealt king screen");
    return;
  }
  LevelKingController& king = LevelKingController::Instance();
  const uint64_t drawn0 = host->ui().framesDrawn();
  for (auto _ : state) {
    // Long runs would outlast the fuse: start it again before it ends.
    if (king.RemainingTime < 10) {
      king.RemainingTime = king.InitTime;
      screen->Minimum = UILevelKing::kMinimumStart;
    }
    engine::Loop::Get().Advance(1.0 / 60);
  }
  state.counters["drawn"] = double(host->ui().framesDrawn() - drawn0);
  state.counters["fuse_speed"] = screen->FuseSpeed();
}
BENCHMARK(BM_KingFuseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  engine::HostOptions o;
  o.headless = true;
  o.frames = 0;  // the boot below runs the clock itself
  o.width = 540;
  o.height = 960;
  o.dataDir = (std::filesystem::temp_directory_path() / "brelm_bench_levelscreens").string();
  std::filesystem::remove_all(o.dataDir);
  int rc = 1;
  engine::Host::Run(o, [&](engine::Host&) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    GlobalUtil::Seed(1);
    // The still screen itself, without a new player's tutorial over it.
    engine::Settings::Get().Set("guide.enabled", false);
    BootGame();
    if (!testing::PlayToDealtBoard(1, 1)) {
      std::fprintf(stderr, "level 1 was not dealt\n");
      return;
    }
    // Past the tiles' pop-in: from here an untouched screen stays still.
    engine::Loop::Get().Advance(2.0);
    benchmark::RunSpecifiedBenchmarks();
    rc = 0;
  });
  benchmark::Shutdown();
  std::filesystem::remove_all(o.dataDir);
  return rc;
}
