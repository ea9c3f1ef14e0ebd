#pragma once
// The whole game booted headless on the virtual clock in a child process, on a data folder the
// test names (so a second run finds the first run's data), up to the settled home screen; and
// the taps that reach the settings panel and the dialogs it opens.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/platform/settings.h"
#include "src/shop/HomeGiftController.h"
#include "src/Script/UIScript/home/UIHomepage.h"
#include "src/app/GameObjectSp.h"
#include "src/app/LoadController.h"
#include "src/app/SoundManager.h"
#include "src/app/StartTypes.h"
#include "src/app/UIMananger.h"
#include "tests/src/common/served_frames.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tests/src/outcome_fail/fail_taps.h"
#include "tests/src/start/fork_run.h"

namespace brelm::profiletest {

namespace fs = std::filesystem;

inline bool HomeSettled() {
  if (LoadController::Instance().IS_LOADING) return false;
  if (UIMananger::Instance().GetPeekUIPanel() != "UIMainControl") return false;
  auto pages = engine::FindObjectsOfType<UIHomepage>();
  return !pages.empty() && pages.front()->TapsOpen();
}

// Served frames: a boot against the fake data service sees its answers on the same frames however
// busy the machine is.
inline bool Until(const std::function<bool()>& done, double seconds = 10) {
  return testing::ServedUntil(done, seconds);
}

struct Boot {
  explicit Boot(fs::path d, std::string loc = "zh_CN.UTF-8", std::string ep = "")
      : dir(std::move(d)), locale(std::move(loc)), endpoint(std::move(ep)) {}
  fs::path dir;          // the player's data folder
  std::string locale;    // the system locale the first start reads
  std::string endpoint;  // the fake data service, or empty for none
  engine::AudioDevice* audio = nullptr;
};

// Runs `body` on the settled home screen in a fresh child process.
inline void OnHome(const Boot& boot, const std::function<void()>& body) {
  fs::create_directories(boot.dir);
  testing::RunInChild([&] {
    setenv("LANG", boot.locale.c_str(), 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    engine::HostOptions o;
    o.headless = true;
    o.frames = 0;  // the body runs the clock
    o.width = 540;
    o.height = 960;
    o.dataDir = boot.dir.string();
    auto device = engine::AudioDevice::CreateSilent();
    SoundManager::UseDevice(boot.audio ? boot.audio : device.get());
    ASSERT_EQ(engine::Host::Run(o, [&](engine::Host&) {
      if (!boot.endpoint.empty()) engine::Settings::Get().Set("backend.endpoints.LOCAL", boot.endpoint);
      BootGame();
      // These screens are not about the home offers: none pops up over them.
      HomeGiftController::Instance().HoldArrivalOffers(true);
      ASSERT_TRUE(Until(HomeSettled, 30)) << "the home screen did not settle";
      body();
    }), 0);
    SoundManager::UseDevice(nullptr);
  });
}

inline fs::path FreshDir(const std::string& tag) {
  fs::path dir = fs::temp_directory_path() / ("brelm_profile_" + tag + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  return dir;
}

// The home page's gear, then the settings panel ready for taps.
inline bool OpenSettings() {
  return Until([] { return testing::TapOn("UIMainControl", "SettingsBtn"); }) &&
         Until([] { return testing::PanelReady("UISet"); });
}

inline bool TapAndWait(const char* panel, const char* button, const char* opens) {
  return Until([&] { return testing::TapOn(panel, button); }) &&
         Until([&] { return testing::PanelReady(opens); });
}

}  // namespace brelm::profiletest
