#pragma once
// A frame of the game rendered headless (540 x 960 unless asked) in a child process of its own: the game's
// single instances live for a whole process, so each shot needs a fresh one. Also the loop the
// golden generators share.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace brelm {

struct ChildShot {
  std::string name;     // file stem of the frame and of its data folder
  std::string workDir;  // where both go; the data folder starts empty
  std::string locale;   // the child's system locale ("en_US.UTF-8"); empty keeps ours
  std::string failure;  // printed after the name when the body gives up
  int width = 540, height = 960;  // output pixels
  // Off: a new player's tutorials would cover the screen being shot.
  bool guides = false;
};
// Runs `body` as the boot of the child's host (it runs the clock itself and returns false when
// the scene could not be set up) and returns the frame; empty on any failure.
engine::Bitmap RenderInChild(const ChildShot& shot, const std::function<bool()>& body);

// While on, each child also writes <name>-regions.png beside its frame: the picture as the
// frames drawn during the shot left it (changes drawn by screen regions), taken just before the
// frame is drawn whole. A child that drew no frame by regions fails.
void KeepRegionFrames(bool on);

// For the generators' mains: prints the usage line and returns 2.
int PrintUsage(const char* program, const char* args);
// Saves OUT_DIR/<name>.png and says so; false (and a line why) when the frame is empty or
// cannot be written.
bool WriteShotPng(const std::filesystem::path& out, const std::string& name,
                  const engine::Bitmap& frame);

// Renders every shot with `render(shot, work_dir)` into `out`, stopping at the first failure;
// the work folder is the tool's own under the temp folder. Returns main's exit code.
template <typename Shot, typename Render>
int WriteShots(const std::filesystem::path& out, const std::string& tool,
               const std::vector<Shot>& shots, Render render) {
  std::filesystem::create_directories(out);
  const auto work = std::filesystem::temp_directory_path() / ("brelm-" + tool + "-golden");
  for (const Shot& shot : shots)
    if (!WriteShotPng(out, shot.name, render(shot, work.string()))) return 1;
  return 0;
}

}  // namespace brelm
