// Writes the main screen's expected images into a folder, for review before they are committed
// to tests/golden/home/:  brelm_make_home_golden OUT_DIR [--pages]
// With --pages it also writes a picture of every page of the pager, to look at (not compared).
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/render/render.h"
#include "tools/home_golden/home_shots.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--pages") != 0)) {
    std::fprintf(stderr, "usage: %s OUT_DIR [--pages]\n", argv[0]);
    return 2;
  }
  std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  const auto work = std::filesystem::temp_directory_path() / "brelm-home-golden";
  auto shots = brelm::HomeShots();
  if (argc == 3) shots.insert(shots.end(), brelm::PageShots().begin(), brelm::PageShots().end());
  for (const auto& shot : shots) {
    auto bmp = brelm::RenderHomeShot(shot, work.string());
    if (bmp.empty() || !brelm::engine::SaveImagePNG(bmp, out / (shot.name + ".png"))) {
      std::fprintf(stderr, "cannot render %s\n", shot.name.c_str());
      return 1;
    }
    std::printf("wrote %s\n", (out / (shot.name + ".png")).c_str());
  }
  return 0;
}
