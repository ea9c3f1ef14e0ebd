// Level 1 won through the real screens, headless on the virtual clock, against the fake data
// service: the home screen's level button, the start panel, the solver's taps until the win
// panel opens, its continue button, and back home. The child process writes what it saw; the
// parent holds the fake service and reads what reached it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/platform/settings.h"
#include "src/Script/UIScript/level/LevelReward.h"
#include "src/Script/UIScript/level/UIGameWin.h"
#include "src/app/GlobalUtil.h"
#include "src/app/ScriptUtil.h"
#include "src/app/StartTypes.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/backend/ZoltData.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/RecordService.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/board/GameContainer.h"
#include "src/app/LoadController.h"
#include "src/level/board/GameItem.h"
#include "tests/fakes/fake_backend.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tests/src/start/fork_run.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;

// Taps through the screens and writes what it saw, one "key value" a line, to `out`.
class WinDriver : public engine::Component {
 public:
  std::string out;
  std::map<std::string, std::string> seen;

 protected:
  void Update() override {
    GameUserService& user = GameUserService::Instance();
    // The taps skip the loading screen's cover, so wait for loading to end as a player must.
    if (step_ == 0 && user.Lv() > 0 && !LoadController::Instance().IS_LOADING) {
      // Below the cap, so the win's energy shows.
      if (user.Energy() > 2) user.SetEnergy(2, "test");
      TimeUtil::IsFreePhy = false;
      if (Tap("LevelBtn", "UIMainControl")) step_ = 1;
    } else if (step_ == 1) {
      // A seeded deal: which tiles lie free first decides whether a triple clears before the
      // three collectibles are in, and the run must give one answer.
      GlobalUtil::Seed(kDealSeed);
      if (Tap("StartBtn", "UILevelTarget")) step_ = 2;
    } else if (step_ == 2) {
      if (UIMananger::Instance().GetPeekUIPanel() == UIGameWin::kName) {
        Record("win");
        step_ = 3;
      } else {
        Record("pre");
        PlayBoard();
      }
    } else if (step_ == 3 && (Tap("JixuBtn", UIGameWin::kName) || Tap("ContinueBtn", UIGameWin::kName))) {
      step_ = 4;
    } else if (step_ == 4 && !UIMananger::Instance().GetActive<UIGameWin>() &&
               UIMananger::Instance().GetPeekUIPanel() == UIMananger::kMainControl) {
      Record("home");
      step_ = 5;
      engine::Loop::Get().Quit();
    }
    seen["step"] = std::to_string(step_);
    seen["connected"] = ZoltData::Instance().IsConnectOk.load() ? "1" : "0";
    std::ofstream f(out);
    for (auto& [k, v] : seen) f << k << " " << v << "\n";
  }

 private:
  bool Tap(const char* name, const char* panel) {
    if (!testing::TapWhenReady(name, panel)) return false;
    seen[std::string("tapped_") + name] = "1";
    return true;
  }

  void Record(const std::string& at) {
    GameUserService& user = GameUserService::Instance();
    seen[at + "_energy"] = std::to_string(user.Energy());
    seen[at + "_lv"] = std::to_string(user.Lv());
    seen[at + "_star"] = std::to_string(user.Star());
    seen[at + "_lvwin"] = std::to_string(user.LvWin());
    seen[at + "_wins"] = std::to_string(RecordService::Instance().LevelWinNum());
    seen[at + "_clears"] = std::to_string(LevelFinishController::Instance().MatchClearNum);
    seen[at + "_peek"] = UIMananger::Instance().GetPeekUIPanel();
    // The level screen hosts the event counters.
    bool hosted = false;
    if (LevelReward* r = ScriptUtil::LevelReward.Get())
      for (engine::GameObject* o = r->gameObject(); o && !hosted; o = o->parent())
        hosted = o->name() == "UILevel";
    seen[at + "_counters"] = hosted ? "1" : "0";
  }

  void PlayBoard() { testing::TapTowardTriple(); }

  static constexpr uint32_t kDealSeed = 101u;
  int step_ = 0;
};

std::map<std::string, std::string> ReadSeen(const fs::path& file) {
  std::map<std::string, std::string> seen;
  std::ifstream in(file);
  for (std::string k, v; in >> k;) {
    std::getline(in, v);
    seen[k] = v.empty() ? "" : v.substr(1);
  }
  return seen;
}

int Num(std::map<std::string, std::string>& seen, const std::string& key) {
  const std::string& v = seen[key];
  return v.empty() ? -1000 : std::stoi(v);
}

TEST(WinIntegration, Level1WonThroughTheRealPanelsReachesTheDataService) {
  if (!engine::Settings::Get().Has("app.id")) engine::Settings::Get().LoadDefaults();
  fakes::FakeBackend backend;
  ASSERT_TRUE(backend.Start());
  const std::string endpoint = backend.Endpoint();

  const fs::path dir = fs::temp_directory_path() / ("brelm_win_flow_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path out = dir / "driver.txt";
  testing::RunInChild([&] {
    engine::HostOptions options;
    options.headless = true;
    options.frames = 150 * 60;  // an upper bound: the driver quits once it is home
    options.dataDir = dir.string();
    EXPECT_EQ(engine::Host::Run(options, [&](engine::Host&) {
      engine::Settings::Get().Set("backend.endpoints.LOCAL", endpoint);
      BootGame();
      auto* obj = engine::GameObject::Create("WinDriver");
      engine::DontDestroyOnLoad(obj);
      obj->AddComponent<WinDriver>()->out = out.string();
    }), 0);
  });
  auto seen = ReadSeen(out);
  for (auto& [k, v] : seen) std::printf("%s %s\n", k.c_str(), v.c_str());
  ASSERT_EQ(seen["step"], "5") << "the run stopped before it came home";
  EXPECT_EQ(seen["connected"], "1");

  // The panel paid the win once, as it opened.
  EXPECT_EQ(Num(seen, "win_energy"), std::min(Num(seen, "pre_energy") + 1, TimeUtil::MaxPhyNum));
  EXPECT_EQ(Num(seen, "pre_lv"), 1);
  EXPECT_EQ(Num(seen, "win_lv"), 2);
  EXPECT_EQ(Num(seen, "win_star"), Num(seen, "pre_star") + 1);
  EXPECT_EQ(Num(seen, "win_lvwin"), Num(seen, "pre_lvwin") + 1);
  EXPECT_EQ(Num(seen, "win_wins"), Num(seen, "pre_wins") + 1);
  // Leaving it pays nothing more.
  for (const char* k : {"energy", "lv", "star", "lvwin", "wins"})
    EXPECT_EQ(seen[std::string("home_") + k], seen[std::string("win_") + k]) << k;
  EXPECT_EQ(seen["pre_counters"], "1");
  EXPECT_EQ(seen["tapped_JixuBtn"] == "1" || seen["tapped_ContinueBtn"] == "1", true);

  // The won level's report reached the data service with the cleared-triple count.
  std::vector<fakes::FakeBackend::Request> wins;
  for (auto& r : backend.Requests())
    if (r.cmd == "LevelService.GameWin") wins.push_back(r);
  ASSERT_EQ(wins.size(), 1u);
  EXPECT_EQ(wins[0].param.value("ClearNum", -1), Num(seen, "win_clears"));
  EXPECT_GT(Num(seen, "win_clears"), 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace brelm
