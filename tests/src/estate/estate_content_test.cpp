// The estate checker over the committed content, and over broken copies of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/estate/EstateChecker.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(EstateContent, TheCommittedEstateIsCompleteAndCostsAboutSixHundredStars) {
  const auto r = estate::CheckEstate(BRELM_ASSET_ROOT);
  // Each problem becomes a failure of its own, so one run lists them all.
  for (const auto& p : r.problems) ADD_FAILURE() << p;
  EXPECT_GE(r.areas, 12);
  EXPECT_EQ(r.stars, 600);
  // The minimum is an average over all areas: 12 areas need at least 72 items, however they are
  // spread.
  EXPECT_GE(r.items, 6 * r.areas);
}

// A copy of the estate's tables with one file changed; the assets the tables name are linked
// from the real root by path, so only the tables are copies.
class BrokenEstate : public ::testing::Test {
 protected:
  // The process id keeps parallel runs apart, and the first remove_all clears what an aborted run
  // may have left. Prefabs and textures are copied along with the tables, so a test can delete
  // them here without touching the real assets.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("brelm_estate_check_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    const fs::path real = BRELM_ASSET_ROOT;
    for (const char* dir : {"Assets/Config/JsonCnf/area", "Assets/Config/StringCNF/area",
                            "Assets/HousePrefab", "Assets/UITexture/AreaIcon", "Assets/UITexture/area"}) {
      // Needed before the copy, which creates the last directory of the target but not its missing
      // parents.
      fs::create_directories(root_ / dir);
      fs::copy(real / dir, root_ / dir, fs::copy_options::recursive);
    }
  }
  void TearDown() override { fs::remove_all(root_); }

  void Edit(const std::string& rel, const std::function<void(json&)>& change) {
    json doc;
    // The temporary stream closes at the end of this statement, before the same file is opened
    // again and truncated for writing.
    std::ifstream(root_ / rel) >> doc;
    change(doc);
    std::ofstream(root_ / rel) << doc.dump();
  }
  bool Reports(const std::string& needle) {
    // The checker runs afresh on every call, so edits made since the last one are seen.
    for (const auto& p : estate::CheckEstate(root_).problems)
      if (p.find(needle) != std::string::npos) return true;
    return false;
  }
  fs::path root_;
};

TEST_F(BrokenEstate, RefusesFreeItemsShortChestsAndMissingAssets) {
  const std::string area = "Assets/Config/JsonCnf/area/";
  Edit(area + "AreaCnf1.json", [](json& d) { d[0]["Cost"] = 0; });
  Edit(area + "AreaCnf2.json", [](json& d) { d[1]["Cost"] = -2; });
  // Array positions count from 0 and areas from 1, so d[2] is area 3. The second erase(0) removes
  // what was the second reward.
  Edit(area + "AreaBox.json", [](json& d) { d[2]["PropsClass"].erase(0); d[2]["PropsClass"].erase(0); });
  fs::remove(root_ / "Assets/HousePrefab/House4/door.prefab");
  fs::remove(root_ / "Assets/UITexture/area/map/ui_map_5.png");
  EXPECT_TRUE(Reports("area 1: item 1 costs 0 stars"));
  EXPECT_TRUE(Reports("area 2: item 2 costs -2 stars"));
  EXPECT_TRUE(Reports("area 3: chest holds 4 rewards"));
  EXPECT_TRUE(Reports("area 4: piece missing"));
  EXPECT_TRUE(Reports("area 5: map missing"));
  // Area 6 was not changed, so a report on it would mean that damage in one area spills into
  // another.
  EXPECT_FALSE(Reports("area 6:"));
}

}  // namespace
}  // namespace brelm
