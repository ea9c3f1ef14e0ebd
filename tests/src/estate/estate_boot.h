#pragma once
// The whole game booted headless on the virtual clock in a child process, on a data folder the
// caller names (so a second boot finds the first one's progress), run to the settled home screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/host/host.h"
#include "src/app/StartTypes.h"
#include "tests/src/home/home_boot.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tests/src/start/fork_run.h"

namespace brelm::estatetest {

namespace fs = std::filesystem;

inline fs::path DataDir(const std::string& tag) {
  return fs::temp_directory_path() / ("brelm_estate_" + tag + "_" + std::to_string(::getpid()));
}

inline void OnHomeScreen(const fs::path& dir, const std::function<void()>& body) {
  fs::create_directories(dir);
  testing::RunInChild([&] {
    setenv("LANG", "zh_CN.UTF-8", 1);
    unsetenv("LC_ALL");
    engine::HostOptions o;
    o.headless = true;
    o.frames = 0;
    o.width = 540;
    o.height = 960;
    o.dataDir = dir.string();
    ASSERT_EQ(engine::Host::Run(o, [&](engine::Host&) {
      BootGame();
      ASSERT_TRUE(testing::AdvanceUntil(testing::HomeSettled, 20)) << "the home screen did not settle";
      body();
    }), 0);
  });
}

}  // namespace brelm::estatetest
