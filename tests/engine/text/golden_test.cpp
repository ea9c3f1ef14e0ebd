// The reviewed pictures in tests/golden/text/ against what the text layer draws now.
// Comparison is exact: FreeType, HarfBuzz and our compositing are deterministic on the pinned
// Debian packages. On a mismatch the new picture is written beside the build for review.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "tools/text_golden_gen/golden_scenes.h"

namespace brelm::tools {
namespace {

TEST(TextGolden, ScenesMatchTheReviewedPictures) {
  engine::text::TextService text;
  for (const GoldenScene& scene : GoldenScenes()) {
    SCOPED_TRACE(scene.file);
    const auto golden =
        LoadPng(std::filesystem::path(BRELM_SOURCE_ROOT) / "tests/golden/text" / scene.file);
    ASSERT_TRUE(golden) << "missing golden picture";
    const engine::Bitmap now = scene.draw(text);
    ASSERT_EQ(now.width, golden->width);
    ASSERT_EQ(now.height, golden->height);
    size_t differing = 0;
    for (size_t i = 0; i < now.pixels.size(); i += 4)
      if (std::memcmp(&now.pixels[i], &golden->pixels[i], 4) != 0) ++differing;
    if (differing > 0) {
      std::filesystem::create_directories(BRELM_TEXT_GOLDEN_OUT_DIR);
      SavePng(now, std::filesystem::path(BRELM_TEXT_GOLDEN_OUT_DIR) / scene.file);
    }
    EXPECT_EQ(differing, 0u) << "new picture written to " << BRELM_TEXT_GOLDEN_OUT_DIR;
  }
}

}  // namespace
}  // namespace brelm::tools
