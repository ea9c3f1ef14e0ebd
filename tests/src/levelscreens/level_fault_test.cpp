// A level whose file cannot be loaded: the wait overlay closes, a tip says so and the player
// stays on the home screen, whose level button still answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/host/host.h"
#include "src/app/StartTypes.h"
#include "src/app/UIMananger.h"
#include "src/ui/LangController.h"
#include "src/ui/UITips.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tests/src/start/fork_run.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;

// The tip on screen with its text, or "" when none shows.
std::string ShownTip() {
  for (UITips* t : engine::FindObjectsOfType<UITips>())
    if (t->gameObject()->activeInHierarchy() && t->TipsText.Get()) return t->TipsText->text();
  return "";
}

TEST(LevelFault, AMissingLevelFileClosesTheWaitAndStaysHome) {
  const fs::path dir = fs::temp_directory_path() / ("brelm_lfault_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  testing::RunInChild([&] {
    engine::HostOptions o;
    o.headless = true;
    o.frames = 0;  // the boot below runs the clock itself
    o.dataDir = dir.string();
    ASSERT_EQ(engine::Host::Run(o, [&](engine::Host&) {
      BootGame();
      UIMananger& ui = UIMananger::Instance();
      GameUserService& user = GameUserService::Instance();
      ASSERT_TRUE(testing::AdvanceUntil([&] { return ui.GetPeekUIPanel() == "UIMainControl" && user.Lv() > 0; }, 20));
      // No level 0 was ever shipped: its layout file does not exist.
      user.SetLv(0);
      const int energy = user.Energy();
      ASSERT_TRUE(testing::AdvanceUntil([] { return testing::TapWhenReady("LevelBtn", "UIMainControl"); }, 5));
      bool waitShown = false;
      const std::string tip = LangController::Convert(LevelController::kLoadFailTip);
      ASSERT_TRUE(testing::AdvanceUntil([&] {
        waitShown = waitShown || ui.GetActiveByName(UIMananger::kWait);
        return ShownTip() == tip;
      }, 5)) << "tip on screen: '" << ShownTip() << "'";
      EXPECT_TRUE(waitShown);
      // And it stays closed: no late load brings it back.
      engine::Loop::Get().Advance(1.0);
      EXPECT_FALSE(ui.GetActiveByName(UIMananger::kWait));
      EXPECT_EQ(ui.GetPeekUIPanel(), "UIMainControl");
      EXPECT_FALSE(ui.GetActiveByName("UILevelTarget"));
      EXPECT_EQ(user.Energy(), energy);

      // Nothing is left locking the taps: a level that exists opens its start panel.
      user.SetLv(1);
      EXPECT_TRUE(testing::AdvanceUntil([] { return testing::TapWhenReady("LevelBtn", "UIMainControl"); }, 5));
      EXPECT_TRUE(testing::AdvanceUntil([&] { return ui.GetPeekUIPanel() == "UILevelTarget"; }, 5));
    }), 0);
  });
  std::ifstream in(dir / "brelm-match.log");
  const std::string log(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(log.find("关卡文件加载失败，留在主页：Assets/Config/JsonCnf/level/General/Layout/lv0.json"),
            std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace brelm
