// Every committed level: the checker finds nothing, the search wins the first deals of the sample
// each level was kept on, and the greedy player's win rate falls band by band and grade by grade.
#include <gtest/gtest.h>

#include <cstdio>

#include "level_fixture.h"
#include "tools/levels/LevelChecker.h"
#include "tools/levels/LevelSolver.h"

namespace brelm {
namespace {

using namespace levels;

TEST(LevelContent, EveryLevelIsConsistentWinnableAndTheCurveFalls) {
  std::string error;
  auto cat = LevelSet::ReadCatalogueFile(testing::LevelDir() / "types.json", &error);
  ASSERT_TRUE(cat) << error;
  const std::vector<LevelFiles> all = LevelSet::ReadAll(testing::LevelDir());
  ASSERT_EQ(all.size(), 600u + 12 * 40);
  std::vector<double> bands, grades;
  double greedySum = 0, shareSum = 0, worst = 2, worstGreedy = 2;
  std::string hardest;
  int inGroup = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    const bool numbered = i < 600;
    const LevelPlace place = numbered ? LevelPlace{static_cast<int>(i) + 1, 0}
                                      : LevelPlace{static_cast<int>((i - 600) % 40) + 1,
                                                   static_cast<int>((i - 600) / 40) + 1};
    for (const CheckIssue& issue : LevelChecker::Check(all[i], place, *cat))
      ADD_FAILURE() << issue.Text();
    CoverBoard board = CoverBoard::Build(LevelSet::Model(all[i], *cat));
    const int deals = numbered && place.number <= 20 ? 8 : 3;
    const double share = LevelSolver::WinnableShare(
        board, deals, LevelSolver::DealSeed(place.number, place.grade), LevelSolver::kBudget);
    EXPECT_EQ(share, 1.0) << all[i].name << ": a kept deal is no longer won";
    const double greedy = LevelSolver::GreedyRate(board, 12, 0x900u + static_cast<uint32_t>(i));
    greedySum += greedy;
    shareSum += share;
    // hardest: the fewest won deals, then the lowest greedy rate
    if (share < worst || (share == worst && greedy < worstGreedy)) {
      worst = share;
      worstGreedy = greedy;
      hardest = all[i].name;
    }
    ++inGroup;
    const int size = numbered ? 50 : 40;
    if (inGroup == size) {
      (numbered ? bands : grades).push_back(greedySum / size);
      std::printf("%-10s winnable %.2f  greedy %.2f  hardest %s\n",
                  numbered ? ("lv " + std::to_string(i + 2 - size) + "-" + std::to_string(i + 1)).c_str()
                           : ("grade " + std::to_string(place.grade)).c_str(),
                  shareSum / size, greedySum / size, hardest.c_str());
      greedySum = shareSum = 0;
      worst = worstGreedy = 2;
      hardest.clear();
      inGroup = 0;
    }
  }
  // The greedy rate is a sample: allow a small rise between neighbours, demand the whole fall.
  for (const auto* curve : {&bands, &grades}) {
    for (size_t k = 1; k < curve->size(); ++k)
      EXPECT_LE((*curve)[k], (*curve)[k - 1] + 0.05) << "group " << k + 1;
    EXPECT_GE(curve->front() - curve->back(), 0.6);
  }
}

}  // namespace
}  // namespace brelm
