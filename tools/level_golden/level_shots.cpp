#include "tools/level_golden/level_shots.h"

#include <cstdio>
#include <map>

#include "engine/loop/loop.h"
#include "src/app/GlobalUtil.h"
#include "src/app/StartTypes.h"
#include "src/level/LevelFinishController.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tests/src/outcome_fail/fail_taps.h"
#include "tools/shots/child_shot.h"

namespace brelm {

using namespace engine;

namespace {
// The tiles' pop-in tweens start at random delays; this is past the last of them.
constexpr double kSettleSeconds = 2.0;
// Past a triple's shrink and its sparkle burst, and a tile's flight into the tray.
constexpr double kTrayMoveSeconds = 1.0;

bool Fail(const std::string& why) {
  std::fprintf(stderr, "tray play: %s\n", why.c_str());
  return false;
}

bool TapTile(GameItem* tile) {
  if (!testing::AdvanceUntil([] { return LevelFinishController::Instance().PlaceComp; }, 5))
    return false;
  tile->Button->onClick.Invoke();
  return true;
}

// Three free tiles of one face into the tray, then (when asked) a tile of another face into the
// place they left.
bool PlayTray(TrayPlay play) {
  if (play == TrayPlay::None) return true;
  // The faces may still be rolling in.
  if (!testing::AdvanceUntil(testing::BoardDealt, 10)) return Fail("the faces never settled");
  auto free = testing::FreeTilesByFace(true);
  int face = 0;
  for (auto& [id, tiles] : free)
    if (tiles.size() >= 3) face = id;
  if (face == 0) return Fail("no face has three free tiles");
  for (int i = 0; i < 3; ++i)
    if (!TapTile(free[face][i])) return Fail("the tray never took the tile");
  Loop::Get().Advance(kTrayMoveSeconds);
  if (const int left = LevelFinishController::Instance().GetplaceCount(); left != 0)
    return Fail("the triple left " + std::to_string(left) + " tiles in the tray");
  if (play == TrayPlay::ClearThenTap) {
    GameItem* next = nullptr;
    for (auto& [id, tiles] : testing::FreeTilesByFace(true))
      if (id != face) next = tiles.front();
    if (!next || !TapTile(next)) return Fail("no further tile went into the tray");
    Loop::Get().Advance(kTrayMoveSeconds);
  }
  return true;
}
}  // namespace

const std::vector<LevelShot>& LevelShots() {
  // Level 351 is the first of the committed levels with six layers; level 10 is the first that
  // asks to clear every tile, with a two-digit level in the banner.
  static const std::vector<LevelShot> shots = {
      {"level1", 1, 101u},
      {"level351_six_layers", 351, 351u},
      {"level60_hammer", 60, 60u, "LoupeBtn"},
      {"level1_after_clear", 1, 101u, nullptr, "", 540, 960, TrayPlay::ClearThenTap},
      {"level10_en", 10, 1010u, nullptr, "en_US.UTF-8"},
      {"level10_zh_1080", 10, 1010u, nullptr, "zh_CN.UTF-8", 1080, 1920},
      {"level10_ar_1080", 10, 1010u, nullptr, "ar_EG.UTF-8", 1080, 1920},
      // The shuffle badge spinning at its largest.
      {"level10_shuffle_1080", 10, 1010u, "AlignBtn", "en_US.UTF-8", 1080, 1920},
      {"level_settings_en_1080", 8, 1010u, nullptr, "en_US.UTF-8", 1080, 1920, TrayPlay::None,
       {{"SetBtn", "UILevel"}}},
      {"level_quit_ar", 8, 1010u, nullptr, "ar_EG.UTF-8", 540, 960, TrayPlay::None,
       {{"SetBtn", "UILevel"}, {"ExitBtn", "UILevelSet"}}},
      {"level_quit_zh_1080", 8, 1010u, nullptr, "zh_CN.UTF-8", 1080, 1920, TrayPlay::None,
       {{"SetBtn", "UILevel"}, {"ExitBtn", "UILevelSet"}}},
  };
  return shots;
}

Bitmap RenderLevelShot(const LevelShot& shot, const std::string& work_dir) {
  const std::string failure = "the board of level " + std::to_string(shot.level) + " was not dealt";
  ChildShot child{shot.name, work_dir, shot.locale, failure};
  child.width = shot.width;
  child.height = shot.height;
  return RenderInChild(child, [&] {
    // Whatever draws before the start tap (the home screen) is repeatable too.
    GlobalUtil::Seed(shot.seed);
    BootGame();
    bool dealt = testing::PlayToDealtBoard(shot.level, shot.seed);
    if (dealt) Loop::Get().Advance(kSettleSeconds);
    if (dealt && shot.tap) {
      dealt = testing::TapWhenReady(shot.tap, "UILevel");
      Loop::Get().Advance(1.0);
    }
    if (dealt) dealt = PlayTray(shot.tray);
    for (const auto& [button, panel] : shot.taps) {
      if (!dealt) break;
      dealt = testing::AdvanceUntil([&] { return testing::TapOn(panel, button); }, 10);
      // Past the panel's opening slides.
      if (dealt) Loop::Get().Advance(1.0);
    }
    return dealt;
  });
}

}  // namespace brelm
