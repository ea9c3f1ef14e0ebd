// The boosters' tile choice on a real dealt board whose faces are set by hand: whole triples only,
// free tiles first, then covered ones, then the tray; collectibles never; the hammer's pick first.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "level_fixture.h"

namespace brelm {
namespace {

using namespace testing;

struct Scene {
  std::vector<GameItem*> free, covered;
};

// Level 60 has free and covered tiles; every tile gets a face of its own so that nothing pairs
// up until a case sets the faces it needs.
Scene Prepare() {
  ResetLevelWorld(60);
  LevelText text = ReadLevel(60);
  DealLevel(text.layout, text.info);
  Scene s;
  int unique = 5000;
  for (GameItem* t : BoardTiles()) {
    t->Target = {unique++, 0};
    (t->MaskOn() ? s.covered : s.free).push_back(t);
  }
  return s;
}

std::multiset<int> Faces(const std::vector<GameItem*>& tiles) {
  std::multiset<int> out;
  for (GameItem* t : tiles) out.insert(t->Target.Id);
  return out;
}

TEST(BoosterChoice, WholeFreeTriplesComeFirstAndThreeByThree) {
  Scene s = Prepare();
  ASSERT_GE(s.free.size(), 9u);
  ASSERT_GE(s.covered.size(), 3u);
  for (int i = 0; i < 9; ++i) s.free[i]->Target = {1001 + i / 3, 0};
  // A covered triple of a fourth face must not be looked at while three free ones exist.
  for (int i = 0; i < 3; ++i) s.covered[i]->Target = {1004, 0};
  std::vector<GameItem*> got = LevelController::Instance().GetRandClear(3);
  ASSERT_EQ(got.size(), 9u);
  for (size_t i = 0; i < 9; i += 3) {
    EXPECT_EQ(got[i]->Target.Id, got[i + 1]->Target.Id);
    EXPECT_EQ(got[i]->Target.Id, got[i + 2]->Target.Id);
  }
  EXPECT_EQ(Faces(got), (std::multiset<int>{1001, 1001, 1001, 1002, 1002, 1002, 1003, 1003, 1003}));
  EXPECT_EQ(std::set<GameItem*>(got.begin(), got.end()).size(), 9u) << "no tile twice";
}

TEST(BoosterChoice, CoveredAndTrayTilesCompleteFreeGroups) {
  struct Case {
    const char* name;
    int freeA, coveredA, freeB, trayA;
    size_t want;
  } cases[] = {
      {"a covered tile completes a free pair", 2, 1, 0, 0, 3},
      {"nothing whole anywhere", 2, 0, 2, 0, 0},
      {"a collectible never counts", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Scene s = Prepare();
    for (int i = 0; i < c.freeA; ++i) s.free[i]->Target = {1001, 0};
    for (int i = 0; i < c.freeB; ++i) s.free[c.freeA + i]->Target = {1002, 0};
    for (int i = 0; i < c.coveredA; ++i) s.covered[i]->Target = {1001, 0};
    if (std::string(c.name).find("collectible") != std::string::npos)
      for (int i = 0; i < 3; ++i) s.free[i]->Target = {2001, 1};
    std::vector<GameItem*> got = LevelController::Instance().GetRandClear(1);
    EXPECT_EQ(got.size(), c.want) << c.name;
    for (GameItem* t : got) EXPECT_EQ(t->Target.Id, 1001) << c.name;
  }
}

TEST(BoosterChoice, TrayTilesJoinAGroupOfTheBoard) {
  Scene s = Prepare();
  // Two free A go to the tray by tapping; one free A stays on the board.
  for (int i = 0; i < 3; ++i) s.free[i]->Target = {1001, 0};
  GameItem* stays = s.free[2];
  for (int i = 0; i < 2; ++i) {
    s.free[i]->OnClick();
    engine::Loop::Get().Advance(0.3);
  }
  ASSERT_EQ(LevelFinishController::Instance().GetPlaceItem(1001).size(), 2u);
  std::vector<GameItem*> got = LevelController::Instance().GetRandClear(1);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_NE(std::find(got.begin(), got.end(), stays), got.end());
  EXPECT_EQ(Faces(got), (std::multiset<int>{1001, 1001, 1001}));
}

TEST(BoosterChoice, HammerPickComesFirstWithTwoCompanions) {
  Scene s = Prepare();
  for (int i = 0; i < 3; ++i) s.free[i]->Target = {1003, 0};
  std::vector<GameItem*> got = LevelController::Instance().GetRandPropClear(1, s.free[1]);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], s.free[1]);
  EXPECT_EQ(std::set<GameItem*>(got.begin(), got.end()),
            (std::set<GameItem*>{s.free[0], s.free[1], s.free[2]}));
  // Without a pick the same board gives the one whole triple.
  EXPECT_EQ(Faces(LevelController::Instance().GetRandPropClear(1, nullptr)),
            (std::multiset<int>{1003, 1003, 1003}));
}

}  // namespace
}  // namespace brelm
