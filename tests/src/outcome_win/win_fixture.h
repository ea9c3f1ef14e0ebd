/*
 * Gives each win test a running game and takes it down afterwards. SetUp works from the bottom up:
 * loop and settings, asset root and type registry, preferences and the services loaded after them,
 * level state, then the canvas and the UI manager. Much of this state sits in process-wide
 * singletons, so it is put back by hand for each test, while the scratch asset root is shared by
 * the whole process. Test bodies then move time with Advance or RunUntil and read results through
 * the small lookup helpers.
 */
#pragma once
// What the win tests stand on: a virtual clock, a fresh object tree, the game's own templates in
// a scratch asset root beside a registry of our own (the real win panel; stand-ins for the home
// screen, the level screen and the finish flight), a loaded player, the ad stand-in and a level
// that counts as running.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/platform/settings.h"
#include "engine/storage/storage.h"
#include "engine/ui/screen.h"
#include "engine/ui/widgets.h"
#include "src/Script/UIScript/level/RegisterWinTypes.h"
#include "src/Script/UIScript/level/UIGameWin.h"
#include "src/app/GameObjectSp.h"
#include "src/app/GlobalUtil.h"
#include "src/app/ObjectUtil.h"
#include "src/app/TrackUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/CollectService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/RecordService.h"
#include "src/data/service/SetService.h"
#include "src/events/CollectController.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/flow/FinishAnimController.h"
#include "src/shop/AdvertUtil.h"
#include "src/shop/ads/AdSdk.h"
#include "src/ui/MotionTypes.h"
#include "tests/src/common/game_fixture.h"

namespace brelm::wintest {

namespace fs = std::filesystem;

using gametest::LogLines;
using gametest::RunUntil;

// These names must match the keys of UIPathInfo.json and the stub templates written below, so that
// showing a panel by name reaches its stub. HomeEnters and FinishEnters read the stubs' enters
// counts.
BRELM_STUB_PANEL(HomeStub, "UIMainControl");
BRELM_STUB_PANEL(FinishStub, "UIFinishAnim");
BRELM_STUB_PANEL(LevelStub, "UILevel");

// Built once per process: the game's templates and sprites, copied (the store refuses links
// that leave its root), and our registry.
inline fs::path ScratchRoot() {
  static fs::path root = [] {
    fs::path r = fs::temp_directory_path() / ("brelm_win_assets_" + std::to_string(::getpid()));
    // The process id keeps test programs running side by side apart; a folder left by an earlier
    // process with the same id is cleared first.
    fs::remove_all(r);
    gametest::CopyAssetDirs(r, {"Assets/UIPrefab", "Assets/UITexture/common",
                                "Assets/UITexture/level", "Assets/Config/JsonCnf/homeCollect",
                                "Assets/UITexture/Gift", "Assets/UITexture/events",
                                "Assets/Config/JsonCnf/giftpop"});
    gametest::WriteStubTemplates(r, {"UIMainControl", "UIFinishAnim", "UILevel"});
    fs::create_directories(r / "Resources");
    std::ofstream(r / "Resources/UIPathInfo.json") << R"({
      "UIWait": {"Path": "Assets/UIPrefab/UIWait.prefab", "LoadType": 1},
      "UIGameWin": {"Path": "Assets/UIPrefab/UIGameWin.prefab", "LoadType": 1},
      "UIMainControl": {"Path": "Assets/UIPrefab/StubUIMainControl.prefab", "LoadType": 1},
      "UIFinishAnim": {"Path": "Assets/UIPrefab/StubUIFinishAnim.prefab", "LoadType": 1},
      "UILevel": {"Path": "Assets/UIPrefab/StubUILevel.prefab", "LoadType": 1},
      "UINoAdsGift": {"Path": "Assets/UIPrefab/UINoAdsGift.prefab", "LoadType": 1},
      "UIReward": {"Path": "Assets/UIPrefab/UIReward.prefab", "LoadType": 1}})";
    return r;
  }();
  // Gone when the test program ends.
  static struct Remover {
    // Its own copy of the path, so the clean-up does not depend on when root is destroyed. The
    // error code below keeps a failed removal from throwing out of a destructor.
    fs::path p;
    ~Remover() {
      std::error_code ec;
      fs::remove_all(p, ec);
    }
  } remover{root};
  return root;
}

class WinEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    gametest::ResetLoopAndWorld();
    engine::Settings::Get().Clear();
    ASSERT_TRUE(engine::Settings::Get().LoadDefaults());
    // Set after the defaults are loaded, so that they cannot replace it. StartAds reads the same
    // key to know how long to wait.
    engine::Settings::Get().Set("ads.standin.ready_delay_seconds", 0.5);
    engine::App::SetMode(engine::PlatformMode::Editor);
    GlobalUtil::DEV_TEST = false;
    TrackUtil::IsAnalyticsUpTrack = true;

    engine::AssetStore::Get().Reset();
    engine::AssetStore::Get().SetRoot(ScratchRoot());
    gametest::RegisterBaseTypes();
    RegisterWinTypes();
    RegisterMotionTypes();
    gametest::Reg<HomeStub>();
    gametest::Reg<FinishStub>();
    gametest::Reg<LevelStub>();
    gametest::ResetPanelState();

    fs::create_directories(data_);
    engine::App::SetDataDir(data_);
    ASSERT_TRUE(engine::Prefs::Open(data_ / "prefs.db"));
    // These services outlive a test, so they drop their loaded data before the loads below run
    // against the newly opened preferences. The plus sign turns a lambda into a plain function
    // pointer, giving the braced list one element type.
    for (auto unload : {+[] { GameUserService::Instance().Unload(); },
                        +[] { AchiService::Instance().Unload(); },
                        +[] { ActivityService::Instance().Unload(); },
                        +[] { CollectService::Instance().Unload(); },
                        +[] { RecordService::Instance().Unload(); },
                        +[] { SetService::Instance().Unload(); }})
      unload();
    GameUserService::Instance().GetCurUser("", "", "", [](const GameUser*) {});
    AchiService::Instance().Get(nullptr);
    ActivityService::Instance().Get(nullptr);
    CollectService::Instance().GetCollect(nullptr);
    RecordService::Instance().Get(nullptr);
    SetService::Instance().Get(nullptr);
    // A plain field on a singleton: without this, a target such as 1001 set by one test would
    // carry over to the next.
    CollectController::Instance().TargetID = 0;

    LevelController::Instance().Reset();
    LevelFinishController::Instance().Reset();
    NewLevel();
    FinishAnimController::Instance().AddGoldNum = 0;

    AdvertUtil::Instance().ResetRun();
    canvas_ = engine::GameObject::Create("UICanvas");
    engine::UiScreen::MakeRootCanvas(canvas_);
    ObjectUtil::Instance().UICanvas = engine::Handle<engine::GameObject>(canvas_);
    engine::GameObject::Create("Global")->AddComponent<gametest::FrameWaits>();
    bool ready = false;
    UIMananger::Instance().Init([&] { ready = true; });
    // Init reports through its callback, so the loop must run until it arrives. A failure here
    // ends SetUp, and the test body is not run.
    ASSERT_TRUE(RunUntil([&] { return ready; }));
  }

  void TearDown() override {
    AdvertUtil::Instance().ResetRun();
    gametest::TearDownPanels();
    gametest::RestoreSettings();
    std::error_code ec;
    fs::remove_all(base_, ec);
  }

  // A new level starts: the level controller holds a new layout and the tray a new count.
  static void NewLevel(int clears = 0) {
    LevelController::Instance().levelCnf = std::make_shared<LevelCnf>();
    LevelController::Instance().IsShowAdGlod = true;
    LevelFinishController::Instance().MatchClearNum = clears;
  }

  // The condition is never met, so RunUntil keeps stepping the loop for the full span, and its
  // result is of no use here.
  static void Advance(double seconds) { RunUntil([] { return false; }, seconds); }

  void StartAds() {
    AdvertUtil::Instance().Init([] {});
    ASSERT_TRUE(RunUntil([] { return AdvertUtil::Instance().IsInitialized(); }));
    // With the 0.5 s set in SetUp this runs for 0.7 s, a small margin past the ready delay.
    Advance(engine::Settings::Get().GetDouble("ads.standin.ready_delay_seconds") + 0.2);
  }

  // Opens the win panel as the level controller does, with the cleared-triple count.
  UIGameWin* OpenWin() {
    UIGameWin* got = nullptr;
    const int clears = LevelFinishController::Instance().MatchClearNum;
    // The count travels as a std::any holding an int, so it has to be taken out as exactly that
    // type. The returned pointer is null if the panel does not arrive in time.
    UIMananger::Instance().Show<UIGameWin>(false, [&](UIGameWin* p) { got = p; }, {std::any(clears)});
    RunUntil([&] { return got != nullptr; });
    return got;
  }

  template <class T>
  static T* Created() {
    return UIMananger::Instance().GetUIPanle<T>();
  }
  static int HomeEnters() {
    HomeStub* h = Created<HomeStub>();
    return h ? h->enters : 0;
  }
  static int FinishEnters() {
    FinishStub* f = Created<FinishStub>();
    return f ? f->enters : 0;
  }
  // A missing root, object or Text gives a marker string, which keeps absent text apart from empty
  // text in a failed comparison.
  static std::string TextOf(engine::GameObject* root, const std::string& name) {
    engine::GameObject* o = root ? GameObjectSp::FindGameObject(root, name) : nullptr;
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  static bool InterstitialShowing() {
    return AdSdk::Get().IsShowing() && !AdSdk::Get().ShowingIsRewarded();
  }

  // Members are initialised in order of declaration, so base_ must stay above data_, which is
  // built from it.
  fs::path base_ = gametest::UniqueTempPath("brelm-win-");
  fs::path data_ = base_ / "data";
  engine::GameObject* canvas_ = nullptr;
};

}  // namespace brelm::wintest
