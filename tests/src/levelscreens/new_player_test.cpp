// What a new player meets on the way into a level, on the real game headless: out of energy the
// level button and the energy counter open the refill panel, and a refill or a video lets the
// level start; a deal never shows a tile with a face that is not its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/host/host.h"
#include "engine/platform/settings.h"
#include "src/app/StartTypes.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/level/LevelFinishController.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tests/src/outcome_fail/fail_taps.h"
#include "tests/src/start/fork_run.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;
using testing::AdvanceUntil;
using testing::TapWhenReady;

// Boots the game in a child process with a fresh data folder and runs `body` on the home screen;
// answers the run's log.
std::string OnHomeScreen(const char* tag, const std::function<void()>& body) {
  const fs::path dir =
      fs::temp_directory_path() / (std::string("brelm_newp_") + tag + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  testing::RunInChild([&] {
    engine::HostOptions o;
    o.headless = true;
    o.frames = 0;  // the body runs the clock itself
    o.dataDir = dir.string();
    ASSERT_EQ(engine::Host::Run(o,
                                [&](engine::Host&) {
                                  engine::Settings& s = engine::Settings::Get();
                                  s.Set("ads.standin.ready_delay_seconds", 0.2);
                                  s.Set("ads.standin.video_seconds", 0);
                                  s.Set("ads.standin.auto_close", true);
                                  BootGame();
                                  ASSERT_TRUE(AdvanceUntil(
                                      [] {
                                        return UIMananger::Instance().GetPeekUIPanel() ==
                                                   "UIMainControl" &&
                                               GameUserService::Instance().Lv() > 0;
                                      },
                                      20));
                                  body();
                                }),
              0);
  });
  std::ifstream in(dir / "brelm-match.log");
  std::string log(std::istreambuf_iterator<char>(in), {});
  fs::remove_all(dir);
  return log;
}

// A new player's unlimited energy ends and the counter stands at zero.
void OutOfEnergy() {
  TimeUtil::FreeEnergyTime = TimeUtil::NowNetTime;
  GameUserService::Instance().SetEnergy(0, "test");
  engine::Loop::Get().Advance(1.1);  // the energy timer notices once a second
  ASSERT_FALSE(TimeUtil::IsFreePhy);
  ASSERT_EQ(GameUserService::Instance().Energy(), 0);
}

bool Peek(const char* panel) {
  return UIMananger::Instance().GetPeekUIPanel() == panel;
}

// From the refill panel's grant to a started level: the reward pop-up is tapped away, the level
// button opens the start panel and its start button the level, spending one energy.
void LevelStartsWith(int energy) {
  ASSERT_TRUE(AdvanceUntil([] { return TapWhenReady("ClaimBtn", "UIReward"); }, 5));
  ASSERT_TRUE(AdvanceUntil([] { return Peek("UIMainControl"); }, 5));
  EXPECT_FALSE(UIMananger::Instance().GetActiveByName("UIFreeEnergyJoin"));
  ASSERT_EQ(GameUserService::Instance().Energy(), energy);
  ASSERT_TRUE(AdvanceUntil([] { return TapWhenReady("LevelBtn", "UIMainControl"); }, 5));
  ASSERT_TRUE(AdvanceUntil([] { return TapWhenReady("StartBtn", "UILevelTarget"); }, 10));
  EXPECT_TRUE(AdvanceUntil(testing::BoardDealt, 15));
  EXPECT_EQ(GameUserService::Instance().Energy(), energy - 1);
}

TEST(NewPlayer, OutOfEnergyTheLevelButtonOffersARefillThenTheLevelStarts) {
  OnHomeScreen("refill", [] {
    OutOfEnergy();
    GameUserService& user = GameUserService::Instance();
    user.AddCoin(2000 - user.Coin(), "test");
    ASSERT_TRUE(AdvanceUntil([] { return TapWhenReady("LevelBtn", "UIMainControl"); }, 5));
    ASSERT_TRUE(AdvanceUntil([] { return Peek("UIFreeEnergyJoin"); }, 5))
        << "on top: " << UIMananger::Instance().GetPeekUIPanel();
    EXPECT_FALSE(UIMananger::Instance().GetActiveByName("UILevelTarget"));
    ASSERT_TRUE(AdvanceUntil([] { return TapWhenReady("RefillBtn", "UIFreeEnergyJoin"); }, 5));
    EXPECT_EQ(user.Energy(), TimeUtil::MaxPhyNum);
    EXPECT_EQ(user.Coin(), 2000 - 100 * TimeUtil::MaxPhyNum);
    LevelStartsWith(TimeUtil::MaxPhyNum);
  });
}

TEST(NewPlayer, TheEnergyCounterOffersAVideoForOneEnergyThenTheLevelStarts) {
  const std::string log = OnHomeScreen("video", [] {
    OutOfEnergy();
    // The counter on the home page is the energy "+".
    ASSERT_TRUE(AdvanceUntil([] { return TapWhenReady("Energy", "UIMainControl"); }, 5));
    ASSERT_TRUE(AdvanceUntil([] { return Peek("UIFreeEnergyJoin"); }, 5))
        << "on top: " << UIMananger::Instance().GetPeekUIPanel();
    ASSERT_TRUE(AdvanceUntil([] { return TapWhenReady("AdBtn", "UIFreeEnergyJoin"); }, 5))
        << "the video button never became tappable";
    ASSERT_TRUE(
        AdvanceUntil([] { return UIMananger::Instance().GetActiveByName("UIReward"); }, 10));
    LevelStartsWith(1);
  });
  // The counter's icons, the unlimited one of a new player and the normal one, both loaded.
  EXPECT_EQ(log.find("ui_icon_tx"), std::string::npos) << "a load of an energy icon failed";
  EXPECT_NE(log.find("UIFreeEnergyJoin"), std::string::npos) << "the log was not read";
}

// The faces shown on the tiles under `holder` (hidden tiles and faces still loading left out).
std::vector<std::string> FacesUnder(engine::GameObject* holder) {
  std::vector<std::string> out;
  if (!holder) return out;
  for (size_t i = 0; i < holder->childCount(); ++i) {
    engine::GameObject* tile = holder->GetChild(i);
    engine::GameObject* icon = tile->Find("Icon");
    auto* img = icon ? icon->GetComponent<engine::Image>() : nullptr;
    if (tile->activeSelf() && img && img->enabled() && img->sprite)
      out.push_back(img->sprite->name);
  }
  return out;
}

engine::GameObject* PanelPart(const char* panel, const char* path) {
  UIPanel* p = UIMananger::Instance().Created(panel);
  return p ? p->gameObject()->Find(path) : nullptr;
}

TEST(NewPlayer, NoTileShowsAFaceThatIsNotItsOwnWhileTheBoardDeals) {
  OnHomeScreen("deal", [] {
    // Level 2 deals none of the faces the tile template carries.
    GameUserService::Instance().SetLv(2);
    ASSERT_TRUE(AdvanceUntil([] { return TapWhenReady("LevelBtn", "UIMainControl"); }, 5));
    // No collect targets: the start panel's clear-the-board sign shows faces of this level.
    std::vector<std::string> faces, shown;
    ASSERT_TRUE(AdvanceUntil(
        [&] {
          faces.clear();
          for (const TargetCnf& t : LevelController::Instance().LevelTarget)
            if (faces.size() < 3) faces.push_back(std::to_string(t.id));
          shown = FacesUnder(PanelPart("UILevelTarget", "Card/Targets/ClearAllTarget/Tiles"));
          return !faces.empty() && shown == faces;
        },
        5))
        << "the sign shows faces the level does not deal: " << ::testing::PrintToString(shown);
    ASSERT_TRUE(AdvanceUntil([] { return TapWhenReady("StartBtn", "UILevelTarget"); }, 10));
    int frames = 0, facesSeen = 0;
    bool dealt = false;
    for (; frames < 60 * 15 && !dealt; ++frames) {
      engine::Loop::Get().Advance(1.0 / 60);
      for (GameItem* t : engine::FindObjectsOfType<GameItem>()) {
        engine::Image* icon = t->Icon.Get();
        if (!t->gameObject()->activeInHierarchy() || !icon || !icon->enabled() || !icon->sprite)
          continue;
        ++facesSeen;
        ASSERT_EQ(icon->sprite->name, std::to_string(t->Target.Id))
            << "frame " << frames << " tile " << t->gameObject()->name();
      }
      dealt = testing::BoardDealt();
    }
    EXPECT_TRUE(dealt);
    EXPECT_GT(facesSeen, 0);
  });
}

TEST(NewPlayer, TheOutOfSpacePanelShowsTheFacesThatFilledTheTray) {
  OnHomeScreen("full", [] {
    ASSERT_TRUE(testing::PlayToDealtBoard(10, 1010u));
    ASSERT_TRUE(testing::PlayToFullTray());
    std::vector<std::string> tray;
    for (GameItem* t : LevelFinishController::Instance().PlaceItems())
      tray.push_back(std::to_string(t->Target.Id));
    ASSERT_EQ(tray.size(), 7u);
    EXPECT_TRUE(
        AdvanceUntil([&] { return FacesUnder(PanelPart("UIGameFail", "Card/Tray")) == tray; }, 5));
  });
}

}  // namespace
}  // namespace brelm
