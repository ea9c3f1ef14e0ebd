// The home event strip with its countdowns and the collection, pass and treasure screens in
// Chinese, English and Arabic, against reviewed images.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/golden.h"
#include "tools/event_golden/event_shots.h"

namespace brelm {
namespace {

TEST(EventGolden, TheStripAndTheEventScreensMatchTheReviewedImages) {
  const std::filesystem::path out = BRELM_EVENTS_OUT_DIR;
  std::filesystem::create_directories(out);
  for (const auto& shot : EventShots()) {
    engine::Bitmap frame = RenderEventShot(shot, out.string());
    ASSERT_FALSE(frame.empty()) << shot.name;
    auto golden = std::filesystem::path(BRELM_SOURCE_ROOT) / "tests/golden/events" / (shot.name + ".png");
    auto r = engine::CompareWithGolden(frame, golden, 0, out);
    EXPECT_TRUE(r.ok) << shot.name << ": " << r.message;
  }
}

}  // namespace
}  // namespace brelm
