#include "tools/fail_golden/fail_shots.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/render/render.h"
#include "src/Script/UIScript/level/LevelReward.h"
#include "src/app/GlobalUtil.h"
#include "src/app/ScriptUtil.h"
#include "src/app/StartTypes.h"
#include "src/data/service/GameUserService.h"
#include "tests/src/outcome_fail/fail_taps.h"

namespace brelm {

using namespace engine;

namespace {
// Past the panel's 0.3 s fade and the tiles' last movements.
constexpr double kSettleSeconds = 1.5;

bool ReachPanel(const FailShot& shot) {
  if (!testing::PlayToDealtBoard(shot.level, shot.seed) || !testing::PlayToFullTray()) return false;
  if (shot.panel == "UIGameFail") return true;
  if (shot.panel == "UIGameFail2") {
    // The warning needs event rewards earned in the level.
    if (!ScriptUtil::LevelReward) GameObject::Create("ShotRewards")->AddComponent<LevelReward>();
    ScriptUtil::LevelReward->RewardID = {LevelReward::kPlantId, LevelReward::kRoadId};
    ScriptUtil::LevelReward->RewardNum = {3, 2};
  }
  // No interstitial over the panel under review.
  GameUserService::Instance().UpdNoAd(true);
  if (!testing::AdvanceUntil([] { return testing::TapOn("UIGameFail", "CloseBtn"); }, 10)) return false;
  return testing::AdvanceUntil([&] { return testing::PanelReady(shot.panel.c_str()); }, 10);
}
}  // namespace

const std::vector<FailShot>& FailShots() {
  static const std::vector<FailShot> shots = {{"game_fail_level10", "UIGameFail", 10, 1010u}};
  return shots;
}

Bitmap RenderFailShot(const FailShot& shot, const std::string& work_dir) {
  const std::filesystem::path dir = std::filesystem::path(work_dir) / (shot.name + "-data");
  const std::filesystem::path png = std::filesystem::path(work_dir) / (shot.name + ".png");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::remove(png);
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    // A fresh player takes the system's language: the image is the English one.
    setenv("LANG", "en_US.UTF-8", 1);
    HostOptions o;
    o.headless = true;
    o.frames = 0;  // the boot below runs the clock itself
    o.width = 540;
    o.height = 960;
    o.dataDir = dir.string();
    o.screenshot = png.string();
    bool shown = false;
    int rc = Host::Run(o, [&](Host&) {
      GlobalUtil::Seed(shot.seed);
      BootGame();
      shown = ReachPanel(shot);
      if (shown) Loop::Get().Advance(kSettleSeconds);
      // The image checks the panel: the level screen behind it belongs to its own golden images.
      if (UIPanel* level = UIMananger::Instance().Created("UILevel")) level->gameObject()->SetActive(false);
      if (shown) Loop::Get().Advance(1.0 / 60);
    });
    if (!shown) std::fprintf(stderr, "%s: %s did not come up\n", shot.name.c_str(), shot.panel.c_str());
    std::fflush(nullptr);
    _exit(rc == 0 && shown ? 0 : 1);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return LoadImageFile(png);
}

}  // namespace brelm
