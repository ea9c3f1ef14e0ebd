// Reading the level files: catalogue properties, layer order, copies that do not leak back.
#include <gtest/gtest.h>

#include "src/app/JsonUtil.h"
#include "src/level/LevelCnf.h"
#include "src/level/LevelInfoCnf.h"
#include "src/level/LevelTypeCnf.h"

namespace brelm {
namespace {

// Parses small inline JSON texts into the level file types and checks what the game relies on
// afterwards: defaults for absent keys, the order of layers, and which copies own their data. No
// test reads a file from disk.
TEST(LevelFiles, CatalogueProperties) {
  struct Case {
    const char* json;
    int type, num;
  };
  // A missing property counts as 1, and a repeated name takes its last value: num 2, then 5, gives
  // 5.
  const Case kCases[] = {
      {R"({"id":1,"properties":[{"name":"type","type":"int","value":3}]})", 3, 1},
      {R"({"id":1,"properties":[{"name":"num","type":"int","value":4}]})", 1, 4},
      {R"({"id":1})", 1, 1},
      {R"({"id":1,"properties":[{"name":"num","value":2},{"name":"num","value":5}]})", 1, 5},
      {R"({"id":1,"properties":[{"name":"TYPE","value":2},{"name":"type","value":4}]})", 4, 1},
  };
  for (const Case& c : kCases) {
    auto t = JsonUtil::FormatJson<LvItemType>(c.json);
    ASSERT_TRUE(t) << c.json;
    EXPECT_EQ(t->ItemType.value, c.type) << c.json;
    EXPECT_EQ(t->ItemNum.value, c.num) << c.json;
    // The name is set even when the JSON has no num property.
    EXPECT_EQ(t->ItemNum.name, "num");
  }
}

TEST(LevelFiles, LayoutReadInFileOrderAndCopiedDeep) {
  // The ids 7, 3, 12 are out of order on purpose: sorting by id would move 3 to the front. The
  // unknown key "extra" must not fail the parse.
  auto cnf = JsonUtil::FormatJson<LevelCnf>(
      R"({"width":8,"layers":[{"id":7,"data":[5,0]},{"id":3,"data":[1]},{"id":12}],
          "tilesets":[{"firstgid":1,"source":"../../types.json"}],"extra":{"ignored":true}})");
  ASSERT_TRUE(cnf);
  ASSERT_EQ(cnf->layers.size(), 3u);
  EXPECT_EQ(cnf->layers[0].id, 7);
  EXPECT_EQ(cnf->layers[2].id, 12);
  EXPECT_EQ(cnf->layers[0].Cell(0), 5);
  EXPECT_FALSE(cnf->layers[2].data) << "a layer without data has no cell list";
  // Layers hold their cells through a pointer, so this copy has to clone each list; otherwise the
  // 9 written below would replace the 5 in cnf.
  LevelCnf copy = cnf->copy();
  (*copy.layers[0].data)[0] = 9;
  copy.tilesets[0].source = "other";
  EXPECT_EQ(cnf->layers[0].Cell(0), 5);
  EXPECT_EQ(cnf->tilesets[0].source, "../../types.json");
  // An absent cell list stays absent in the copy, not turned into an empty one.
  EXPECT_FALSE(copy.layers[2].data);
  // a layer copy shares its cells
  LevelLayer shallow = cnf->layers[1].copy();
  (*shallow.data)[0] = 4;
  EXPECT_EQ(cnf->layers[1].Cell(0), 4);
}

TEST(LevelFiles, InformationDefaultsAndCopies) {
  auto info = JsonUtil::FormatJson<LevelInfoCnf>(R"({"lv":3,"FinishTargetCnf":[{"id":2001,"num":4}]})");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Scale, 0);
  EXPECT_EQ(info->Location, 0);
  // Without a LevelTargetCnf key the list is empty, so the ids below come from the finish targets
  // alone.
  EXPECT_TRUE(info->copyLevel().empty());
  auto finish = info->copyFinish();
  finish[0].num = 1;
  EXPECT_EQ(info->FinishTargetCnf[0].num, 4);
  EXPECT_EQ(info->GetRanderId(), std::vector<int32_t>{2001});
  // the eased copy's writer keeps the keys in this order
  EXPECT_EQ(JsonUtil::ToJson(*info).substr(0, 40), R"({"lv":3,"coin":0,"Scale":0.0,"Location":)");
}

}  // namespace
}  // namespace brelm
