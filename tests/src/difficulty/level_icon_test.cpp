// Collection icons: granted every tenth level, re-skinning faces of the levels that follow, and
// the face sprites every icon id needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "difficulty_fixture.h"
#include "engine/assets/assets.h"
#include "engine/loop/loop.h"
#include "engine/render/render.h"
#include "engine/ui/ui_assets.h"
#include "src/app/PathUtil.h"
#include "src/level/LevelIconController.h"

namespace brelm::testing {
namespace {

using engine::ScopedLogCapture;

// Counted as one attempted push: granting an icon or storing a new draw logs it once, reusing a
// stored draw does not log it.
constexpr const char* kPushTried = "服务器未链接成功";

// Covers both halves of the collection: icons granted by level progress, and owned icons put in
// place of faces when a level is prepared. The draw is kept in two places, the controller's map in
// memory and the texts in the collection record.
class LevelIconTest : public DifficultyTest {
 protected:
  void SetUp() override {
    DifficultyTest::SetUp();
    // The controller is a singleton, so a map drawn in one test would otherwise still be there in
    // the next.
    LevelIconController::Instance().ChangeIcon.clear();
  }
  // Gives the player these icons, names the newest, and sets how many wins have passed since it
  // was granted, which decides whether the newest must be shown.
  static void Own(std::vector<int> ids, int newest, int wins_since) {
    CollectService& c = CollectService::Instance();
    for (int id : ids) c.AddCollectIcon(id);
    c.SetNewAddIcon(newest);
    c.SetAddIconLevel(wins_since);
  }
  // Both ends are included, and an end below the start gives an empty list; Range(3001, 3000) is
  // how a case owns nothing.
  static std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
  }
};

std::vector<TargetCnf> Faces(const std::vector<int>& ids) {
  std::vector<TargetCnf> out;
  for (int id : ids) out.push_back({id, 3});
  return out;
}

// (old id, new id) for every changed position; a changed num is a fault.
std::vector<std::pair<int, int>> Changes(const std::vector<TargetCnf>& before,
                                         const std::vector<TargetCnf>& after) {
  std::vector<std::pair<int, int>> out;
  // A difference in length is reported here, and the loop then stops at the shorter list so that
  // it does not read past its end.
  EXPECT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
    EXPECT_EQ(before[i].num, after[i].num);
    if (before[i].id != after[i].id) out.emplace_back(before[i].id, after[i].id);
  }
  return out;
}

