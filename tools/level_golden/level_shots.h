#pragma once
// The level screen rendered headless just after the deal, with the random draws seeded so the
// faces come out the same every time. Shared by the golden generator and the test.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/bitmap.h"

namespace brelm {

// What is played on the tray before the shot.
enum class TrayPlay {
  None,
  Clear,         // three equal free tiles, tapped until they clear
  ClearThenTap,  // that, then one more tile into the place the triple left
};

struct LevelShot {
  std::string name;  // file stem: "level1"
  int level;
  uint32_t seed;
  // Then the named button is tapped and the screen shot a second later (the hammer waiting).
  const char* tap = nullptr;
  std::string locale = "";  // the system locale of a new player ("en_US.UTF-8"); empty keeps ours
  int width = 540, height = 960;
  TrayPlay tray = TrayPlay::None;
  // Buttons tapped in turn, each once its panel is on top: {button, panel}.
  std::vector<std::pair<const char*, const char*>> taps = {};
};
const std::vector<LevelShot>& LevelShots();
// Boots the game in a child process on a fresh data folder under `work_dir`, plays to the dealt
// board and returns the frame; empty on failure (the reason is printed).
engine::Bitmap RenderLevelShot(const LevelShot& shot, const std::string& work_dir);

}  // namespace brelm
