// Writes the win panel's expected images into a folder, for review before they are committed to
// tests/golden/win/:  brelm_make_win_golden OUT_DIR
#include <cstdio>
#include <filesystem>

#include "engine/render/render.h"
#include "tools/win_golden/win_shots.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  const auto work = std::filesystem::temp_directory_path() / "brelm-win-golden";
  for (const auto& shot : brelm::WinShots()) {
    auto bmp = brelm::RenderWinShot(shot, work.string());
    if (bmp.empty() || !brelm::engine::SaveImagePNG(bmp, out / (shot.name + ".png"))) {
      std::fprintf(stderr, "cannot render %s\n", shot.name.c_str());
      return 1;
    }
    std::printf("wrote %s\n", (out / (shot.name + ".png")).c_str());
  }
  return 0;
}
