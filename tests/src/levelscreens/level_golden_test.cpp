// The level screen against reviewed images: dealt boards, the tray after a triple, the top bar
// and the settings and quit pop-ups in three languages at both output sizes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/render/golden.h"
#include "tools/level_golden/level_shots.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;

fs::path OutDir() {
  const fs::path out = BRELM_LEVEL_OUT_DIR;
  fs::create_directories(out);
  return out;
}

TEST(LevelGolden, ScreensMatchTheReviewedImages) {
  const fs::path out = OutDir();
  for (const auto& shot : LevelShots()) {
    engine::Bitmap frame = RenderLevelShot(shot, out.string());
    ASSERT_FALSE(frame.empty()) << shot.name;
    auto golden = fs::path(BRELM_SOURCE_ROOT) / "tests/golden/level" / (shot.name + ".png");
    auto r = engine::CompareWithGolden(frame, golden, 0, out);
    EXPECT_TRUE(r.ok) << shot.name << ": " << r.message;
  }
}

// Mean difference per channel over the first tray place (pixels at 540 x 960).
double PlaceZeroDifference(const engine::Bitmap& a, const engine::Bitmap& b) {
  // Place 0 is 420 design units left of the middle, the tray's middle 300 above the bottom.
  const int cx = 270 - 210, cy = 960 - 150, half_w = 26, half_h = 28;
  double sum = 0;
  int n = 0;
  for (int y = cy - half_h; y <= cy + half_h; ++y)
    for (int x = cx - half_w; x <= cx + half_w; ++x)
      for (int c = 0; c < 3; ++c, ++n) sum += std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c]));
  return sum / n;
}

TEST(LevelGolden, ATriplesPlaceIsEmptyAgainAndTheNextTileThereIsDrawn) {
  const fs::path out = OutDir();
  const std::vector<LevelShot> shots = {
      {"level1_dealt", 1, 101u},
      {"level1_cleared", 1, 101u, nullptr, "", 540, 960, TrayPlay::Clear},
      {"level1_next", 1, 101u, nullptr, "", 540, 960, TrayPlay::ClearThenTap}};
  std::vector<engine::Bitmap> frames;
  for (const auto& shot : shots) {
    frames.push_back(RenderLevelShot(shot, out.string()));
    ASSERT_FALSE(frames.back().empty()) << shot.name;
  }
  // Once the clear has played, nothing of it lies on the place: it looks as it did at the deal.
  EXPECT_LT(PlaceZeroDifference(frames[0], frames[1]), 1.0);
  // The next tile into that place shows its face there.
  EXPECT_GT(PlaceZeroDifference(frames[1], frames[2]), 20.0);
}

}  // namespace
}  // namespace brelm
