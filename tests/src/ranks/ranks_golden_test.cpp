// The leaderboard of players, the team gift list and the refill panel with its gifts row, in
// Chinese, English and Arabic, against reviewed images.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/golden.h"
#include "tools/rank_golden/rank_shots.h"

namespace brelm {
namespace {

TEST(RanksGolden, TheLeaderboardAndTheGiftsMatchTheReviewedImages) {
  const std::filesystem::path out = BRELM_RANKS_OUT_DIR;
  std::filesystem::create_directories(out);
  for (const auto& shot : RankShots()) {
    engine::Bitmap frame = RenderRankShot(shot, out.string());
    ASSERT_FALSE(frame.empty()) << shot.name;
    auto golden = std::filesystem::path(BRELM_SOURCE_ROOT) / "tests/golden/ranks" / (shot.name + ".png");
    auto r = engine::CompareWithGolden(frame, golden, 0, out);
    EXPECT_TRUE(r.ok) << shot.name << ": " << r.message;
  }
}

}  // namespace
}  // namespace brelm
