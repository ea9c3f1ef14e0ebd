// The level screen just after the deal, level 1 and a six-layer level, against reviewed images.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/golden.h"
#include "tools/level_golden/level_shots.h"

namespace brelm {
namespace {

TEST(LevelGolden, DealtBoardsMatchTheReviewedImages) {
  const std::filesystem::path out = BRELM_LEVEL_OUT_DIR;
  std::filesystem::create_directories(out);
  for (const auto& shot : LevelShots()) {
    engine::Bitmap frame = RenderLevelShot(shot, out.string());
    ASSERT_FALSE(frame.empty()) << shot.name;
    auto golden = std::filesystem::path(BRELM_SOURCE_ROOT) / "tests/golden/level" / (shot.name + ".png");
    auto r = engine::CompareWithGolden(frame, golden, 0, out);
    EXPECT_TRUE(r.ok) << shot.name << ": " << r.message;
  }
}

}  // namespace
}  // namespace brelm
