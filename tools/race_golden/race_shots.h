#pragma once
// The trophy cup's ranking, the flying race and the plant, and the end cards the three events
// open over the home screen, rendered headless at 540 x 960 for a level-30 player against the
// fake data service, its clock and the game's standing still.
// Shared by the golden generator and the test.
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace brelm {

struct RaceShot {
  std::string name;    // file stem: "trophy_zh"
  std::string locale;  // the system locale the first start reads
  std::string panel;   // the panel opened over the home screen
};
const std::vector<RaceShot>& RaceShots();
// Starts a fake data service, boots the game against it in a child process, opens the shot's
// panel and returns the frame; empty on failure.
engine::Bitmap RenderRaceShot(const RaceShot& shot, const std::string& work_dir);

}  // namespace brelm
