// Writes pictures of the main screen turned to its shop page (Chinese, English, Arabic), to look
// at; nothing compares them:  brelm_look_shop_page OUT_DIR
// The boot does not register the shop page yet, so it is registered here before the shots.
#include "src/Script/UIScript/shop/RegisterShopPageTypes.h"
#include "tools/home_golden/home_shots.h"
#include "tools/shots/child_shot.h"

int main(int argc, char** argv) {
  if (argc != 2) return brelm::PrintUsage(argv[0], "OUT_DIR");
  brelm::RegisterShopPageTypes();
  const std::vector<brelm::HomeShot> shots = {{"shop_page_zh", "zh_CN.UTF-8", 0, 0},
                                              {"shop_page_en", "en_US.UTF-8", 0, 0},
                                              {"shop_page_ar", "ar_EG.UTF-8", 0, 0}};
  return brelm::WriteShots(argv[1], "shop page", shots, brelm::RenderHomeShot);
}
