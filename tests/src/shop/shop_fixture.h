/*
 * Rebuilds the shared state before each shop test, since the services, controllers and static
 * fields it touches outlive a single test. SetUp goes in layers: loop and settings, asset store
 * and panel types, controllers and targets, the player's data, and last the canvas and the panel
 * manager, whose Init must report back before a test body may open panels. The asset trees are
 * shared within the process, while the data directory belongs to one fixture object and goes in
 * TearDown. Work that ends in a callback is awaited with RunUntil, which runs the loop until a
 * condition holds or its time is up.
 */
#pragma once
// What the shop tests stand on: a virtual clock, a fresh object tree, the game's own templates,
// sprites and shop tables in a scratch asset root with a registry of our own (the real reward
// pop-up and shop panels; stand-ins for the home screen and a panel lying under the pop-up), and
// a loaded player with coins, energy and an inventory.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/platform/settings.h"
#include "engine/storage/storage.h"
#include "engine/ui/screen.h"
#include "engine/ui/widgets.h"
#include "src/Script/UIScript/shop/RegisterShopTypes.h"
#include "src/Script/UIScript/shop/UIReward.h"
#include "src/app/GameObjectSp.h"
#include "src/app/GlobalUtil.h"
#include "src/app/ObjectUtil.h"
#include "src/app/PosUtil.h"
#include "src/app/TimeUtil.h"
#include "src/app/TrackUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/BagService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/SetService.h"
#include "src/shop/AdvertUtil.h"
#include "src/shop/RewardController.h"
#include "src/shop/ShopController.h"
#include "tests/src/common/game_fixture.h"

namespace brelm::shoptest {

namespace fs = std::filesystem;

using gametest::LogLines;
using gametest::RunUntil;

// Each stub's name has to agree in three places: here, in the WriteStubTemplates call and as a key
// of UIPathInfo.json below.
BRELM_STUB_PANEL(HomeStub, "UIMainControl");
BRELM_STUB_PANEL(LowerStub, "UILower");

// Built once per process and kind: the game's files copied in (the store refuses links that
// leave its root). Without the spark, the reward particle's template is left out.
inline fs::path ScratchRoot(bool withSpark) {
  auto make = [](bool spark) {
    fs::path r = fs::temp_directory_path() /
                 ("brelm_shop_assets_" + std::to_string(::getpid()) + (spark ? "" : "_nospark"));
    // The folder name is only as unique as the process id, which the system can hand out again, so
    // a leftover tree is removed before copying.
    fs::remove_all(r);
    gametest::CopyAssetDirs(r, {"Assets/UIPrefab", "Assets/UITexture/common",
                                "Assets/UITexture/level", "Assets/UITexture/shop",
                                "Assets/Config/JsonCnf/shop"});
    if (spark) gametest::CopyAssetDirs(r, {"Assets/OtherPrefab/RewardLizi"});
    gametest::WriteStubTemplates(r, {"UIMainControl", "UILower"});
    fs::create_directories(r / "Resources");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(r / "Resources/UIPathInfo.json") << R"({
      "UIWait": {"Path": "Assets/UIPrefab/UIWait.prefab", "LoadType": 1},
      "UIReward": {"Path": "Assets/UIPrefab/UIReward.prefab", "LoadType": 1},
      "UILevelShop": {"Path": "Assets/UIPrefab/UILevelShop.prefab", "LoadType": 1},
      "UIPropsPurchase": {"Path": "Assets/UIPrefab/UIPropsPurchase.prefab", "LoadType": 1},
      "UIFreeEnergyJoin": {"Path": "Assets/UIPrefab/UIFreeEnergyJoin.prefab", "LoadType": 1},
      "UIMainControl": {"Path": "Assets/UIPrefab/StubUIMainControl.prefab", "LoadType": 1},
      "UILower": {"Path": "Assets/UIPrefab/StubUILower.prefab", "LoadType": 1}})";
    return r;
  };
  // The first call builds both trees, whichever kind it asks for; later calls only choose between
  // the two paths.
  static fs::path with = make(true);
  static fs::path without = make(false);
  return withSpark ? with : without;
}

class ShopEnv : public ::testing::Test {
 protected:
  // SetUp asks this through a virtual call, so a derived fixture can choose the tree without the
  // reward particle by overriding it.
  virtual bool WithSpark() const { return true; }

