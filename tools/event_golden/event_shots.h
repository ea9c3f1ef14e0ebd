#pragma once
// The home event strip and the collection, pass and treasure screens, rendered headless at
// 540 x 960 for a level-20 player with the three events running. Shared by the golden generator
// and the test.
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace brelm {

struct EventShot {
  std::string name;    // file stem: "strip_zh"
  std::string locale;  // the system locale the first start reads
  std::string panel;   // the panel opened over the home screen, "" for the home page itself
};
const std::vector<EventShot>& EventShots();
// Boots the game in a child process, makes the player a level-20 one with items collected and
// pass keys won, opens the shot's panel and returns the frame; empty on failure.
engine::Bitmap RenderEventShot(const EventShot& shot, const std::string& work_dir);

}  // namespace brelm
