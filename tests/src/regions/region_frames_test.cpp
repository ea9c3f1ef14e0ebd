// The home page, the level screen and the win panel, each run to its shot with changes drawn by
// screen regions: the picture those frames leave must be the one a whole frame draws, pixel for
// pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/golden.h"
#include "engine/render/render.h"
#include "tools/home_golden/home_shots.h"
#include "tools/level_golden/level_shots.h"
#include "tools/shots/child_shot.h"
#include "tools/win_golden/win_shots.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;

void ExpectSamePictures(const std::string& name, const engine::Bitmap& whole, const fs::path& dir) {
  ASSERT_FALSE(whole.empty()) << name;
  engine::Bitmap regions = engine::LoadImageFile(dir / (name + "-regions.png"));
  ASSERT_FALSE(regions.empty()) << name;
  engine::PixelDiff d = engine::DiffBitmaps(whole, regions, 0);
  EXPECT_TRUE(d.same_size) << name;
  EXPECT_EQ(d.differing, 0u) << name << ": " << d.differing << " pixels differ, by up to "
                             << d.max_delta;
  if (d.differing) engine::SaveImagePNG(d.diff, dir / (name + "-regions.diff.png"));
}

class RegionFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir);
    KeepRegionFrames(true);
  }
  void TearDown() override { KeepRegionFrames(false); }
  const fs::path dir = BRELM_REGIONS_OUT_DIR;
};

TEST_F(RegionFrames, HomeScreenDrawnByRegionsEqualsItDrawnWhole) {
  for (const HomeShot& shot : {HomeShots()[0], HomeShots()[1]})
    ExpectSamePictures(shot.name, RenderHomeShot(shot, dir.string()), dir);
}

TEST_F(RegionFrames, LevelScreenDrawnByRegionsEqualsItDrawnWhole) {
  for (const LevelShot& shot : LevelShots())
    ExpectSamePictures(shot.name, RenderLevelShot(shot, dir.string()), dir);
}

TEST_F(RegionFrames, WinPanelDrawnByRegionsEqualsItDrawnWhole) {
  for (const WinShot& shot : WinShots())
    ExpectSamePictures(shot.name, RenderWinShot(shot, dir.string()), dir);
}

}  // namespace
}  // namespace brelm
