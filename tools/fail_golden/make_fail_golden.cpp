// Writes the fail panel's expected images into a folder, for review before they are committed
// to tests/golden/fail/:  brelm_make_fail_golden OUT_DIR
// With a panel name after the folder it renders that panel of the chain instead, for review only:
//   brelm_make_fail_golden OUT_DIR UIGameFail3
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/render/render.h"
#include "tools/fail_golden/fail_shots.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s OUT_DIR [PANEL]\n", argv[0]);
    return 2;
  }
  std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  const auto work = std::filesystem::temp_directory_path() / "brelm-fail-golden";
  std::vector<brelm::FailShot> shots = brelm::FailShots();
  if (argc == 3) shots = {{argv[2], argv[2], 10, 1010u}};
  for (const auto& shot : shots) {
    auto bmp = brelm::RenderFailShot(shot, work.string());
    if (bmp.empty() || !brelm::engine::SaveImagePNG(bmp, out / (shot.name + ".png"))) {
      std::fprintf(stderr, "cannot render %s\n", shot.name.c_str());
      return 1;
    }
    std::printf("wrote %s\n", (out / (shot.name + ".png")).c_str());
  }
  return 0;
}
