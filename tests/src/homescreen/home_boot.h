#pragma once
// The whole game booted headless on the virtual clock (a 540 x 960 window; input is in design
// units, 1080 wide), in a child process on a
// fresh data folder, run up to the settled home screen; then the test body drives it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/core.h"
#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "src/app/GameObjectSp.h"
#include "src/app/LoadController.h"
#include "src/app/StartTypes.h"
#include "src/app/UIMananger.h"
#include "src/Script/UIScript/home/UIHomepage.h"
#include "src/Script/UIScript/home/UIMainControl.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tests/src/start/fork_run.h"

namespace brelm::hometest {

namespace fs = std::filesystem;

inline UIMainControl* Main() { return UIMananger::Instance().GetUIPanle<UIMainControl>(); }
inline UIHomepage* Home() {
  auto pages = engine::FindObjectsOfType<UIHomepage>();
  return pages.empty() ? nullptr : pages.front();
}
inline bool Settled() {
  return !LoadController::Instance().IS_LOADING &&
         UIMananger::Instance().GetPeekUIPanel() == "UIMainControl" && Home() && Home()->TapsOpen();
}
// The text of the text component found by name under `root`, or "<none>".
inline std::string TextUnder(engine::GameObject* root, const char* name) {
  auto* t = root ? GameObjectSp::Find<engine::Text>(root, name) : nullptr;
  return t ? t->text() : "<none>";
}
inline engine::GameObject* Under(engine::GameObject* root, const char* name) {
  return root ? GameObjectSp::FindGameObject(root, name) : nullptr;
}
inline void Seconds(double s) { engine::Loop::Get().Advance(s); }

// Runs `body` on the settled home screen of a new player; `log` receives the game's log after.
inline void OnNewHomeScreen(const std::string& tag, const std::function<void()>& body,
                            std::string* log = nullptr) {
  const fs::path dir = fs::temp_directory_path() / ("brelm_home_" + tag + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  testing::RunInChild([&] {
    setenv("LANG", "zh_CN.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    engine::HostOptions o;
    o.headless = true;
    o.frames = 0;  // the body runs the clock itself
    o.width = 540;
    o.height = 960;
    o.dataDir = dir.string();
    ASSERT_EQ(engine::Host::Run(o, [&](engine::Host&) {
      BootGame();
      ASSERT_TRUE(testing::AdvanceUntil(Settled, 20)) << "the home screen did not settle";
      body();
    }), 0);
  });
  if (log) {
    std::ifstream in(dir / "brelm-match.log");
    log->assign(std::istreambuf_iterator<char>(in), {});
  }
  fs::remove_all(dir);
}

}  // namespace brelm::hometest
