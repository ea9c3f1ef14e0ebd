// The tutorials against reviewed images: the home page's first steps, the first level's
// dialogue steps and its finger on a tile inside the lit hole, and the hammer's step, in
// Chinese, English and Arabic.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/golden.h"
#include "tools/guide_golden/guide_shots.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;

TEST(GuideGolden, TutorialStepsMatchTheReviewedImages) {
  const fs::path out = BRELM_GUIDE_OUT_DIR;
  fs::create_directories(out);
  for (const auto& shot : GuideShots()) {
    engine::Bitmap frame = RenderGuideShot(shot, out.string());
    ASSERT_FALSE(frame.empty()) << shot.name;
    auto golden = fs::path(BRELM_SOURCE_ROOT) / "tests/golden/guide" / (shot.name + ".png");
    auto r = engine::CompareWithGolden(frame, golden, 0, out);
    EXPECT_TRUE(r.ok) << shot.name << ": " << r.message;
  }
}

}  // namespace
}  // namespace brelm
