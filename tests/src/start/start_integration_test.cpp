// The whole start-up, headless on the virtual clock, twice on one data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/host/host.h"
#include "engine/json/json.h"
#include "engine/loop/loop.h"
#include "engine/storage/storage.h"
#include "engine/ui/text.h"
#include "src/app/ComUtil.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/RecordStore.h"
#include "src/ui/LangController.h"
#include "src/ui/UITips.h"
#include "src/app/StartTypes.h"
#include "tests/src/start/fork_run.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty list, so callers that need content check for it.
std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Each line must be a JSON object with an "event" string. Looking up an event that never occurred
// gives 0 through the map's operator[].
std::map<std::string, int> EventCounts(const fs::path& file) {
  std::map<std::string, int> counts;
  for (const auto& line : Lines(file)) ++counts[engine::json::Json::parse(line)["event"].get<std::string>()];
  return counts;
}

// Index of the first line at or after `from` containing `needle`; -1 when none.
int Find(const std::vector<std::string>& lines, const std::string& needle, int from = 0) {
  // A negative start is raised to 0, so the -1 of an earlier miss can be passed on and searches
  // from the beginning.
  for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
    if (lines[i].find(needle) != std::string::npos) return i;
  return -1;
}

// Boots the whole game in a child process for ten seconds on the virtual clock. Each call is
// therefore a fresh launch, and only the files in dir carry over to the next.
void RunGame(const fs::path& dir) {
  testing::RunInChild([dir] {
    engine::HostOptions options;
    options.headless = true;
    options.seconds = 10;
    options.dataDir = dir.string();
    options.screenshot = (dir / "home.png").string();
    EXPECT_EQ(engine::Host::Run(options, [](engine::Host&) { BootGame(); }), 0);
  });
}

TEST(StartIntegration, NewPlayerReachesTheHomeScreenAndLaunchEventsGoOutOnce) {
  fs::path dir = fs::temp_directory_path() / ("brelm_start_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Device mode, so the analytics stand-in writes its file.
  std::ofstream(dir / "settings.json") << R"({"platform_mode": "device"})";

  RunGame(dir);
  std::vector<std::string> log = Lines(dir / "brelm-match.log");
  ASSERT_FALSE(log.empty());
  // The chain in its order, each step after the one before.
  int at = 0;
  // Each search starts at the line of the step before, so a step logged too early is not found and
  // the -1 fails the check. The colon keeps step 1 from matching step 10.
  for (int step = 1; step <= 20; ++step) {
    int found = Find(log, "Loading step " + std::to_string(step) + ":", at);
    ASSERT_GE(found, at) << "step " << step;
    at = found;
  }
  EXPECT_GE(Find(log, "LoadSprite============耗时:"), 0);
  int home = Find(log, "主页预制体加载完成,添加:50", at);
  int area = Find(log, "刷新区域按钮完成,添加:49", at);
  int privacy = Find(log, "隐私政策完成,添加:1", at);
  int game_main = Find(log, "加载GameMain===========", at);
  EXPECT_GE(home, 0);
  EXPECT_GE(area, 0);
  EXPECT_GE(privacy, 0);
  // The three parts add 50, 49 and 1 to make 100 and may finish in any order, but the main scene
  // must load after the last of them.
  EXPECT_GT(game_main, std::max({home, area, privacy}));
  EXPECT_GE(Find(log, "总进度:100"), 0);
  EXPECT_TRUE(fs::exists(dir / "home.png"));

  auto first = EventCounts(dir / "analytics.jsonl");
  EXPECT_EQ(first["user_loading"], 1);
  EXPECT_EQ(first["first_open"], 1);
  EXPECT_EQ(first["user_main"], 1);

  RunGame(dir);
  std::vector<std::string> both = Lines(dir / "brelm-match.log");
  // The log is appended to, so the search starts at the first run's line count; otherwise that
  // run's own line would satisfy it.
  EXPECT_GE(Find(both, "加载GameMain===========", static_cast<int>(log.size())), 0)
      << "the second start does not reach the home screen";
  // The file covers both launches by now, so a count of 1 means the second one sent nothing again.
  auto second = EventCounts(dir / "analytics.jsonl");
  EXPECT_EQ(second["user_loading"], 1);
  EXPECT_EQ(second["first_open"], 1);
  EXPECT_EQ(second["user_main"], 1);
  fs::remove_all(dir);
}

// A data folder that cannot be written (read-only, or a full disk) still shows the stored
// player, tells them once on screen, and loses nothing of what was stored.
TEST(StartIntegration, AnUnwritableDataFolderShowsTheStoredPlayer) {
  using Fault = engine::PrefsStore::Fault;
  for (Fault fault : {Fault::ReadOnly, Fault::Full}) {
    SCOPED_TRACE(fault == Fault::ReadOnly ? "read-only" : "full");
    fs::path dir = fs::temp_directory_path() / ("brelm_start_ro_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Starts the host on the shared folder and calls the probe on the frames after boot, which
    // lets a test read the screen and services while the game is running.
    auto run = [dir](std::function<void()> probe) {
      engine::HostOptions options;
      options.headless = true;
      options.seconds = 10;
      options.dataDir = dir.string();
      EXPECT_EQ(engine::Host::Run(options,
                                  [probe](engine::Host&) {
                                    BootGame();
                                    engine::Loop::Get().AddFrameHook("probe", probe);
                                  }),
                0);
    };
    // A player who has reached level 2.
    testing::RunInChild([run] {
      // The level is set after the host has finished, so the store must still be persistent and
      // have nothing pending before the child exits.
      run([] {});
      GameUserService::Instance().SetLv(2);
      EXPECT_EQ(GameUserService::Instance().Lv(), 2);
      EXPECT_TRUE(engine::Prefs::Store().IsPersistent());
      EXPECT_FALSE(engine::Prefs::Store().HasUnsavedChanges());
    });
    testing::RunInChild([run, fault] {
      // The fault has to be in place before the host opens the store. It ends with this child, so
      // the next launch is normal.
      engine::PrefsStore::InjectFault(fault);
      int lv = 0;
      std::string tip, want;
      run([&] {
        // The probe also runs on early frames, before the player record is loaded.
        if (GameUserService::Instance().IsLoaded()) lv = GameUserService::Instance().Lv();
        want = LangController::Convert(RecordStore::kNotSavedTip);
        // The tip is only on screen for part of the run, so its text is copied while visible and
        // the last copy is kept for the check.
        if (UITips* t = ComUtil::UITipsRef.Get())
          if (t->TipsText && t->TipsText->gameObject()->activeInHierarchy()) tip = t->TipsText->text();
      });
      EXPECT_EQ(lv, 2) << "the stored level, not a new player";
      EXPECT_EQ(tip, want);
      // If the conversion gave back its own key, the comparison above would pass on untranslated
      // text.
      EXPECT_NE(tip, RecordStore::kNotSavedTip) << "shown in the player's language";
    });
    testing::RunInChild([run] {
      int lv = 0;
      run([&] {
        if (GameUserService::Instance().IsLoaded()) lv = GameUserService::Instance().Lv();
      });
      // A normal launch after the faulty one still finds level 2, so the failed session did not
      // overwrite the stored record.
      EXPECT_EQ(lv, 2);
    });
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace brelm
