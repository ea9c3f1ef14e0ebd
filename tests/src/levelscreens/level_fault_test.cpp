// A level whose file cannot be loaded (missing, or there but unreadable): the wait overlay closes,
// a tip in the player's language says so and the player stays on the home screen, whose level
// button still answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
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
    if (t->TipsText.Get() && t->TipsText->gameObject()->activeInHierarchy()) return t->TipsText->text();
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

// Levels 101 to 107, each spoilt in its own way in a copy of the assets; a German player taps
// the level button on each and reads the tip on screen.
TEST(LevelFault, ABrokenLevelFileShowsTheTipOnScreenInThePlayersLanguage) {
  const fs::path dir = fs::temp_directory_path() / ("brelm_lbroken_" + std::to_string(::getpid()));
  const fs::path root = dir / "assets";
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  fs::copy(BRELM_ASSET_ROOT, root, fs::copy_options::recursive);
  const fs::path layouts = root / "Assets/Config/JsonCnf/level/General/Layout";
  std::string whole;
  {
    std::ifstream in(layouts / "lv101.json", std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Broken {
    int lv;
    const char* how;
    std::string bytes;  // written over the file; empty with `folder` set: a folder in its place
    bool folder = false;
    bool info = false;  // the level's information file rather than its layout
  };
  const std::vector<Broken> cases = {
      {101, "cut off halfway", whole.substr(0, whole.size() / 2)},
      {102, "not text at all", std::string("\x89PNG\r\n\x1a\n\0\0\x01", 11)},
      {103, "empty", ""},
      {104, "a folder where the file should be", "", true},
      {105, "JSON of another shape", R"([{"layers": "none"}, 7])"},
      {106, "an object whose members have the wrong types", R"({"layers": [{"data": "none"}], "width": "eight"})"},
      {107, "the information file cut off", R"({"lv":107,"coin":1)", false, true},
  };
  for (const Broken& b : cases) {
    const fs::path file = b.info ? layouts.parent_path() / "Config" / ("levelInfo" + std::to_string(b.lv) + ".json")
                                 : layouts / ("lv" + std::to_string(b.lv) + ".json");
    fs::remove(file);
    if (b.folder)
      fs::create_directories(file / "inside");
    else
      std::ofstream(file, std::ios::binary) << b.bytes;
  }
  testing::RunInChild([&] {
    for (const char* var : {"LC_ALL", "LC_MESSAGES"}) unsetenv(var);
    setenv("LANG", "de_DE.UTF-8", 1);
    engine::HostOptions o;
    o.headless = true;
    o.frames = 0;
    o.dataDir = (dir / "data").string();
    ASSERT_EQ(engine::Host::Run(o, [&](engine::Host&) {
      engine::AssetStore::Get().SetRoot(root);
      BootGame();
      UIMananger& ui = UIMananger::Instance();
      GameUserService& user = GameUserService::Instance();
      ASSERT_TRUE(testing::AdvanceUntil([&] { return ui.GetPeekUIPanel() == "UIMainControl" && user.Lv() > 0; }, 20));
      const std::string tip = LangController::Convert(LevelController::kLoadFailTip);
      ASSERT_NE(tip, LevelController::kLoadFailTip) << "the German table translates the tip";
      for (const Broken& b : cases) {
        SCOPED_TRACE(b.how);
        // The previous case's tip has gone, so this one is seen fresh.
        ASSERT_TRUE(testing::AdvanceUntil([] { return ShownTip().empty(); }, 5));
        user.SetLv(b.lv);
        const int energy = user.Energy();
        ASSERT_TRUE(testing::AdvanceUntil([] { return testing::TapWhenReady("LevelBtn", "UIMainControl"); }, 5));
        EXPECT_TRUE(testing::AdvanceUntil([&] { return ShownTip() == tip; }, 5))
            << "tip on screen: '" << ShownTip() << "'";
        engine::Loop::Get().Advance(1.0);
        EXPECT_FALSE(ui.GetActiveByName(UIMananger::kWait));
        EXPECT_EQ(ui.GetPeekUIPanel(), "UIMainControl");
        EXPECT_FALSE(ui.GetActiveByName("UILevelTarget"));
        EXPECT_EQ(user.Energy(), energy);
      }
    }), 0);
  });
  fs::remove_all(dir);
}

}  // namespace
}  // namespace brelm
