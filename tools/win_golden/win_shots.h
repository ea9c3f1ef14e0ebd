#pragma once
// The win panel rendered headless (540 x 960 unless a shot asks for more) on the garden backdrop, once its pop, its rows and
// its ten-win bar have settled. The panel stands alone (no home or level screen under it), so
// that only its own look is held. Shared by the golden generator and the test.
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace brelm {

struct WinShot {
  std::string name;  // file stem: "win_zh"
  int language;      // index of the language table
  bool video;        // a rewarded video is ready: the two-button layout
  int width = 540, height = 960;
};
const std::vector<WinShot>& WinShots();
// Runs the panel in a child process on a fresh data folder under `work_dir` and returns the
// frame; empty on failure (the reason is printed).
engine::Bitmap RenderWinShot(const WinShot& shot, const std::string& work_dir);

}  // namespace brelm
