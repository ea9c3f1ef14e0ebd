#include "tools/level_golden/level_shots.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/render/render.h"
#include "src/app/GlobalUtil.h"
#include "src/app/StartTypes.h"
#include "tests/src/levelscreens/level_taps.h"

namespace brelm {

using namespace engine;

namespace {
// The tiles' pop-in tweens start at random delays; this is past the last of them.
constexpr double kSettleSeconds = 2.0;
}  // namespace

const std::vector<LevelShot>& LevelShots() {
  // Level 351 is the first of the committed levels with six layers.
  static const std::vector<LevelShot> shots = {{"level1", 1, 101u},
                                               {"level351_six_layers", 351, 351u},
                                               {"level60_hammer", 60, 60u, "LoupeBtn"}};
  return shots;
}

Bitmap RenderLevelShot(const LevelShot& shot, const std::string& work_dir) {
  const std::filesystem::path dir = std::filesystem::path(work_dir) / (shot.name + "-data");
  const std::filesystem::path png = std::filesystem::path(work_dir) / (shot.name + ".png");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::remove(png);
  // The game's single instances live for a whole process: each shot gets a fresh one.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    HostOptions o;
    o.headless = true;
    o.frames = 0;  // the boot below runs the clock itself
    o.width = 540;
    o.height = 960;
    o.dataDir = dir.string();
    o.screenshot = png.string();
    bool dealt = false;
    int rc = Host::Run(o, [&](Host&) {
      // Whatever draws before the start tap (the home screen) is repeatable too.
      GlobalUtil::Seed(shot.seed);
      BootGame();
      dealt = testing::PlayToDealtBoard(shot.level, shot.seed);
      if (dealt) Loop::Get().Advance(kSettleSeconds);
      if (dealt && shot.tap) {
        dealt = testing::TapWhenReady(shot.tap, "UILevel");
        Loop::Get().Advance(1.0);
      }
    });
    if (!dealt) std::fprintf(stderr, "%s: the board of level %d was not dealt\n", shot.name.c_str(), shot.level);
    std::fflush(nullptr);
    _exit(rc == 0 && dealt ? 0 : 1);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return LoadImageFile(png);
}

}  // namespace brelm
