// The team page's views, the chat (its sides mirrored right to left) and the team details in
// Chinese, English and Arabic, against reviewed images.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/golden.h"
#include "tools/team_golden/team_shots.h"

namespace brelm {
namespace {

TEST(TeamGolden, TheTeamScreensMatchTheReviewedImages) {
  const std::filesystem::path out = BRELM_TEAM_OUT_DIR;
  std::filesystem::create_directories(out);
  for (const auto& shot : TeamShots()) {
    engine::Bitmap frame = RenderTeamShot(shot, out.string());
    ASSERT_FALSE(frame.empty()) << shot.name;
    auto golden = std::filesystem::path(BRELM_SOURCE_ROOT) / "tests/golden/team" / (shot.name + ".png");
    auto r = engine::CompareWithGolden(frame, golden, 0, out);
    EXPECT_TRUE(r.ok) << shot.name << ": " << r.message;
  }
}

}  // namespace
}  // namespace brelm
