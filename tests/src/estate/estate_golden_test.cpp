// The unlock panel, area 1's house half built and finished, the chest and the new-area pop-up,
// against reviewed images.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/golden.h"
#include "tools/estate_golden/estate_shots.h"

namespace brelm {
namespace {

TEST(EstateGolden, TheEstateScreensMatchTheReviewedImages) {
  const std::filesystem::path out = BRELM_ESTATE_OUT_DIR;
  std::filesystem::create_directories(out);
  for (const auto& shot : EstateShots()) {
    engine::Bitmap frame = RenderEstateShot(shot, out.string());
    ASSERT_FALSE(frame.empty()) << shot.name;
    auto golden = std::filesystem::path(BRELM_SOURCE_ROOT) / "tests/golden/estate" / (shot.name + ".png");
    auto r = engine::CompareWithGolden(frame, golden, 0, out);
    EXPECT_TRUE(r.ok) << shot.name << ": " << r.message;
  }
}

}  // namespace
}  // namespace brelm
