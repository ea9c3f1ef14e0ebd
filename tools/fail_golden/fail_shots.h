#pragma once
// The first fail panel of a lost level 10, rendered headless at 540 x 960 once its fade has
// settled, with the random draws seeded and the level screen behind it hidden (it has golden
// images of its own). Shared by the golden generator and the test.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace brelm {

struct FailShot {
  std::string name;   // file stem
  std::string panel;  // the panel on top when the frame is taken
  int level;
  uint32_t seed;
};
const std::vector<FailShot>& FailShots();
// Boots the game in a child process on a fresh data folder under `work_dir`, loses the level and
// returns the frame; empty on failure (the reason is printed).
engine::Bitmap RenderFailShot(const FailShot& shot, const std::string& work_dir);

}  // namespace brelm
