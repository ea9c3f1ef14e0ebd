// Writes the demo screen's expected images into a folder, for review before they are committed to
// tests/golden/demo/:  brelm_make_demo_golden OUT_DIR
#include <cstdio>
#include <filesystem>

#include "engine/render/render.h"
#include "tools/demo_golden/demo_shots.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  std::filesystem::path out = argv[1];
  for (const auto& shot : brelm::DemoShots()) {
    auto bmp = brelm::RenderDemoShot(shot, (std::filesystem::temp_directory_path() / "brelm-demo-golden").string());
    if (bmp.empty() || !brelm::engine::SaveImagePNG(bmp, out / (shot.name + ".png"))) {
      std::fprintf(stderr, "cannot render %s\n", shot.name.c_str());
      return 1;
    }
    std::printf("wrote %s\n", (out / (shot.name + ".png")).c_str());
  }
  return 0;
}
