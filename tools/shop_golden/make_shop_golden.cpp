// Writes the reward pop-up's expected image (and review shots of the shop panels) into a folder,
// for review before the golden ones are committed to tests/golden/shop/:
//   brelm_make_shop_golden OUT_DIR [LANGUAGE]
#include <string>

#include "tools/shop_golden/shop_shots.h"
#include "tools/shots/child_shot.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) return brelm::PrintUsage(argv[0], "OUT_DIR [LANGUAGE]");
  // The committed image is the English one; the test renders the same.
  const std::string language = argc == 3 ? argv[2] : "English";
  return brelm::WriteShots(argv[1], "shop", brelm::ShopShots(),
                           [&](const brelm::ShopShot& shot, const std::string& work) {
                             return brelm::RenderShopShot(shot, work, language);
                           });
}
