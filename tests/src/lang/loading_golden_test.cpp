#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/golden.h"
#include "tools/lang/loading_golden.h"

namespace brelm {
namespace {

// The loading screen in Chinese, English and Arabic (shaped, right to left) against the reviewed
// pictures in tests/golden/lang, made by tools/lang/make_loading_golden.
TEST(LoadingGolden, TheLoadingScreenMatchesTheReviewedPictures) {
  const std::filesystem::path out = std::filesystem::path(BRELM_LANG_OUT_DIR);
  std::filesystem::create_directories(out);
  for (const auto& shot : langgolden::LoadingShots()) {
    std::string error;
    engine::Bitmap frame = langgolden::RenderLoadingShot(shot, BRELM_ASSET_ROOT, &error);
    ASSERT_FALSE(frame.empty()) << shot.name << ": " << error;
    auto golden = std::filesystem::path(BRELM_SOURCE_ROOT) / "tests/golden/lang" / (shot.name + ".png");
    auto r = engine::CompareWithGolden(frame, golden, 0, out);
    EXPECT_TRUE(r.ok) << shot.name << ": " << r.message;
  }
}

TEST(LoadingGolden, TheLanguagesReallyDiffer) {
  // A pass that localised nothing would draw three equal pictures and could still match
  // pictures made the same wrong way.
  auto zh = langgolden::RenderLoadingShot(langgolden::LoadingShots()[0], BRELM_ASSET_ROOT);
  auto en = langgolden::RenderLoadingShot(langgolden::LoadingShots()[1], BRELM_ASSET_ROOT);
  auto ar = langgolden::RenderLoadingShot(langgolden::LoadingShots()[2], BRELM_ASSET_ROOT);
  ASSERT_FALSE(zh.empty());
  EXPECT_GT(engine::DiffBitmaps(zh, en).differing, 100u);
  EXPECT_GT(engine::DiffBitmaps(en, ar).differing, 100u);
}

}  // namespace
}  // namespace brelm