TEST_F(LevelIconTest, EveryTenthLevelGrantsAnIcon) {
  // A grant comes when the new level ends in 1, so reaching 11 means level 10 is done. 591 is the
  // highest level here that grants; 601 and 611 do not. With 174 owned one icon is left to draw,
  // and with 175 there is none.
  const struct {
    int new_lv;
    int owned;  // icons 3001 ... owned before
    bool granted;
  } cases[] = {
      {11, 0, true},   {21, 3, true},   {591, 20, true}, {12, 0, false},  {20, 5, false},
      {600, 0, false}, {601, 0, false}, {611, 0, false}, {31, 174, true}, {41, 175, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("new level " + std::to_string(c.new_lv) + ", owning " + std::to_string(c.owned));
    ResetWorld();
    LoadAllRecords();
    // Starting at four wins keeps the outcomes apart: 0 after a grant, 5 after a counted win, 4
    // when nothing is counted.
    Own(Range(3001, 3000 + c.owned), c.owned ? 3000 + c.owned : 0, 4);
    GameUserService::Instance().SetLv(c.new_lv);
    CollectService& collect = CollectService::Instance();
    ScopedLogCapture log;
    LevelIconController::Instance().JudgeIcon();
    if (c.granted) {
      ASSERT_EQ(collect.CollectIcon().size(), static_cast<size_t>(c.owned + 1));
      const int id = collect.CollectIcon().back();
      // The owned icons run without a gap from 3001, so an id above the last of them cannot be a
      // repeat.
      EXPECT_GT(id, 3000 + c.owned) << "a new icon";
      EXPECT_LE(id, 3175);
      EXPECT_EQ(collect.NewAddIcon(), id);
      EXPECT_EQ(collect.AddIconLevel(), 0);
      EXPECT_EQ(log.Count("当前关卡添加Icon:" + std::to_string(id)), 1u);
      EXPECT_EQ(log.Count(kPushTried), 1u);
      if (c.owned == 174) {
        EXPECT_EQ(id, 3175);
      }
    } else {
      EXPECT_EQ(collect.CollectIcon().size(), static_cast<size_t>(c.owned));
      // Wins below 600 between icons are counted; at 600 and above nothing is.
      EXPECT_EQ(collect.AddIconLevel(), c.new_lv < 600 && c.new_lv % 10 != 1 ? 5 : 4);
      EXPECT_EQ(log.Count(kPushTried), 0u);
    }
  }
}

TEST_F(LevelIconTest, GrantsComeWithoutRepeatsUntilAllAreOwned) {
  std::set<int> got;
  // One call more than there are icons, so the last call finds nothing left and must add nothing.
  for (int i = 0; i < 176; ++i) LevelIconController::Instance().AddCollectIcon();
  const std::vector<int32_t>& owned = CollectService::Instance().CollectIcon();
  EXPECT_EQ(owned.size(), 175u);
  // A set drops repeats, so the same size as the list proves that every icon came once.
  got.insert(owned.begin(), owned.end());
  EXPECT_EQ(got.size(), 175u);
  EXPECT_EQ(*got.begin(), 3001);
  EXPECT_EQ(*got.rbegin(), 3175);
  // Not simply in id order: the draw is random.
  EXPECT_FALSE(std::is_sorted(owned.begin(), owned.end()));
}

TEST_F(LevelIconTest, OwnedIconsReplaceFacesOtherThanTheFirst) {
  // The number replaced grows with the collection and is limited by the faces: one icon gives 1,
  // ten give 2, all 175 give 3, and a level with one face besides 1001 gives 1. The newest icon
  // must show after nine wins but no longer has to after ten.
  const struct {
    const char* name;
    std::vector<int> owned;
    int newest, wins_since;
    std::vector<int> faces;
    size_t replaced;
    bool newest_always;
  } cases[] = {
      {"one icon", {3005}, 3005, 0, {1001, 1002, 1003, 1004}, 1, true},
      {"several, newest fresh",
       Range(3001, 3010),
       3007,
       9,
       {1001, 1002, 1003, 1004, 1005},
       2,
       true},
      {"several, newest old", Range(3001, 3010), 3007, 10, {1002, 1003, 1004, 1005}, 2, false},
      {"all of them", Range(3001, 3175), 3100, 0, {1001, 1002, 1003, 1004, 1005, 1006}, 3, true},
      {"one face to spare", Range(3001, 3004), 3002, 0, {1001, 1006}, 1, true},
      {"only the kept face", Range(3001, 3004), 3002, 0, {1001}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    LoadAllRecords();
    Own(c.owned, c.newest, c.wins_since);
    int newest_missing = 0;
    std::set<int> icons_seen;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      // Sixty seeds make it a test of the range of draws, not of one lucky draw.
      GlobalUtil::Seed(seed);
      GameUserService::Instance().SetLv(100 + static_cast<int>(seed));  // a new level each time
      const std::vector<TargetCnf> before = Faces(c.faces);
      std::vector<TargetCnf> level = before;
      LevelIconController::Instance().SetReplaceIcon(level);
      const auto changes = Changes(before, level);
      ASSERT_EQ(changes.size(), c.replaced);
      std::set<int> icons;
      for (const auto& [from, to] : changes) {
        // Face 1001 stays in the level whatever is drawn.
        EXPECT_NE(from, 1001);
        EXPECT_TRUE(std::count(c.owned.begin(), c.owned.end(), to)) << to;
        icons.insert(to);
        icons_seen.insert(to);
      }
      // The set has as many members as there were replacements only if no icon was used for two
      // faces.
      EXPECT_EQ(icons.size(), c.replaced) << "different icons";
      // Leaving out the newest icon is allowed just for the case where it is old; there the misses
      // are counted.
      if (c.replaced > 0 && !icons.count(c.newest)) {
        EXPECT_FALSE(c.newest_always) << "seed " << seed;
        ++newest_missing;
      }
      // The draw is kept for the level: the map as "face_icon" texts and the level number.
      const CollectService& collect = CollectService::Instance();
      EXPECT_EQ(collect.ChangeIconLv(), 100 + static_cast<int>(seed));
      std::vector<std::string> keys;
      for (const auto& [from, to] : changes)
        keys.push_back(std::to_string(from) + "_" + std::to_string(to));
      // Stored in the order of the draw: the fresh newest icon first.
      std::vector<std::string> stored = collect.ReLevelIconKey();
      if (c.newest_always && !stored.empty()) {
        // The first five characters are the four-digit face id and the underscore, so "1003_3007"
        // leaves "3007".
        EXPECT_EQ(stored[0].substr(5), std::to_string(c.newest)) << stored[0];
      }
      // The record is in draw order and the changes are in face order, so both are sorted before
      // they are compared.
      std::sort(stored.begin(), stored.end());
      std::sort(keys.begin(), keys.end());
      EXPECT_EQ(stored, keys);
    }
    if (c.replaced > 0 && !c.newest_always) {
      // An old newest icon competes like the others, so it has to be missing from at least one of
      // the sixty draws.
      EXPECT_GT(newest_missing, 0);
    }
    if (c.replaced >= 2) {
      EXPECT_GT(icons_seen.size(), 3u) << "any owned icon can show";
    }
  }
}

TEST_F(LevelIconTest, ARetryShowsTheSameFacesAndTheNextLevelDrawsAgain) {
  Own(Range(3001, 3040), 3033, 2);
  GameUserService::Instance().SetLv(45);
  const std::vector<TargetCnf> plain = Faces({1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008});
  std::vector<TargetCnf> first = plain;
  LevelIconController::Instance().SetReplaceIcon(first);
  const std::vector<std::string> stored = CollectService::Instance().ReLevelIconKey();
  ASSERT_EQ(stored.size(), 2u);

  // New seeds would give other faces if anything were drawn again, so equal changes show that the
  // stored draw was used.
  for (uint32_t seed : {3u, 4u, 5u}) {
    GlobalUtil::Seed(seed);
    std::vector<TargetCnf> retry = plain;
    ScopedLogCapture log;
    LevelIconController::Instance().SetReplaceIcon(retry);
    EXPECT_EQ(Changes(plain, retry), Changes(plain, first));
    EXPECT_EQ(log.Count("当前关卡直接使用随机Icon"), 1u);
    EXPECT_EQ(log.Count(kPushTried), 0u) << "nothing is stored again";
    EXPECT_EQ(CollectService::Instance().ReLevelIconKey(), stored);
  }

  // The stored replacement survives a restart of the game.
  CollectService::Instance().Unload();
  CollectService::Instance().GetCollect(nullptr);
  // With the map in memory emptied as well, the same faces can come only from the texts in the
  // reloaded record.
  LevelIconController::Instance().ChangeIcon.clear();
  std::vector<TargetCnf> after_restart = plain;
  LevelIconController::Instance().SetReplaceIcon(after_restart);
  EXPECT_EQ(Changes(plain, after_restart), Changes(plain, first));

  GameUserService::Instance().SetLv(46);
  // Holds each different list of changes once, so its size is the number of distinct draws.
  std::set<std::vector<std::pair<int, int>>> draws;
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    GlobalUtil::Seed(seed);
    // The level has to move along with the seed, because a second call on the same level would
    // reuse the first draw.
    GameUserService::Instance().SetLv(46 + static_cast<int>(seed));
    std::vector<TargetCnf> next = plain;
    ScopedLogCapture log;
    LevelIconController::Instance().SetReplaceIcon(next);
    EXPECT_EQ(log.Count("当前关卡重新添加随机Icon"), 1u);
    EXPECT_EQ(log.Count(kPushTried), 1u);
    draws.insert(Changes(plain, next));
  }
  EXPECT_GT(draws.size(), 5u) << "new levels draw anew";
}

