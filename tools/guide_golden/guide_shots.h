#pragma once
// A new player's tutorials rendered headless at a chosen step, with the random draws seeded so
// the board comes out the same every time. Shared by the golden generator and the test.
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace brelm {

struct GuideShot {
  std::string name;    // file stem: "guide_70_en"
  int step;            // on screen: 10 (home), 40, 60 or 70 (level 1), 140 (hammer)
  std::string locale;  // the new player's system locale
};
const std::vector<GuideShot>& GuideShots();
// Boots the game in a child process on a fresh data folder under `work_dir`, taps through the
// tutorial to the shot's step and returns the frame; empty on failure (the reason is printed).
engine::Bitmap RenderGuideShot(const GuideShot& shot, const std::string& work_dir);

}  // namespace brelm