  void SetUp() override {
    gametest::ResetLoopAndWorld();
    engine::Settings::Get().Clear();
    ASSERT_TRUE(engine::Settings::Get().LoadDefaults());
    engine::App::SetMode(engine::PlatformMode::Editor);
    GlobalUtil::DEV_TEST = false;
    // A fixed seed makes the draws from this generator repeat from run to run.
    GlobalUtil::Seed(7);

    // Fixtures may use different roots, so the store is reset before it is pointed at this one's.
    engine::AssetStore::Get().Reset();
    engine::AssetStore::Get().SetRoot(ScratchRoot(WithSpark()));
    gametest::RegisterBaseTypes();
    RegisterShopTypes();
    gametest::Reg<HomeStub>();
    gametest::Reg<LowerStub>();
    gametest::ResetPanelState();
    // A continuation or pending reward left by an earlier test would otherwise run or be counted
    // in this one.
    ShopController::Instance().Reset();
    RewardController::Instance().ClearRewardList();
    RewardController::Instance().RewardCall.clear();
    PosUtil& pos = PosUtil::Instance();
    // Targets start at zero, so a test that checks where a reward flies first sets a position of
    // its own.
    pos.MainDownHomBtn = pos.HomeProps10006 = pos.HomeLevelPos = {0, 0};
    pos.LevelProps10001 = pos.LevelProps10002 = pos.LevelProps10003 = pos.LevelProps10004 = {0, 0};
    ObjectUtil::Instance().LevelProps10001 = {};
    ObjectUtil::Instance().LevelProps10002 = {};
    ObjectUtil::Instance().LevelProps10003 = {};
    ObjectUtil::Instance().LevelProps10004 = {};
    TimeUtil::IsFreePhy = false;
    // Full energy is 5 here; the refill tests count on it unless they set another cap.
    TimeUtil::MaxPhyNum = 5;

    fs::create_directories(data_);
    engine::App::SetDataDir(data_);
    ASSERT_TRUE(engine::Prefs::Open(data_ / "prefs.db"));
    // Unloading first makes the Get calls below start over instead of keeping the last test's
    // player. The data directory and the prefs are already switched by then.
    GameUserService::Instance().Unload();
    BagService::Instance().Unload();
    AchiService::Instance().Unload();
    SetService::Instance().Unload();
    GameUserService::Instance().GetCurUser("", "", "", [](const GameUser*) {});
    BagService::Instance().Get(nullptr);
    AchiService::Instance().Get(nullptr);
    SetService::Instance().Get(nullptr);

    canvas_ = engine::GameObject::Create("UICanvas");
    engine::UiScreen::MakeRootCanvas(canvas_);
    engine::GameObject::Create("Global")->AddComponent<gametest::FrameWaits>();
    bool ready = false;
    UIMananger::Instance().Init([&] { ready = true; });
    ASSERT_TRUE(RunUntil([&] { return ready; }));
  }

  void TearDown() override {
    gametest::TearDownPanels();
    gametest::RestoreSettings();
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing. The asset trees stay, as
    // later tests in the process share them.
    fs::remove_all(base_, ec);
  }

  // The condition is never true, so the loop runs for the whole span.
  static void Advance(double seconds) { RunUntil([] { return false; }, seconds); }
  static double Now() { return engine::Time::time(); }

  static void SetCoins(int coins) {
    GameUserService& u = GameUserService::Instance();
    // The balance is reached by a difference: going from 1000 to 100 adds -900.
    u.AddCoin(coins - u.Coin(), "test");
  }
  static int Bag(int id) { return BagService::Instance().GetPropsNum(id); }

  template <class T>
  static T* Created() {
    return UIMananger::Instance().GetUIPanle<T>();
  }
  static bool Active(const char* name) { return UIMananger::Instance().GetActiveByName(name); }

  // Opens a panel by name and runs until it is on screen.
  static UIPanel* Open(const char* name, UIPanel::Params param = {}) {
    UIPanel* got = nullptr;
    UIMananger::Instance().ShowByName(name, [&](UIPanel* p) { got = p; }, std::move(param));
    // If the wait runs out, got is still null, which is why callers assert on the result.
    RunUntil([&] { return got != nullptr; });
    return got;
  }

  // A screen object that the rewards may pulse, standing in for a counter.
  engine::GameObject* Counter(const char* name) {
    engine::GameObject* o = engine::GameObject::Create(name, canvas_);
    o->transform()->sizeDelta = {120, 120};
    return o;
  }

  fs::path base_ = gametest::UniqueTempPath("brelm-shop-");
  // Built from base_, so it must stay declared after it: members are initialised in order of
  // declaration.
  fs::path data_ = base_ / "data";
  engine::GameObject* canvas_ = nullptr;
};

}  // namespace brelm::shoptest
