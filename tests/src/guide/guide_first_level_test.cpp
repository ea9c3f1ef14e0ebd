// A new player led through the tutorials on the real game headless, on the virtual clock, by
// tapping only where the overlays say: their masks, their lifted controls and the first level's
// lit hole (found from the overlay, never from the board). Level 1 is won through steps 40 to
// 70, the home and estate steps follow, the hammer's step at level 2 takes its free use, and a
// restart brings back only what the start-up rule leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/host/host.h"
#include "engine/platform/settings.h"
#include "src/Script/UIScript/level/UIGuide4.h"
#include "src/app/GlobalUtil.h"
#include "src/app/StartTypes.h"
#include "src/app/UIMananger.h"
#include "src/data/service/BagService.h"
#include "src/level/boosters/LevelPropsAnim10001.h"
#include "src/level/flow/GuideController.h"
#include "src/ui/LangController.h"
#include "src/ui/SCUtil.h"
#include "tests/src/guide/guide_taps.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tests/src/start/fork_run.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;
using guidetest::Armed;
using guidetest::Centre;
using guidetest::ShownFirstLevel;
using guidetest::ShownOverlay;
using guidetest::Tap;
using testing::AdvanceUntil;

using guidetest::ReadyOverlay;
using guidetest::Step;

// Boots the game with the tutorials on in `dir` and runs `body` once loading is done.
void Boot(const fs::path& dir, const std::function<void()>& body) {
  testing::RunInChild([&] {
    engine::HostOptions o;
    o.headless = true;
    o.frames = 0;
    o.dataDir = dir.string();
    ASSERT_EQ(engine::Host::Run(o, [&](engine::Host&) {
      engine::Settings& s = engine::Settings::Get();
      s.Set("guide.enabled", true);
      s.Set("ads.standin.ready_delay_seconds", 0.2);
      // One deal, whatever the clock: in this one no goal tile is free at first, so step 50 shows.
      GlobalUtil::Seed(1);
      BootGame();
      ASSERT_TRUE(AdvanceUntil([] { return GameUserService::Instance().Lv() > 0 && ShownOverlay(); }, 30));
      body();
    }), 0);
  });
}

