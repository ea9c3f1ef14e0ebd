// The first fail panel over a lost level 10, against the reviewed image.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/golden.h"
#include "tools/fail_golden/fail_shots.h"

namespace brelm {
namespace {

TEST(FailGolden, TheFailPanelMatchesTheReviewedImage) {
  const std::filesystem::path out = BRELM_FAIL_OUT_DIR;
  std::filesystem::create_directories(out);
  for (const auto& shot : FailShots()) {
    engine::Bitmap frame = RenderFailShot(shot, out.string());
    ASSERT_FALSE(frame.empty()) << shot.name;
    auto golden = std::filesystem::path(BRELM_SOURCE_ROOT) / "tests/golden/fail" / (shot.name + ".png");
    auto r = engine::CompareWithGolden(frame, golden, 0, out);
    EXPECT_TRUE(r.ok) << shot.name << ": " << r.message;
  }
}

}  // namespace
}  // namespace brelm
