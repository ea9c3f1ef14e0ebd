#pragma once
// The harness of the home-screen frame benchmarks: the host runs once, headless at 540 x 960, on a
// fresh data folder; its boot waits for the home screen to settle, runs `prepare`, then the
// benchmarks (the game's single instances live for the whole process).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/host/host.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "src/app/GlobalUtil.h"
#include "src/app/StartTypes.h"
#include "tests/src/home/home_boot.h"

namespace brelm::bench {

inline int RunOnQuietHome(int argc, char** argv, const std::string& dataName,
                          const std::function<void()>& prepare) {
  benchmark::Initialize(&argc, argv);
  engine::HostOptions o;
  o.headless = true;
  o.frames = 0;  // the boot below runs the clock itself
  o.width = 540;
  o.height = 960;
  o.dataDir = (std::filesystem::temp_directory_path() / dataName).string();
  std::filesystem::remove_all(o.dataDir);
  int rc = 1;
  engine::Host::Run(o, [&](engine::Host&) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    GlobalUtil::Seed(1);
    // The still screen itself, without a new player's tutorial over it.
    engine::Settings::Get().Set("guide.enabled", false);
    BootGame();
    if (!testing::RunToQuietHome()) {
      std::fprintf(stderr, "the home screen did not settle\n");
      return;
    }
    prepare();
    benchmark::RunSpecifiedBenchmarks();
    rc = 0;
  });
  benchmark::Shutdown();
  std::filesystem::remove_all(o.dataDir);
  return rc;
}

}  // namespace brelm::bench