TEST_F(LevelIconTest, StoredEntriesThatDoNotReadAreSkipped) {
  Collect record;
  record.CollectIcon = {3001, 3002};
  record.NewAddIcon = 3002;
  record.ChangeIconLv = 70;
  // Two entries are usable: "1003_3002" and "1002_3001". "1004" has one part and "1005_3001_1" has
  // three, and both are passed over without a log line. "x_3001" and "1006_" have two parts, but
  // one of them is not a number, and these are logged.
  record.ReLevelIconKey = {"1003_3002", "1004", "1005_3001_1", "x_3001", "1006_", "1002_3001"};
  StoreJson("CollectData_", JsonUtil::ToJson(record));
  CollectService::Instance().Unload();
  CollectService::Instance().GetCollect(nullptr);
  // Loading keeps all six texts as they are; the bad ones are dropped when the map is built for a
  // level.
  ASSERT_EQ(CollectService::Instance().ReLevelIconKey().size(), 6u);
  // This equals the level number in the record, so the stored entries are used and no new draw
  // replaces them.
  GameUserService::Instance().SetLv(70);
  const std::vector<TargetCnf> plain = Faces({1001, 1002, 1003, 1004, 1005, 1006});
  std::vector<TargetCnf> level = plain;
  ScopedLogCapture log;
  LevelIconController::Instance().SetReplaceIcon(level);
  // The changes follow the order of the faces, not the order in which the record lists them.
  EXPECT_EQ(Changes(plain, level), (std::vector<std::pair<int, int>>{{1002, 3001}, {1003, 3002}}));
  EXPECT_EQ(log.Count("does not read; skipped"), 2u);  // "x_3001" and "1006_"
}

