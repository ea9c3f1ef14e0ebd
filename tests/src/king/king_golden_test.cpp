// The king screen mid-fuse and its fail panel, in three languages, against the reviewed images.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/golden.h"
#include "tools/king_golden/king_shots.h"

namespace brelm {
namespace {

TEST(KingGolden, TheKingScreenAndItsFailPanelMatchTheReviewedImages) {
  const std::filesystem::path out = BRELM_KING_OUT_DIR;
  std::filesystem::create_directories(out);
  for (const auto& shot : KingShots()) {
    engine::Bitmap frame = RenderKingShot(shot, out.string());
    ASSERT_FALSE(frame.empty()) << shot.name;
    auto golden = std::filesystem::path(BRELM_SOURCE_ROOT) / "tests/golden/king" / (shot.name + ".png");
    auto r = engine::CompareWithGolden(frame, golden, 0, out);
    EXPECT_TRUE(r.ok) << shot.name << ": " << r.message;
  }
}

}  // namespace
}  // namespace brelm
