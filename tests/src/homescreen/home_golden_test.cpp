// The home page in Chinese and in Arabic, and the pager held halfway between two pages, on a
// new player's first start, against reviewed images.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/golden.h"
#include "tools/home_golden/home_shots.h"

namespace brelm {
namespace {

TEST(HomeGolden, TheHomeScreenMatchesTheReviewedImages) {
  const std::filesystem::path out = BRELM_HOME_OUT_DIR;
  std::filesystem::create_directories(out);
  for (const auto& shot : HomeShots()) {
    engine::Bitmap frame = RenderHomeShot(shot, out.string());
    ASSERT_FALSE(frame.empty()) << shot.name;
    auto golden = std::filesystem::path(BRELM_SOURCE_ROOT) / "tests/golden/home" / (shot.name + ".png");
    auto r = engine::CompareWithGolden(frame, golden, 0, out);
    EXPECT_TRUE(r.ok) << shot.name << ": " << r.message;
  }
}

}  // namespace
}  // namespace brelm