TEST_F(LevelIconTest, DeveloperTextDescribesTheReplacement) {
  TestController::IsLevelDebugIcon = true;
  const std::vector<TargetCnf> plain = Faces({1001, 1002, 1003});
  {
    std::vector<TargetCnf> level = plain;
    TestController::TestDebugText2 = "old";
    LevelIconController::Instance().SetReplaceIcon(level);  // nothing owned
    // With no icon owned the old text is replaced by the word for "none", not left standing.
    EXPECT_EQ(TestController::TestDebugText2, "无");
  }
  Own({3009}, 3009, 0);
  GameUserService::Instance().SetLv(12);
  std::vector<TargetCnf> level = plain;
  LevelIconController::Instance().SetReplaceIcon(level);
  const auto changes = Changes(plain, level);
  ASSERT_EQ(changes.size(), 1u);
  // Each replacement is written with a comma in front, so even a single one starts with a comma.
  const std::string want = "," + std::to_string(changes[0].first) + "-->3009";
  EXPECT_EQ(TestController::TestDebugText2, want);
  std::vector<TargetCnf> retry = plain;
  LevelIconController::Instance().SetReplaceIcon(retry);
  // A retry builds the same text from the stored draw, so the developer sees no difference.
  EXPECT_EQ(TestController::TestDebugText2, want);

  // A level with only the kept face stores an empty map; its retry says so.
  GameUserService::Instance().SetLv(13);
  std::vector<TargetCnf> only = Faces({1001});
  LevelIconController::Instance().SetReplaceIcon(only);
  // The first call makes a draw that turns out empty and leaves an empty text; the second finds
  // that empty draw stored and writes "none".
  EXPECT_EQ(TestController::TestDebugText2, "");
  LevelIconController::Instance().SetReplaceIcon(only);
  EXPECT_EQ(TestController::TestDebugText2, "无");

  TestController::IsLevelDebugIcon = false;
  TestController::TestDebugText2 = "kept";
  GameUserService::Instance().SetLv(14);
  std::vector<TargetCnf> quiet = plain;
  LevelIconController::Instance().SetReplaceIcon(quiet);
  EXPECT_EQ(TestController::TestDebugText2, "kept") << "switch off: the text is not touched";
}

// Adds a running loop and the real asset folder, since loading sprites finishes in later frames
// and needs files that exist.
class IconSpriteTest : public LevelIconTest {
 protected:
  void SetUp() override {
    LevelIconTest::SetUp();
    engine::Loop::Get().Reset();
    // Time moves only with the frames the test runs, so the result does not depend on the speed of
    // the machine.
    engine::Loop::Get().SetClock(std::make_shared<engine::VirtualClock>());
    engine::AssetStore::Get().Reset();
    engine::AssetStore::Get().SetRoot(BRELM_ASSET_ROOT);
    engine::RegisterUiTypes();
  }
  void TearDown() override {
    // Taken down in the reverse order of the set-up, with the level and record state last.
    engine::AssetStore::Get().Reset();
    engine::Loop::Get().Reset();
    LevelIconTest::TearDown();
  }
};

