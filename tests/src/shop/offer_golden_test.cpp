// Each offer pop-up in Chinese, English and Arabic, against the reviewed images.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/golden.h"
#include "tools/offer_golden/offer_shots.h"

namespace brelm {
namespace {

// Each shot is copied before its name gets the language suffix, so the table's entry stays as it
// was and the three languages have separate output and golden files. An empty frame stops the
// test, while a picture that differs is recorded and the loop goes on.
TEST(OfferGolden, EveryOfferPanelMatchesItsReviewedImageInThreeLanguages) {
  const std::filesystem::path out = BRELM_OFFER_OUT_DIR;
  std::filesystem::create_directories(out);
  for (const auto& shot : OfferShots())
    for (const auto& [language, suffix] : OfferLanguages()) {
      OfferShot named = shot;
      named.name = shot.name + "_" + suffix;
      engine::Bitmap frame = RenderOfferShot(named, out.string(), language);
      ASSERT_FALSE(frame.empty()) << named.name;
      auto golden =
          std::filesystem::path(BRELM_SOURCE_ROOT) / "tests/golden/offers" / (named.name + ".png");
      auto r = engine::CompareWithGolden(frame, golden, 0, out);
      EXPECT_TRUE(r.ok) << named.name << ": " << r.message;
    }
}

}  // namespace
}  // namespace brelm
