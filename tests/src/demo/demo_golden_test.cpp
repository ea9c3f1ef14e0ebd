#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/golden.h"
#include "tools/demo_golden/demo_shots.h"

namespace brelm {
namespace {

// The whole stack at once: templates, nine-slice sprites, texts in every script (Arabic shaped,
// right-aligned), rich text with inline sprites, a clipped scrolling list.
TEST(DemoGolden, ScreensMatchTheReviewedImages) {
  std::filesystem::create_directories(BRELM_DEMO_OUT_DIR);
  for (const auto& shot : DemoShots()) {
    engine::Bitmap frame = RenderDemoShot(shot, BRELM_DEMO_OUT_DIR);
    ASSERT_FALSE(frame.empty()) << shot.name;
    auto golden = std::filesystem::path(BRELM_SOURCE_ROOT) / "tests/golden/demo" / (shot.name + ".png");
    auto r = engine::CompareWithGolden(frame, golden, 0, std::filesystem::path(BRELM_DEMO_OUT_DIR));
    EXPECT_TRUE(r.ok) << shot.name << ": " << r.message;
  }
}

}  // namespace
}  // namespace brelm
