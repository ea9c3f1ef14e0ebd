// Writes the reward pop-up's expected image (and review shots of the shop panels) into a folder,
// for review before the golden ones are committed to tests/golden/shop/:
//   brelm_make_shop_golden OUT_DIR [LANGUAGE]
#include <cstdio>
#include <filesystem>

#include "engine/render/render.h"
#include "tools/shop_golden/shop_shots.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s OUT_DIR [LANGUAGE]\n", argv[0]);
    return 2;
  }
  std::filesystem::path out = argv[1];
  // The committed image is the English one; the test renders the same.
  const std::string language = argc == 3 ? argv[2] : "English";
  std::filesystem::create_directories(out);
  const auto work = std::filesystem::temp_directory_path() / "brelm-shop-golden";
  for (const auto& shot : brelm::ShopShots()) {
    auto bmp = brelm::RenderShopShot(shot, work.string(), language);
    if (bmp.empty() || !brelm::engine::SaveImagePNG(bmp, out / (shot.name + ".png"))) {
      std::fprintf(stderr, "cannot render %s\n", shot.name.c_str());
      return 1;
    }
    std::printf("wrote %s\n", (out / (shot.name + ".png")).c_str());
  }
  return 0;
}
