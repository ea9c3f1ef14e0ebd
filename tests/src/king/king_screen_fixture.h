/*
 * Runs each test in a world built from nothing. SetUp fills a temporary asset root, registers the
 * panel types, resets the level controllers and waits until the panel manager reports ready. Tests
 * then open the screen with OpenKing and move time with Advance or RunUntil, so the countdown
 * passes on the virtual clock. Controllers, settings and panel manager are reached through shared
 * instances, so state left by one test would reach the next unless SetUp and TearDown clear it.
 */
#pragma once
// The king screen and its dialogs from their real templates over a stand-in home screen, on the
// virtual clock, with a running king fuse of 90 s and no board dealt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/storage.h"
#include "src/Script/UIScript/level/RegisterKingTypes.h"
#include "src/Script/UIScript/level/UILevelKing.h"
#include "src/Script/UIScript/level/UILevelKingDialog.h"
#include "src/app/ObjectUtil.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/RegisterLevelTypes.h"
#include "src/level/flow/LevelKingController.h"
#include "src/ui/MotionTypes.h"
#include "tests/src/common/game_fixture.h"

namespace brelm::kingtest {

namespace fs = std::filesystem;
using gametest::RunUntil;

BRELM_STUB_PANEL(HomeStub, "UIMainControl");
BRELM_STUB_PANEL(CoverStub, "UICover");

class KingScreenEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    gametest::ResetLoopAndWorld();
    engine::Settings::Get().Clear();
    ASSERT_TRUE(engine::Settings::Get().LoadDefaults());
    GlobalUtil::DEV_TEST = false;
    fs::remove_all(base_);
    gametest::CopyAssetDirs(root_, {"Assets/UIPrefab", "Assets/UITexture/common",
                                    "Assets/UITexture/level", "Assets/UITexture/king",
                                    "Assets/UITexture/bg"});
    gametest::WriteStubTemplates(root_, {"UIMainControl", "UICover"});
    fs::create_directories(root_ / "Resources");
    // The two stubbed panels point at Stub prefabs, the others at the copied real ones. The stream
    // is a temporary, so the file is flushed and closed when this statement ends, before the asset
    // store is pointed at the root.
    std::ofstream(root_ / "Resources/UIPathInfo.json") << R"({
      "UIWait": {"Path": "Assets/UIPrefab/UIWait.prefab", "LoadType": 1},
      "UIMainControl": {"Path": "Assets/UIPrefab/StubUIMainControl.prefab", "LoadType": 1},
      "UICover": {"Path": "Assets/UIPrefab/StubUICover.prefab", "LoadType": 1},
      "UINull": {"Path": "Assets/UIPrefab/UINull.prefab", "LoadType": 1},
      "UILevelKing": {"Path": "Assets/UIPrefab/UILevelKing.prefab", "LoadType": 1},
      "UILevelKingExit": {"Path": "Assets/UIPrefab/UILevelKingExit.prefab", "LoadType": 1},
      "UILevelKingFail": {"Path": "Assets/UIPrefab/UILevelKingFail.prefab", "LoadType": 1}})";
    engine::AssetStore::Get().Reset();
    engine::AssetStore::Get().SetRoot(root_);
    gametest::RegisterBaseTypes();
    RegisterMotionTypes();
    RegisterLevelTypes();
    RegisterKingTypes();
    gametest::Reg<HomeStub>();
    gametest::Reg<CoverStub>();
    gametest::ResetPanelState();
    ASSERT_TRUE(engine::Prefs::Open(":memory:"));

    LevelController::Instance().Reset();
    LevelFinishController::Instance().Reset();
    LevelFinishController::Instance().FinishType = 1;
    LevelKingController& king = LevelKingController::Instance();
    king.Reset();
    // The braces fill only level, with the single entry {1001, 30}; collect is a separate, empty
    // vector.
    std::vector<TargetCnf> level{{1001, 30}}, collect;
    king.GetLevelConfig(level, collect);

    canvas_ = engine::GameObject::Create("UICanvas");
    engine::UiScreen::MakeRootCanvas(canvas_);
    ObjectUtil::Instance().UICanvas = engine::Handle<engine::GameObject>(canvas_);
    engine::GameObject::Create("Global")->AddComponent<gametest::FrameWaits>();
    bool ready = false;
    // Init answers through a callback, so frames have to be run until it fires.
    UIMananger::Instance().Init([&] { ready = true; });
    ASSERT_TRUE(RunUntil([&] { return ready; }));
  }

  void TearDown() override {
    LevelKingController::Instance().Reset();
    GlobalUtil::DEV_TEST = false;
    gametest::TearDownPanels();
    gametest::RestoreSettings();
    std::error_code ec;
    // The error_code overload reports a failed delete instead of throwing out of TearDown.
    fs::remove_all(base_, ec);
  }

  // The condition is never true, so RunUntil uses up the whole time given.
  static void Advance(double seconds) { RunUntil([] { return false; }, seconds); }
  static std::string Top() { return UIMananger::Instance().GetPeekUIPanel(); }
  static bool Shown(const char* name) { return UIMananger::Instance().GetActiveByName(name); }

  // Opens the king screen and waits until it is on top.
  UILevelKing* OpenKing() {
    // Stays null if Show does not call back before RunUntil gives up. The wait's own result is
    // dropped, so callers that use the pointer check it themselves.
    UILevelKing* got = nullptr;
    UIMananger::Instance().Show<UILevelKing>(false, [&](UILevelKing* p) { got = p; });
    RunUntil([&] { return got != nullptr && Top() == UILevelKing::kName; });
    return got;
  }

  // Must stay declared before root_, whose initialiser reads it; members are initialised in
  // declaration order.
  fs::path base_ = gametest::UniqueTempPath("brelm-king-");
  fs::path root_ = base_ / "assets";
  engine::GameObject* canvas_ = nullptr;
};

}  // namespace brelm::kingtest