TEST_F(IconSpriteTest, TheLevelLoadsTheSpritesOfItsReplacedFaces) {
  // Two owned icons and three faces besides 1001 mean that two faces are replaced and two keep
  // their own sprite.
  Own({3050, 3120}, 3120, 0);
  GameUserService::Instance().SetLv(88);
  std::vector<TargetCnf> level = Faces({1001, 1002, 1003, 1004});
  LevelIconController::Instance().SetReplaceIcon(level);
  int done = 0;
  std::string failed;
  LevelIconController::Instance().LoadLevelIcon(
      level, [&] { ++done; }, [&](const std::string& a) { failed = a; });
  std::vector<std::string> want;
  for (const TargetCnf& t : level) want.push_back(PathUtil::Instance().GetGameIcon(t.id));
  // The paths are listed in face order and are known as soon as the call returns, before the
  // frames that finish the loading.
  EXPECT_EQ(LevelIconController::Instance().LoadSpritePath, want);
  EXPECT_EQ(std::count_if(want.begin(), want.end(),
                          [](const std::string& a) {
                            // Matches the file names of icons 3050 and 3120; the plain faces here
                            // begin with "/10" and are not counted.
                            return a.find("/30") != std::string::npos ||
                                   a.find("/31") != std::string::npos;
                          }),
            2);
  engine::Loop::Get().RunFrames(3);
  // The callback has to come once for the whole level, not once for each sprite.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(failed, "");

  // A face without a sprite: the failure is reported and the level is not started.
  done = 0;
  // No sprite exists for 3999, while 1002 has one, so a single missing file must be enough to hold
  // back the done callback.
  LevelIconController::Instance().LoadLevelIcon(
      Faces({1002, 3999}), [&] { ++done; }, [&](const std::string& a) { failed = a; });
  engine::Loop::Get().RunFrames(3);
  EXPECT_EQ(done, 0);
  // The failure callback receives the path of the sprite that did not load.
  EXPECT_EQ(failed, "Assets/UITexture/level/icon/3999.png");
}

// 32 x 32 silhouette: a cell is set when its 4 x 4 pixels are more than half opaque on average.
std::vector<bool> Silhouette(const engine::Bitmap& b) {
  // The image must be at least 128 x 128, since 32 cells of 4 pixels are read each way; the caller
  // asserts the exact size first.
  std::vector<bool> out(32 * 32, false);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      int a = 0;
      for (int yy = 0; yy < 4; ++yy)
        for (int xx = 0; xx < 4; ++xx) a += b.at(x * 4 + xx, y * 4 + yy)[3];
      // Sixteen alpha values are summed, so the limit is 2048 out of a possible 4080, and a cell
      // at exactly 2048 stays empty.
      out[y * 32 + x] = a > 16 * 128;
    }
  return out;
}

// Needs no player data or loop: it reads the image files directly, 15 plain faces and 175
// collection icons.
TEST(CollectionIconSprites, EveryIconHasAFaceOfItsOwnShape) {
  const std::filesystem::path dir =
      std::filesystem::path(BRELM_ASSET_ROOT) / "Assets" / "UITexture" / "level" / "icon";
  std::vector<std::pair<int, std::vector<bool>>> shapes;
  std::vector<int> ids;
  for (int id = 1001; id <= 1015; ++id) ids.push_back(id);
  for (int id = 3001; id <= 3175; ++id) ids.push_back(id);
  for (int id : ids) {
    const std::filesystem::path file = dir / (std::to_string(id) + ".png");
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const engine::Bitmap b = engine::LoadImageFile(file);
    ASSERT_EQ(b.width, 128) << file;
    ASSERT_EQ(b.height, 128) << file;
    std::vector<bool> s = Silhouette(b);
    const long filled = std::count(s.begin(), s.end(), true);
    // Integer division makes the limit 102 of 1024 cells, so a shape needs at least 103.
    EXPECT_GT(filled, 32 * 32 / 10) << id << ": too little to read at tile size";
    shapes.emplace_back(id, std::move(s));
  }
  // No two faces that can share a level may have nearly the same outline.
  double worst = 0;
  std::pair<int, int> worst_pair;
  for (size_t i = 0; i < shapes.size(); ++i)
    for (size_t j = i + 1; j < shapes.size(); ++j) {
      if (shapes[i].first < 3000 && shapes[j].first < 3000) continue;  // the base set is older
      int both = 0, any = 0;
      for (size_t k = 0; k < shapes[i].second.size(); ++k) {
        both += shapes[i].second[k] && shapes[j].second[k];
        any += shapes[i].second[k] || shapes[j].second[k];
      }
      // Shared cells divided by cells filled in either shape: 300 shared out of 400 gives 0.75,
      // which passes. Two empty shapes would count as identical and not divide by zero.
      const double overlap = any ? static_cast<double>(both) / any : 1.0;
      // Keeping just the worst pair gives one failure message that names the two icons to look at.
      if (overlap > worst) {
        worst = overlap;
        worst_pair = {shapes[i].first, shapes[j].first};
      }
    }
  EXPECT_LT(worst, 0.8) << worst_pair.first << " and " << worst_pair.second;
}

}  // namespace
}  // namespace brelm::testing
