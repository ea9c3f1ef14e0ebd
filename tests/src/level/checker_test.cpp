// The checker's messages on broken levels: each names the file and the rule.
#include <gtest/gtest.h>

#include <functional>

#include "level_fixture.h"
#include "tools/levels/LevelChecker.h"

namespace brelm {
namespace {

using levels::CheckIssue;
using levels::LevelChecker;
using levels::LevelFiles;
using levels::LevelSet;
using Json = nlohmann::ordered_json;

// Reads the files anew on each call, so a test may edit the result without touching the next case.
LevelFiles Committed(int n) {
  const auto dir = testing::LevelDir() / "General";
  return LevelSet::ReadPair(dir / "Layout" / ("lv" + std::to_string(n) + ".json"),
                            dir / "Config" / ("levelInfo" + std::to_string(n) + ".json"),
                            "lv" + std::to_string(n));
}

// Needs a readable types.json, because the result is dereferenced at once.
std::map<int, levels::TileType> Catalogue() {
  return *LevelSet::ReadCatalogueFile(testing::LevelDir() / "types.json", nullptr);
}

TEST(LevelChecker, CommittedLevelPassesAndEachBreakIsNamed) {
  const auto cat = Catalogue();
  // The unbroken level must give no issue at all; otherwise the issues found below could not be
  // put down to the edits.
  ASSERT_TRUE(LevelChecker::Check(Committed(40), {40, 0}, cat).empty());
  // `inLayout` tells which of the two files the issue has to name: the layout or the level info.
  struct Case {
    const char* rule;
    bool inLayout;
    std::function<void(LevelFiles&)> breakIt;
  };
  // Returns a reference into the layout, so assigning to the result edits the level itself; the
  // return type is spelled out because a lambda would otherwise return a copy. A layer with no
  // tile gives its first cell.
  auto firstCell = [](LevelFiles& f) -> Json& {
    for (auto& v : f.layout["layers"][0]["data"])
      if (v.get<int>() > 0) return v;
    return f.layout["layers"][0]["data"][0];
  };
  const Case kCases[] = {
      {"cell-catalogue", true, [&](LevelFiles& f) { firstCell(f) = 500; }},
      {"layer-data", true, [](LevelFiles& f) { f.layout["layers"][0].erase("data"); }},
      {"count", false, [](LevelFiles& f) { f.info["LevelTargetCnf"][0]["num"] = 99; }},
      {"target-ids", false,
       [](LevelFiles& f) { f.info["LevelTargetCnf"].push_back(f.info["LevelTargetCnf"][0]); }},
      {"target-ids", false,
       [](LevelFiles& f) {
         // One entry that repeats the first level target's id, so the clash lies between the two
         // lists; the case before it repeats an id within one list.
         f.info["FinishTargetCnf"] = Json::array({{{"id", f.info["LevelTargetCnf"][0]["id"]}, {"num", 3}}});
       }},
      {"face-id", false, [](LevelFiles& f) { f.info["LevelTargetCnf"][0]["id"] = 4242; }},
      {"offset", true, [](LevelFiles& f) { f.layout["layers"][1]["offsetx"] = 0; }},
      {"width", true, [](LevelFiles& f) { f.layout["width"] = 9; }},
      {"finite", true, [](LevelFiles& f) { f.layout["infinite"] = true; }},
      {"tiled-map", true, [](LevelFiles& f) { f.layout.erase("tilesets"); }},
      {"lv", false, [](LevelFiles& f) { f.info["lv"] = 41; }},
      {"layer-cells", true, [](LevelFiles& f) { f.layout["layers"][0]["data"].push_back(0); }},
  };
  for (const Case& c : kCases) {
    // A fresh copy per case keeps the breaks from piling up.
    LevelFiles f = Committed(40);
    c.breakIt(f);
    std::vector<CheckIssue> issues = LevelChecker::Check(f, {40, 0}, cat);
    bool found = false;
    // One edit can raise several rules, so others are passed over, but each issue of the expected
    // rule must name the right file.
    for (const CheckIssue& i : issues)
      if (i.rule == c.rule) {
        found = true;
        EXPECT_EQ(i.file, c.inLayout ? f.layoutPath : f.infoPath) << c.rule;
        EXPECT_NE(i.Text().find(c.inLayout ? "lv40.json" : "levelInfo40.json"), std::string::npos);
      }
    EXPECT_TRUE(found) << "no \"" << c.rule << "\" issue; first: "
                       << (issues.empty() ? "none" : issues[0].Text());
  }
}

TEST(LevelChecker, TutorialAndKingNeeds) {
  const auto cat = Catalogue();
  LevelFiles one = Committed(1);
  ASSERT_TRUE(LevelChecker::Check(one, {1, 0}, cat).empty());
  one.info["FinishTargetCnf"] = Json::array();
  // One more in num means three more tiles of that face.
  one.info["LevelTargetCnf"][0]["num"] = one.info["LevelTargetCnf"][0]["num"].get<int>() + 1;
  bool level1 = false;
  // Gathered over all issues, so neither their order nor other rules matter.
  for (const CheckIssue& i : LevelChecker::Check(one, {1, 0}, cat)) level1 |= i.rule == "level1";
  EXPECT_TRUE(level1) << "level 1 without collectibles";

  LevelFiles king = Committed(40);
  // Matches the level number 2 passed to the check below, whose second number is the grade, 7.
  king.info["lv"] = 2;
  king.info["FinishTargetCnf"] = Json::array({{{"id", 2001}, {"num", 4}}});
  bool kingRule = false;
  for (const CheckIssue& i : LevelChecker::Check(king, {2, 7}, cat)) kingRule |= i.rule == "king-collect";
  EXPECT_TRUE(kingRule);
}

TEST(LevelChecker, CatalogueRules) {
  // Tile 0 is of type 1 but has num 3, which breaks "single-num"; tile 1 has type 7, which breaks
  // "tile-type".
  nlohmann::json cat = nlohmann::json::parse(R"({"type":"tileset","tilewidth":112,"tileheight":112,
      "columns":2,"tilecount":2,"tiles":[
        {"id":0,"properties":[{"name":"type","value":1},{"name":"num","value":3}]},
        {"id":1,"properties":[{"name":"type","value":7}]}]})");
  std::set<std::string> rules;
  for (const CheckIssue& i : LevelChecker::CheckCatalogue(cat, "types.json")) rules.insert(i.rule);
  EXPECT_TRUE(rules.count("single-num"));
  EXPECT_TRUE(rules.count("tile-type"));
  // The counterpart: the real catalogue must raise nothing. If the file cannot be read, the parse
  // throws and the test fails.
  std::ifstream in(testing::LevelDir() / "types.json");
  EXPECT_TRUE(LevelChecker::CheckCatalogue(nlohmann::json::parse(in), "types.json").empty());
}

}  // namespace
}  // namespace brelm