std::string ReadLog(const fs::path& dir) {
  std::ifstream in(dir / "brelm-match.log");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int Count(const std::string& log, const std::string& part) {
  int n = 0;
  for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++n;
  return n;
}

TEST(GuideFirstLevel, ANewPlayerIsLedThroughLevelOneAndTheFirstHammer) {
  const fs::path dir = fs::temp_directory_path() / ("brelm_guide1_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  Boot(dir, [&] {
    UIMananger& ui = UIMananger::Instance();
    // Home step 0: the welcome, typed out; the mask ends it once armed.
    UIGuideBase* g = ReadyOverlay(0);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->AllStr, LangController::Convert(GuideController::Instance().Find(0)->Talk.value()));
    EXPECT_EQ(ui.GetPeekUIPanel(), "UINull");
    Tap(guidetest::MaskPoint());
    // Step 10 shows at once and lifts the level button: the mask does nothing, the button both
    // opens the level and ends the step.
    g = ReadyOverlay(10);
    ASSERT_NE(g, nullptr);
    Tap(guidetest::MaskPoint());
    engine::Loop::Get().Advance(0.2);
    EXPECT_EQ(Step(), 10);
    Tap(Centre(g->GuideModule->transform()));
    // The start panel: 20 explains the goal (its mask ends it), 30 lifts the start button.
    g = ReadyOverlay(20);
    ASSERT_NE(g, nullptr);
    Tap(guidetest::MaskPoint());
    g = ReadyOverlay(30);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GuideModule->name(), "StartBtn");
    Tap(Centre(g->GuideModule->transform()));
    ASSERT_TRUE(AdvanceUntil([] { return Step() == 40 && ShownFirstLevel(); }, 10));
    // The step's text request put the tap blocker over the screens.
    EXPECT_EQ(ui.GetPeekUIPanel(), "UINull");

    // Level 1, by the overlay alone.
    std::vector<int> seen;
    LevelFinishController& tray = LevelFinishController::Instance();
    ASSERT_TRUE(AdvanceUntil([&] {
      if (tray.FinishState != 0) return true;
      if (guidetest::TapFirstLevel(seen)) engine::Loop::Get().Advance(0.3);
      return false;
    }, 240));
    EXPECT_EQ(tray.FinishState, 1) << "level 1 lost";
    EXPECT_EQ(seen, (std::vector<int>{40, 50, 60, 70}));
    EXPECT_EQ(Step(), 90);
    EXPECT_EQ(ShownFirstLevel(), nullptr);
    EXPECT_FALSE(ui.GetActiveByName("UINull"));

    // Home again: 90 (well done), 100 on the area button, 110 on the first item.
    ASSERT_TRUE(AdvanceUntil([] {
      return testing::TapWhenReady("ContinueBtn", "UIGameWin") || testing::TapWhenReady("JixuBtn", "UIGameWin");
    }, 20));
    g = ReadyOverlay(90, 30);
    ASSERT_NE(g, nullptr);
    Tap(guidetest::MaskPoint());
    g = ReadyOverlay(100);
    ASSERT_NE(g, nullptr);
    Tap(Centre(g->GuideModule->transform()));
    g = ReadyOverlay(110);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GuideModule->name(), "GetBtn");
    // One star does not buy the first item: the tap starts level 2 and ends the step.
    Tap(Centre(g->GuideModule->transform()));
    ASSERT_TRUE(AdvanceUntil([] { return Step() == 121 && UIMananger::Instance().GetPeekUIPanel() == "UILevelTarget"; }, 10));
    ASSERT_EQ(GameUserService::Instance().Lv(), 2);
    ASSERT_TRUE(AdvanceUntil([] { return testing::TapWhenReady("StartBtn", "UILevelTarget"); }, 10));
    EXPECT_EQ(Step(), 140);

    // The hammer's step shows 2 s after the level screen, and its tap is free.
    ASSERT_TRUE(AdvanceUntil(testing::BoardDealt, 10));
    const int hammers = BagService::Instance().GetPropsNum(10001);
    const int coins = GameUserService::Instance().Coin();
    g = ReadyOverlay(140);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GuideModule->name(), "LoupeBtn");
    const int tiles = int(engine::FindObjectsOfType<GameItem>().size());
    Tap(Centre(g->GuideModule->transform()));
    EXPECT_EQ(ShownOverlay(), nullptr);
    // The hammer's own finger points at a tile of the top layer: the strike lands there.
    LevelPropsAnim10001* fx = nullptr;
    ASSERT_TRUE(AdvanceUntil([&] {
      auto all = engine::FindObjectsOfType<LevelPropsAnim10001>();
      fx = all.empty() ? nullptr : all.front();
      return fx && fx->FingerObj && fx->FingerObj->activeInHierarchy();
    }, 5));
    Tap(Centre(fx->FingerObj->transform()));
    ASSERT_TRUE(AdvanceUntil([&] { return LevelFinishController::Instance().MatchClearNum >= 1; }, 10))
        << "the free hammer cleared nothing (" << tiles << " tiles)";
    EXPECT_EQ(BagService::Instance().GetPropsNum(10001), hammers);
    EXPECT_EQ(GameUserService::Instance().Coin(), coins);
    EXPECT_EQ(Step(), 140);
    engine::Loop::Get().Advance(2);
    EXPECT_EQ(ShownOverlay(), nullptr) << "the hammer's step showed twice in one run";
  });
  const std::string first = ReadLog(dir);
  // Every change of the step was sent once, in order.
  for (int id : {10, 20, 30, 40, 50, 60, 70, 90, 100, 110, 121, 140})
    EXPECT_EQ(Count(first, "analytics event user_guide " + std::to_string(id) + "\n"), 1) << id;

  // A restart during level 2 turns 140 into 121: the home shows that step and none before it.
  Boot(dir, [&] {
    UIGuideBase* g = ReadyOverlay(121);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->TypeName(), "UIGuide6");
    EXPECT_NE(g->GuideModule, nullptr);
    // Its mask skips the tutorial, and the pager swipes again.
    Tap(guidetest::MaskPoint());
    EXPECT_EQ(Step(), -1);
    EXPECT_EQ(ShownOverlay(), nullptr);
    EXPECT_TRUE(SCUtil::IsSlide);
    EXPECT_FALSE(UIMananger::Instance().GetActiveByName("UINull"));
  });
  fs::remove_all(dir);
}

}  // namespace
}  // namespace brelm
