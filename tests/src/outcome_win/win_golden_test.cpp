// The win panel once settled, in Chinese, in English with the video offer and in Arabic, against
// reviewed images.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/golden.h"
#include "tools/win_golden/win_shots.h"

namespace brelm {
namespace {

TEST(WinGolden, SettledPanelsMatchTheReviewedImages) {
  const std::filesystem::path out = BRELM_WIN_OUT_DIR;
  std::filesystem::create_directories(out);
  for (const auto& shot : WinShots()) {
    engine::Bitmap frame = RenderWinShot(shot, out.string());
    ASSERT_FALSE(frame.empty()) << shot.name;
    auto golden = std::filesystem::path(BRELM_SOURCE_ROOT) / "tests/golden/win" / (shot.name + ".png");
    auto r = engine::CompareWithGolden(frame, golden, 0, out);
    EXPECT_TRUE(r.ok) << shot.name << ": " << r.message;
  }
}

}  // namespace
}  // namespace brelm
