// Start to the home screen on the real clock, all preloads included: from the boot until the
// loading watch starts the switch to "GameMain" with the home screen shown. Target: under 0.5 s.
// Each run is a fresh process (the game's single instances live for a whole process), so every
// iteration forks and the child reports its wall time through a pipe.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui_assets.h"
#include "src/app/LoadController.h"
#include "src/app/SoundManager.h"
#include "src/app/StartTypes.h"

namespace {

double StartOnce(const std::filesystem::path& dir) {
  using namespace brelm;
  engine::Settings::Get().LoadDefaults();
  engine::App::SetDataDir(dir);
  engine::App::InitFromSettings();
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::RegisterUiTypes();
  engine::AssetStore::Get().InstallSceneLoader();
  engine::Loop& loop = engine::Loop::Get();
  loop.SetClock(std::make_shared<engine::RealClock>());
  auto t0 = std::chrono::steady_clock::now();
  BootGame();
  loop.Run([&] {
    return !LoadController::Instance().IS_LOADING ||
           std::chrono::steady_clock::now() - t0 > std::chrono::seconds(10);
  });
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return LoadController::Instance().IS_LOADING ? -1 : s;
}

void BM_StartToHomeScreen(benchmark::State& state) {
  for (auto _ : state) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("brelm_bench_start_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    int fds[2];
    if (pipe(fds) != 0) state.SkipWithError("pipe");
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      double s = StartOnce(dir);
      (void)!write(fds[1], &s, sizeof s);
      _exit(0);
    }
    close(fds[1]);
    double s = -1;
    if (read(fds[0], &s, sizeof s) != sizeof s) s = -1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::filesystem::remove_all(dir);
    if (s < 0) {
      state.SkipWithError("the start did not reach the home screen");
      break;
    }
    state.SetIterationTime(s);
  }
}
BENCHMARK(BM_StartToHomeScreen)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
