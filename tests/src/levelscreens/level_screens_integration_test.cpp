// Level 1 from the home screen, headless on the virtual clock: the real screens are driven by
// the names of their buttons and the board is played by reading its tiles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/audio/audio.h"
#include "engine/core/frame_work.h"
#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/ui/widgets.h"
#include "src/app/GlobalUtil.h"
#include "src/app/SoundManager.h"
#include "src/app/StartTypes.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/GameUserService.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/board/GameContainer.h"
#include "src/level/board/GameItem.h"
#include "tests/src/common/temp_dir.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tests/src/start/fork_run.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;

// Plays the game inside a child process and judges it from the parent. A Driver component steps
// from the level button to the start button to the board, rewriting a text file on each Update,
// and RunLevel1 reads that file back into a map for the first three tests. Play selects what
// happens on the board: nothing, taps toward triples, or taps that fill the tray. The assertions
// therefore see strings from the last frame the Driver ran. The sleep test needs no Driver and
// advances the loop itself.
enum class Play { None, Win, Lose };

// Taps through the screens and writes what it saw, one "key value" a line, to `out`.
class Driver : public engine::Component {
 public:
  Play play = Play::None;
  std::string out;
  // Kept across frames, so a value noted once, such as energy_before, is still in the file written
  // on the last frame.
  std::map<std::string, std::string> seen;

 protected:
  void Update() override {
    // Level 1 holds too few faces to fill the tray without a triple: lose on a bigger level.
    if (step_ == 0 && play == Play::Lose && GameUserService::Instance().Lv() < 10)
      GameUserService::Instance().SetLv(10);
    // A tap that is not yet possible leaves step_ alone and is tried again on the next Update; the
    // else-if chain takes at most one step a frame.
    if (step_ == 0 && Tap("LevelBtn", "UIMainControl")) {
      // Read between the two taps because the start button is what spends energy.
      seen["energy_before"] = std::to_string(GameUserService::Instance().Energy());
      step_ = 1;
    } else if (step_ == 1 && Tap("StartBtn", "UILevelTarget")) {
      // Whether the start was free: the energy timer decides once a second.
      seen["unlimited_at_start"] = TimeUtil::IsFreePhy ? "1" : "0";
      step_ = 2;
    } else if (step_ == 2 && play != Play::None) {
      PlayBoard();
    }
    // Written on every frame, so the file is current whenever the run's time limit ends it.
    Write();
  }

 private:
  // The key is added only on success; a tap that never happened reads back as empty text and fails
  // the comparison with "1".
  bool Tap(const char* name, const char* panel) {
    if (!testing::TapWhenReady(name, panel)) return false;
    seen[std::string("tapped_") + name] = "1";
    return true;
  }

  // Makes at most one tap per call, and none once the level is decided or while a container is
  // still building, since the tiles are not all there to choose from.
  void PlayBoard() {
    LevelController& level = LevelController::Instance();
    LevelFinishController& tray = LevelFinishController::Instance();
    if (tray.FinishState != 0 || level.WinShown()) return;
    for (GameContainer* c : engine::FindObjectsOfType<GameContainer>())
      if (c->Building()) return;
    if (!tray.PlaceComp || level.Layers.empty()) return;
    GameItem* pick = nullptr;
    if (play == Play::Win) {
      pick = testing::TileTowardATriple();
    } else {
      // Never a third equal face: the tray must fill.
      std::map<int, int> inTray;
      for (GameItem* t : tray.PlaceItems()) ++inTray[t->Target.Id];
      // Collectibles are left out because they never enter the tray. With faces 5, 5 and 7 in the
      // tray, face 5 is skipped (2 + 1 is 3) and face 7 may be taken (1 + 1 is 2).
      for (auto& [id, tiles] : testing::FreeTilesByFace(true))
        if (inTray[id] + 1 < 3) { pick = tiles.front(); break; }
    }
    // No tile fits at the moment, for example while tiles are still landing; the next Update looks
    // again.
    if (!pick) return;
    ++taps_;
    seen["taps"] = std::to_string(taps_);
    pick->Button->onClick.Invoke();
  }

  void Write() {
    LevelController& level = LevelController::Instance();
    LevelFinishController& tray = LevelFinishController::Instance();
    seen["step"] = std::to_string(step_);
    seen["won"] = level.WinShown() ? "1" : "0";
    seen["state"] = std::to_string(tray.FinishState);
    seen["tray"] = std::to_string(tray.GetplaceCount());
    seen["energy"] = std::to_string(GameUserService::Instance().Energy());
    seen["layers"] = std::to_string(level.Layers.size());
    seen["tiles"] = std::to_string(level.MaxCount);
    seen["peek"] = UIMananger::Instance().GetPeekUIPanel();
    // Opening the stream truncates the file, so each write replaces the previous snapshot instead
    // of adding to it.
    std::ofstream f(out);
    for (auto& [k, v] : seen) f << k << " " << v << "\n";
  }

  // 0 waits for the level button, 1 for the start button, 2 means the start was tapped.
  int step_ = 0;
  int taps_ = 0;
};

