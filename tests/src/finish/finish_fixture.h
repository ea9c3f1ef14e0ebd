/*
 * Builds a private game world before a test and takes it down afterwards. SetUp works in a fixed
 * order: loop and settings, a scratch asset root and the type registrations, services reloaded
 * from a new preferences database, then a canvas with the two counters, and last the panel
 * manager, whose readiness it waits for. Tests then open panels with Open, let time pass with
 * Advance and read the outcome through Showing and the counters. The game's singletons outlive a
 * test, so both SetUp and TearDown reset state on them.
 */
#pragma once
// What the finish tests stand on: a virtual clock, a fresh object tree, the game's own templates
// of the star flight and the offers in a scratch asset root beside stand-ins for the home screen
// and the rating prompt, a loaded player, the ad stand-in, and a home page of two counters that
// the coins and the star fly to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/platform.h"
#include "engine/storage/storage.h"
#include "src/Script/UIScript/level/RegisterFinishTypes.h"
#include "src/app/ObjectUtil.h"
#include "src/app/PosUtil.h"
#include "src/app/TrackUtil.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/BagService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/SetService.h"
#include "src/home/HomeController.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/flow/FinishAnimController.h"
#include "src/shop/AdvertUtil.h"
#include "src/ui/MotionTypes.h"
#include "tests/src/common/game_fixture.h"

namespace brelm::finishtest {

namespace fs = std::filesystem;
using gametest::RunUntil;

// The quoted names match entries that MakeAssetRoot writes into UIPathInfo.json, where they lead
// to Stub templates. A request for either name therefore loads a stub and not the real screen.
BRELM_STUB_PANEL(HomeStub, "UIMainControl");
BRELM_STUB_PANEL(ScoringStub, "UIScoring");

class FinishEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    gametest::ResetLoopAndWorld();
    engine::Settings::Get().Clear();
    ASSERT_TRUE(engine::Settings::Get().LoadDefaults());
    // StartAds reads this same key to work out how long to wait, so a test may change the delay
    // without touching the helper.
    engine::Settings::Get().Set("ads.standin.ready_delay_seconds", 0.5);
    engine::App::SetMode(engine::PlatformMode::Editor);
    GlobalUtil::DEV_TEST = false;
    TrackUtil::IsAnalyticsUpTrack = true;

    MakeAssetRoot();
    engine::AssetStore::Get().Reset();
    engine::AssetStore::Get().SetRoot(root_);
    gametest::RegisterBaseTypes();
    RegisterMotionTypes();
    RegisterFinishTypes();
    gametest::Reg<HomeStub>();
    gametest::Reg<ScoringStub>();
    gametest::ResetPanelState();

    fs::create_directories(data_);
    engine::App::SetDataDir(data_);
    ASSERT_TRUE(engine::Prefs::Open(data_ / "prefs.db"));
    // These singletons may still hold the previous test's data. They are unloaded and fetched
    // again only after the new prefs.db is open, so the order of these blocks matters.
    GameUserService::Instance().Unload();
    ActivityService::Instance().Unload();
    SetService::Instance().Unload();
    BagService::Instance().Unload();
    GameUserService::Instance().GetCurUser("", "", "", [](const GameUser*) {});
    ActivityService::Instance().Get(nullptr);
    SetService::Instance().Get(nullptr);
    BagService::Instance().Get(nullptr);

    LevelController::Instance().Reset();
    LevelFinishController::Instance().Reset();
    LevelController::Instance().IsShowAdGlod = true;
    FinishAnimController& anim = FinishAnimController::Instance();
    anim.ResetRun();
    // A leftover amount would put the 0.8 s coin phase in front of the next test's star and shift
    // its timings.
    anim.AddGoldNum = 0;
    anim.HomeStarPos = {0, 0};
    anim.StartV = {0, -500};
    AdvertUtil::Instance().ResetRun();

