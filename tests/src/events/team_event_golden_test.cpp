// The team badge ranking and the road race, and their end cards, in Chinese, English and Arabic,
// against reviewed images: names typed with markup shown as typed, the pass holder in gold, the
// own row warmer, an ended card's texts in the player's language.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/golden.h"
#include "tools/team_event_golden/team_event_shots.h"

namespace brelm {
namespace {

TEST(TeamEventGolden, TheRankingAndTheRaceMatchTheReviewedImages) {
  const std::filesystem::path out = BRELM_TEAM_EVENTS_OUT_DIR;
  std::filesystem::create_directories(out);
  for (const auto& shot : TeamEventShots()) {
    engine::Bitmap frame = RenderTeamEventShot(shot, out.string());
    ASSERT_FALSE(frame.empty()) << shot.name;
    auto golden = std::filesystem::path(BRELM_SOURCE_ROOT) / "tests/golden/events" / (shot.name + ".png");
    auto r = engine::CompareWithGolden(frame, golden, 0, out);
    EXPECT_TRUE(r.ok) << shot.name << ": " << r.message;
  }
}

}  // namespace
}  // namespace brelm
