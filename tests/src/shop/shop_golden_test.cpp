// The reward pop-up with four items over the home screen, against the reviewed image.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/golden.h"
#include "tools/shop_golden/shop_shots.h"

namespace brelm {
namespace {

TEST(ShopGolden, RewardPopupWithFourItemsMatchesTheReviewedImage) {
  const std::filesystem::path out = BRELM_SHOP_OUT_DIR;
  std::filesystem::create_directories(out);
  for (const auto& shot : ShopShots()) {
    if (!shot.golden) continue;
    engine::Bitmap frame = RenderShopShot(shot, out.string(), "English");
    ASSERT_FALSE(frame.empty()) << shot.name;
    auto golden = std::filesystem::path(BRELM_SOURCE_ROOT) / "tests/golden/shop" / (shot.name + ".png");
    auto r = engine::CompareWithGolden(frame, golden, 0, out);
    EXPECT_TRUE(r.ok) << shot.name << ": " << r.message;
  }
}

}  // namespace
}  // namespace brelm