    // The canvas comes first because MakeHomeCounters parents both counters to canvas_.
    canvas_ = engine::GameObject::Create("UICanvas");
    engine::UiScreen::MakeRootCanvas(canvas_);
    ObjectUtil::Instance().UICanvas = engine::Handle<engine::GameObject>(canvas_);
    engine::GameObject::Create("Global")->AddComponent<gametest::FrameWaits>();
    MakeHomeCounters();
    bool ready = false;
    UIMananger::Instance().Init([&] { ready = true; });
    ASSERT_TRUE(RunUntil([&] { return ready; }));
  }

  void TearDown() override {
    FinishAnimController::Instance().ResetRun();
    AdvertUtil::Instance().ResetRun();
    HomeController& home = HomeController::Instance();
    home.StarBtn = {};
    home.GoldBtn = {};
    // Tests add callbacks that capture their own locals by reference. Those locals are gone by
    // now, so the lists are emptied before the panels come down.
    home.HomeGuideCall.Clear();
    GameUserService::Instance().OnStarChange.Clear();
    gametest::TearDownPanels();
    gametest::RestoreSettings();
    std::error_code ec;
    // With an error code a failed removal does not throw, so a leftover directory cannot fail the
    // test.
    fs::remove_all(base_, ec);
  }

  // The condition never holds, so RunUntil plays out its whole time limit.
  static void Advance(double seconds) {
    RunUntil([] { return false; }, seconds);
  }

  // With the delay from SetUp this waits 0.5 + 0.2 = 0.7 s after initialization. A failed ASSERT
  // here leaves only this helper, and the calling test goes on.
  void StartAds() {
    AdvertUtil::Instance().Init([] {});
    ASSERT_TRUE(RunUntil([] { return AdvertUtil::Instance().IsInitialized(); }));
    Advance(engine::Settings::Get().GetDouble("ads.standin.ready_delay_seconds") + 0.2);
  }

  // The panel arrives through a callback, so the loop runs until it does. The result is null if
  // that takes longer than RunUntil's default limit; callers check it before use.
  template <class T>
  T* Open() {
    T* got = nullptr;
    UIMananger::Instance().Show<T>(false, [&](T* p) { got = p; });
    RunUntil([&] { return got != nullptr; });
    return got;
  }
  // A hidden panel can still be known to the manager, so a non-null pointer is not enough and the
  // active state decides.
  template <class T>
  static bool Showing() {
    T* p = UIMananger::Instance().GetUIPanle<T>();
    return p && p->gameObject()->activeSelf();
  }

  engine::GameObject* StarCounter() const { return star_counter_; }
  engine::GameObject* GoldCounter() const { return gold_counter_; }

  // Members are initialized in declaration order, so base_ has to stay above root_ and data_,
  // which are built from it.
  fs::path base_ = gametest::UniqueTempPath("brelm-finish-");
  fs::path root_ = base_ / "assets";
  fs::path data_ = base_ / "data";
  engine::GameObject* canvas_ = nullptr;

 private:
  void MakeAssetRoot() {
    fs::remove_all(base_);
    // Working on a copy lets a test delete a template, as the one without the burst does, and
    // leave the game's assets alone.
    gametest::CopyAssetDirs(root_, {"Assets/UIPrefab", "Assets/OtherPrefab",
                                    "Assets/UITexture/common", "Assets/UITexture/level"});
    gametest::WriteStubTemplates(root_, {"UIMainControl", "UIScoring"});
    fs::create_directories(root_ / "Resources");
    // The temporary stream is closed at the end of this statement, so the table is complete on
    // disk before SetUp goes on.
    std::ofstream(root_ / "Resources/UIPathInfo.json") << R"({
      "UIWait": {"Path": "Assets/UIPrefab/UIWait.prefab", "LoadType": 1},
      "UIMainControl": {"Path": "Assets/UIPrefab/StubUIMainControl.prefab", "LoadType": 1},
      "UIScoring": {"Path": "Assets/UIPrefab/StubUIScoring.prefab", "LoadType": 1},
      "UIFinishAnim": {"Path": "Assets/UIPrefab/UIFinishAnim.prefab", "LoadType": 1},
      "UIAdGlod": {"Path": "Assets/UIPrefab/UIAdGlod.prefab", "LoadType": 1},
      "UIAddCollectPos": {"Path": "Assets/UIPrefab/UIAddCollectPos.prefab", "LoadType": 1}})";
  }

  // The two counters of the home page's top bar, each with its icon child.
  void MakeHomeCounters() {
    star_counter_ = engine::GameObject::Create("Star", canvas_);
    star_counter_->transform()->anchoredPosition = {-200, 800};
    engine::GameObject* icon = engine::GameObject::Create("StarIcon", star_counter_);
    // The icon is set well off the counter's own position, so a flight aimed at the counter itself
    // would miss by 118 sideways and be noticed.
    icon->transform()->anchoredPosition = {-118, 4};
    gold_counter_ = engine::GameObject::Create("Coin", canvas_);
    gold_counter_->transform()->anchoredPosition = {200, 800};
    engine::GameObject::Create("CoinIcon", gold_counter_);
    HomeController& home = HomeController::Instance();
    home.StarBtn = engine::Handle<engine::GameObject>(star_counter_);
    home.GoldBtn = engine::Handle<engine::GameObject>(gold_counter_);
  }

  engine::GameObject* star_counter_ = nullptr;
  engine::GameObject* gold_counter_ = nullptr;
};

}  // namespace brelm::finishtest
