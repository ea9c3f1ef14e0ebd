#pragma once
// The estate rendered headless at 540 x 960: the unlock panel, area 1's house half built and
// finished, the chest and the new-area pop-up. Shared by the golden generator and the test.
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace brelm {

struct EstateShot {
  std::string name;    // file stem: "lockarea_zh"
  std::string locale;  // the system locale the first start reads
  int bought = 0;      // items of area 1 already bought
  std::string panel;   // the panel shown over the home page, "" for none
  int area = 1;        // the current area (earlier ones count as finished)
  bool preview = false;  // the unlock panel's chest preview popped
};
const std::vector<EstateShot>& EstateShots();
// Boots the game in a child process on a fresh data folder under `work_dir`, furnishes area 1
// as far as the shot says, opens its panel and returns the frame; empty on failure.
engine::Bitmap RenderEstateShot(const EstateShot& shot, const std::string& work_dir);

}  // namespace brelm
