#pragma once
// The reward pop-up and the shop panels rendered headless at 540 x 960 over the home screen,
// with the random draws seeded so the floating items stand the same every time. Shared by the
// golden generator and the test.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace brelm {

struct ShopShot {
  std::string name;   // file stem: "reward_four"
  bool golden;        // compared by the test; the others are for review only
  uint32_t seed;
};
const std::vector<ShopShot>& ShopShots();
// Boots the game in a child process on a fresh data folder under `work_dir`, opens the shot's
// panel over the home screen and returns the frame; empty on failure (the reason is printed).
// `language` is a table name ("German"); empty keeps the start-up language.
engine::Bitmap RenderShopShot(const ShopShot& shot, const std::string& work_dir,
                              const std::string& language = "");

}  // namespace brelm
