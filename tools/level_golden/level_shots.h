#pragma once
// The level screen rendered headless at 540 x 960 just after the deal, with the random draws
// seeded so the faces come out the same every time. Shared by the golden generator and the test.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace brelm {

struct LevelShot {
  std::string name;  // file stem: "level1"
  int level;
  uint32_t seed;
  // Then the named button is tapped and the screen shot a second later (the hammer waiting).
  const char* tap = nullptr;
};
const std::vector<LevelShot>& LevelShots();
// Boots the game in a child process on a fresh data folder under `work_dir`, plays to the dealt
// board and returns the frame; empty on failure (the reason is printed).
engine::Bitmap RenderLevelShot(const LevelShot& shot, const std::string& work_dir);

}  // namespace brelm