// Runs for `seconds` of game time and returns the Driver's last snapshot; the map is empty if no
// file was written.
std::map<std::string, std::string> RunLevel1(const fs::path& dir, Play play, double seconds,
                                             const std::string& shot = {}) {
  // Removes leftovers first, so that an older driver.txt cannot pass for the result of this run.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path out = dir / "driver.txt";
  testing::RunInChild([&] {
    engine::HostOptions options;
    options.headless = true;
    options.seconds = seconds;
    options.dataDir = dir.string();
    options.screenshot = shot;
    EXPECT_EQ(engine::Host::Run(options, [&](engine::Host&) {
      BootGame();
      auto* obj = engine::GameObject::Create("LevelScreensDriver");
      engine::DontDestroyOnLoad(obj);
      auto* d = obj->AddComponent<Driver>();
      d->play = play;
      d->out = out.string();
    }), 0);
  });
  std::map<std::string, std::string> seen;
  std::ifstream in(out);
  for (std::string k, v; in >> k;) {
    std::getline(in, v);
    // getline leaves the separating space in front: "won 1" gives " 1", stored as "1". A key with
    // an empty value leaves just the space and is stored as empty text.
    seen[k] = v.empty() ? "" : v.substr(1);
  }
  return seen;
}

std::string LogText(const fs::path& dir) {
  std::ifstream in(dir / "brelm-match.log");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The process id keeps test processes running at the same time out of each other's folders.
fs::path Dir(const char* tag) {
  return fs::temp_directory_path() / (std::string("brelm_lscreens_") + tag + std::to_string(::getpid()));
}

TEST(LevelScreens, HomeButtonAndStartPanelLeadToADealtBoard) {
  fs::path dir = Dir("deal");
  const char* shot = std::getenv("BRELM_LEVEL1_SHOT");
  auto seen = RunLevel1(dir, Play::None, 14, shot ? shot : (dir / "level1.png").string());
  EXPECT_EQ(seen["tapped_LevelBtn"], "1");
  EXPECT_EQ(seen["tapped_StartBtn"], "1");
  EXPECT_EQ(seen["peek"], "UILevel");
  // std::stoi throws on the empty text of a missing key, so a Driver that never wrote also fails
  // here.
  EXPECT_GT(std::stoi(seen["layers"]), 0);
  EXPECT_GT(std::stoi(seen["tiles"]), 0);
  // The start button spent one energy, none while a new player's unlimited energy runs.
  const int spent = seen["unlimited_at_start"] == "1" ? 0 : 1;
  // With 5 energy before, a paid start must leave 4 and a free one 5.
  EXPECT_EQ(std::stoi(seen["energy"]), std::stoi(seen["energy_before"]) - spent);
  EXPECT_EQ(seen["won"], "0");
}

TEST(LevelScreens, Level1IsPlayedToAWin) {
  fs::path dir = Dir("win");
  auto seen = RunLevel1(dir, Play::Win, 120);
  ASSERT_EQ(seen["step"], "2");
  EXPECT_EQ(seen["won"], "1") << "taps " << seen["taps"] << " tray " << seen["tray"];
  EXPECT_EQ(seen["state"], "1");
  EXPECT_EQ(seen["peek"], "UIGameWin");
}

// The Driver holds at most two tiles of a face, so seven places need at least four different faces
// (2 + 2 + 2 + 1).
TEST(LevelScreens, AFullTrayLosesTheLevel) {
  fs::path dir = Dir("lose");
  auto seen = RunLevel1(dir, Play::Lose, 120);
  ASSERT_EQ(seen["step"], "2");
  EXPECT_EQ(seen["state"], "2") << "taps " << seen["taps"] << " tray " << seen["tray"];
  EXPECT_EQ(seen["tray"], "7");
  EXPECT_EQ(seen["won"], "0");
  EXPECT_EQ(seen["peek"], "UIGameFail") << "the fail chain opens";
}

// A dealt board whose goal tiles do not pulse lets the loop sleep: nothing on a still level
// screen watches for work every frame or fixed step. A tap wakes it.
TEST(LevelScreens, AStillBoardLetsTheLoopSleep) {
  const gametest::TempDir dir("brelm_lscreens_still");
  testing::RunInChild([&] {
    engine::HostOptions o;
    o.headless = true;
    o.frames = 0;
    o.dataDir = dir.path().string();
    auto device = engine::AudioDevice::CreateSilent();
    SoundManager::UseDevice(device.get());
    EXPECT_EQ(engine::Host::Run(o, [&](engine::Host&) {
      GlobalUtil::Seed(1010);
      BootGame();
      ASSERT_TRUE(testing::PlayToDealtBoard(10, 1010)) << "no board";
      // The condition is never true, so this simply runs four seconds of virtual time.
      testing::AdvanceUntil([] { return false; }, 4);
      // Goal tiles pulse without end and would keep the loop awake; the second that follows lets
      // the board settle.
      for (GameItem* t : engine::FindObjectsOfType<GameItem>()) t->StopCollectAnim();
      testing::AdvanceUntil([] { return false; }, 1);
      // Collected only for the failure message, to name the components that keep the loop from
      // sleeping.
      std::string polling;
      for (const std::string& c : engine::PollingComponentNames()) polling += "  " + c + "\n";
      EXPECT_GT(engine::Loop::Get().IdleSeconds(), engine::Loop::kIdlePollSeconds)
          << "still polled (" << engine::Loop::Get().IdleReason() << "):\n" << polling;
      ASSERT_TRUE(testing::TapTowardTriple());
      EXPECT_LE(engine::Loop::Get().IdleSeconds(), engine::Loop::kIdlePollSeconds)
          << "a tap's flight keeps frames coming";
    }), 0);
    // Detached before `device` goes out of scope, or SoundManager would be left with a dangling
    // pointer.
    SoundManager::UseDevice(nullptr);
  });
}

}  // namespace
}  // namespace brelm
