/*
 * Draws a fixed scene with the software renderer, holds the pixels against a stored PNG, and then
 * tests the comparison code itself on tiny grey bitmaps. RenderScene builds a new renderer on each
 * call, loads the fixture textures into it, draws and reads back, so two calls share nothing but
 * the files on disk. Another test ties those fixtures to the bitmaps the drawing tool makes. The
 * mismatch test keeps its files in a folder of its own below kOut.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/golden.h"
#include "engine/render/render.h"
#include "tools/golden/render_scene.h"

namespace brelm::engine {
namespace {

const std::filesystem::path kRoot = BRELM_SOURCE_ROOT;
const std::filesystem::path kFixtures = kRoot / "tests/engine/render/fixtures";
const std::filesystem::path kGolden = kRoot / "tests/golden/render/reference_scene.png";
const std::filesystem::path kOut = BRELM_GOLDEN_OUT_DIR;

// Gives an empty bitmap when the renderer or a texture cannot be had; callers must check the size
// or empty() first.
Bitmap RenderScene() {
  auto r = CreateRenderer(RendererKind::Software, 540, 960);
  if (!r) return {};
  const tools::SceneTextures t = tools::LoadSceneTextures(*r, kFixtures);
  if (!t.complete()) return {};
  tools::DrawReferenceScene(*r, t);
  return r->ReadPixels();
}

TEST(Golden, ReferenceSceneMatchesTheReviewedImage) {
  const Bitmap shot = RenderScene();
  ASSERT_EQ(shot.width, 540);
  ASSERT_EQ(shot.height, 960);
  const GoldenResult g = CompareWithGolden(shot, kGolden, 0, kOut);
  EXPECT_TRUE(g.ok) << g.message;
}

TEST(Golden, SceneIsPixelIdenticalAcrossRenderers) {
  const Bitmap a = RenderScene(), b = RenderScene();
  // Two failed renders would both be empty and compare equal, so this has to come first.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a.pixels, b.pixels);
}

// The committed fixtures are what the tool draws, so anyone can remake them.
TEST(Golden, FixturesAreTheToolsOutput) {
  struct Case {
    const char* file;
    Bitmap made;
  } cases[] = {{"card.png", tools::MakeCardBitmap()},
               {"sprite.png", tools::MakeSpriteBitmap()},
               {"disc.png", tools::MakeDiscBitmap()}};
  for (const Case& c : cases) {
    const Bitmap committed = LoadImageFile(kFixtures / c.file);
    EXPECT_EQ(DiffBitmaps(committed, c.made).differing, 0u) << c.file;
  }
}

Bitmap Grey(int w, int h, uint8_t v) {
  Bitmap b(w, h);
  for (size_t i = 0; i < b.pixels.size(); ++i) b.pixels[i] = (i % 4 == 3) ? 255 : v;
  return b;
}

TEST(GoldenHelper, CountsPixelsBeyondTheTolerance) {
  Bitmap actual = Grey(4, 3, 100);
  actual.at(0, 0)[0] = 103;  // off by 3 in red
  actual.at(1, 0)[2] = 90;   // off by 10 in blue
  actual.at(2, 2)[3] = 0;    // alpha counts too
  struct Case {
    int tolerance;
    // The three changed pixels are off by 3, 10 and 255. A pixel counts only when its delta is
    // above the tolerance, so 3 drops the first and leaves 2.
    size_t differing;
  } cases[] = {{0, 3}, {2, 3}, {3, 2}, {10, 1}, {255, 0}};
  for (const Case& c : cases) {
    const PixelDiff d = DiffBitmaps(Grey(4, 3, 100), actual, c.tolerance);
    EXPECT_EQ(d.differing, c.differing) << "tolerance " << c.tolerance;
    // The largest delta is the cleared alpha, 255 to 0, and the tolerance does not lower it.
    EXPECT_EQ(d.max_delta, 255);
    EXPECT_TRUE(d.same_size);
  }
  const PixelDiff d = DiffBitmaps(Grey(4, 3, 100), actual, 3);
  EXPECT_EQ(d.diff.at(1, 0)[0], 255);  // marked red
  EXPECT_EQ(d.diff.at(1, 0)[1], 0);
  EXPECT_NE(d.diff.at(0, 0)[1], 0);  // within tolerance: not marked
  EXPECT_FALSE(DiffBitmaps(Grey(4, 3, 0), Grey(3, 4, 0)).same_size);
}

TEST(GoldenHelper, MismatchWritesActualAndDiffAndSaysHowMany) {
  const auto dir = std::filesystem::path(kOut) / "helper-test";
  // Files from an earlier run would spoil the checks below that no file exists.
  std::filesystem::remove_all(dir);
  const auto golden = dir / "expected" / "tiny.png";
  ASSERT_TRUE(SaveImagePNG(Grey(8, 8, 50), golden));

  EXPECT_TRUE(CompareWithGolden(Grey(8, 8, 50), golden, 0, dir).ok);
  EXPECT_FALSE(std::filesystem::exists(dir / "tiny.actual.png"));

  Bitmap off = Grey(8, 8, 50);
  // Changes green in five pixels of the bottom row; (4, 7), looked at in the diff below, is the
  // last of them.
  for (int x = 0; x < 5; ++x) off.at(x, 7)[1] = 200;
  const GoldenResult r = CompareWithGolden(off, golden, 0, dir);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.differing, 5u);
  EXPECT_NE(r.message.find("5 pixels differ"), std::string::npos) << r.message;
  EXPECT_EQ(LoadImageFile(r.actual_path).pixels, off.pixels);
  const Bitmap diff = LoadImageFile(r.diff_path);
  ASSERT_EQ(diff.width, 8);
  EXPECT_EQ(diff.at(4, 7)[0], 255);

  const GoldenResult missing = CompareWithGolden(off, dir / "nope.png", 0, dir);
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.message.find("missing"), std::string::npos) << missing.message;
  EXPECT_TRUE(std::filesystem::exists(dir / "nope.actual.png"));
  // The reviewed file is never written by the helper.
  EXPECT_FALSE(std::filesystem::exists(dir / "nope.png"));
}

}  // namespace
}  // namespace brelm::engine
