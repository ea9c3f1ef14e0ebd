#pragma once
// The demo screen rendered headless at 540 x 960: the top of its list, and scrolled to the rows of
// the right-to-left languages. Shared by the golden generator and the golden test.
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace brelm {

struct DemoShot {
  std::string name;   // file stem: "demo_top"
  float scroll;       // vertical normalised position of the list
};
const std::vector<DemoShot>& DemoShots();
// Runs the game's host headless on the virtual clock and returns the frame; empty on failure.
engine::Bitmap RenderDemoShot(const DemoShot& shot, const std::string& work_dir);

}  // namespace brelm
