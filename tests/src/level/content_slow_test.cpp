// The big sweep: every level on all the deals it was kept on, and on a fresh sample of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tools/levels/LevelChecker.h"
#include "tools/levels/LevelSolver.h"

namespace brelm {
namespace {

using namespace levels;

// Plays each level's board twice through LevelSolver: on the deals seeded by its number and grade,
// which must all be won, and on 16 deals from another seed. A level is known only by its position
// in the list, so the order ReadAll returns decides its place, deal count and limit.
TEST(LevelContentSlow, KeptDealsAndAFreshSample) {
  const auto dir = std::filesystem::path(BRELM_ASSET_ROOT) / "Assets/Config/JsonCnf/level";
  auto cat = LevelSet::ReadCatalogueFile(dir / "types.json", nullptr);
  ASSERT_TRUE(cat);
  const std::vector<LevelFiles> all = LevelSet::ReadAll(dir);
  double fresh = 0;
  int n = 0;
  // A share is at most 1, so 2 makes the first level of a group replace worst and hardest.
  double groupFresh = 0, worst = 2;
  std::string hardest;
  for (size_t i = 0; i < all.size(); ++i) {
    const bool numbered = i < 600;
    // After the 600 numbered levels come blocks of 40 per grade: i = 645 gives number 6, grade 2.
    const LevelPlace place = numbered ? LevelPlace{static_cast<int>(i) + 1, 0}
                                      : LevelPlace{static_cast<int>((i - 600) % 40) + 1,
                                                   static_cast<int>((i - 600) / 40) + 1};
    CoverBoard board = CoverBoard::Build(LevelSet::Model(all[i], *cat));
    const int kept = numbered && place.number <= 20 ? 48 : LevelSolver::kKeptDeals;
    EXPECT_EQ(LevelSolver::WinnableShare(board, kept, LevelSolver::DealSeed(place.number, place.grade),
                                         LevelSolver::kBudget),
              1.0)
        << all[i].name;
    const double share = LevelSolver::WinnableShare(board, 16, 0x5150u + static_cast<uint32_t>(i),
                                                    LevelSolver::kBudget);
    // With 16 deals, 0.9 allows one loss: 15/16 is 0.9375, 14/16 only 0.875.
    if (numbered && place.number <= 20)
      EXPECT_EQ(share, 1.0) << all[i].name;
    else
      EXPECT_GE(share, 0.9) << all[i].name;
    fresh += share;
    groupFresh += share;
    ++n;
    if (share < worst) {
      worst = share;
      hardest = all[i].name;
    }
    const int size = numbered ? 50 : 40;
    // n is never reset; 600 divides by 50 and 40, so the first grade ends at n = 640.
    if (n % size == 0 || (!numbered && (i - 600 + 1) % 40 == 0)) {
      std::printf("%-12s fresh deals won %.3f  hardest %s (%.2f)\n", all[i].name.c_str(),
                  groupFresh / size, hardest.c_str(), worst);
      EXPECT_GE(groupFresh / size, 0.9) << "group ending at " << all[i].name;
      groupFresh = 0;
      worst = 2;
    }
  }
  std::printf("all levels: fresh deals won %.3f\n", fresh / n);
}

}  // namespace
}  // namespace brelm
