// The settings panel, the rename dialog and the language picker in Chinese, English and Arabic,
// against reviewed images.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/golden.h"
#include "tools/profile_golden/profile_shots.h"

namespace brelm {
namespace {

TEST(ProfileGolden, ThePanelsMatchTheReviewedImages) {
  const std::filesystem::path out = BRELM_PROFILE_OUT_DIR;
  std::filesystem::create_directories(out);
  for (const auto& shot : ProfileShots()) {
    engine::Bitmap frame = RenderProfileShot(shot, out.string());
    ASSERT_FALSE(frame.empty()) << shot.name;
    auto golden = std::filesystem::path(BRELM_SOURCE_ROOT) / "tests/golden/profile" / (shot.name + ".png");
    auto r = engine::CompareWithGolden(frame, golden, 0, out);
    EXPECT_TRUE(r.ok) << shot.name << ": " << r.message;
  }
}

}  // namespace
}  // namespace brelm
