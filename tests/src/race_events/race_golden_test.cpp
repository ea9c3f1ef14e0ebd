// The trophy cup's ranking, the flying race and the plant in Chinese, English and Arabic, and the
// end card each opens over the home screen once it is over, against reviewed images, each drawn
// against the fake data service with its clock standing still.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/golden.h"
#include "tools/race_golden/race_shots.h"

namespace brelm {
namespace {

TEST(RaceGolden, TheThreeEventScreensMatchTheReviewedImages) {
  const std::filesystem::path out = BRELM_RACE_OUT_DIR;
  std::filesystem::create_directories(out);
  for (const auto& shot : RaceShots()) {
    engine::Bitmap frame = RenderRaceShot(shot, out.string());
    ASSERT_FALSE(frame.empty()) << shot.name;
    auto golden = std::filesystem::path(BRELM_SOURCE_ROOT) / "tests/golden/race" / (shot.name + ".png");
    auto r = engine::CompareWithGolden(frame, golden, 0, out);
    EXPECT_TRUE(r.ok) << shot.name << ": " << r.message;
  }
}

}  // namespace
}  // namespace brelm
