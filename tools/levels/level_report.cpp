// Checks every committed level and prints, per band of numbered levels and per random grade, the
// share of sampled deals the search wins, the hardest level and the greedy player's win rate.
//
//   level_report <level folder> [deals per level] [greedy plays per level]
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tools/levels/LevelChecker.h"
#include "tools/levels/LevelSet.h"
#include "tools/levels/LevelSolver.h"

using namespace brelm::levels;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: level_report <level folder> [deals] [greedy plays]\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  // Without these arguments each level gets 16 deals and 32 greedy plays.
  const int deals = argc > 2 ? std::atoi(argv[2]) : 16;
  const int plays = argc > 3 ? std::atoi(argv[3]) : 32;
  std::string err;
  auto cat = LevelSet::ReadCatalogueFile(dir / "types.json", &err);
  if (!cat) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return 1;
  }
  int broken = 0;
  auto all = LevelSet::ReadAll(dir);
  // Running sums for the current band or grade. worst starts above any possible share, so the
  // first level always replaces it.
  struct Group {
    std::string name;
    double share = 0, greedy = 0, worst = 2;
    std::string hardest;
    int n = 0;
  } g;
  // Prints the averages and starts a new group. An empty group is skipped, which makes the last
  // call harmless when the final group was already printed.
  auto flush = [&] {
    if (g.n == 0) return;
    std::printf("%-16s winnable %.3f  greedy %.3f  hardest %s (%.2f)\n", g.name.c_str(),
                g.share / g.n, g.greedy / g.n, g.hardest.c_str(), g.worst);
    g = Group{};
  };
  for (size_t i = 0; i < all.size(); ++i) {
    const bool numbered = i < 600;
    // The place is worked out from the position alone, so it relies on 600 numbered levels coming
    // first and then 40 per grade. Index 725 is 125 past them: level 6 of grade 4.
    const LevelPlace place = numbered ? LevelPlace{static_cast<int>(i) + 1, 0}
                                      : LevelPlace{static_cast<int>((i - 600) % 40) + 1,
                                                   static_cast<int>((i - 600) / 40) + 1};
    if (g.n == 0)
      g.name = numbered ? "levels " + std::to_string(i + 1) + "-" + std::to_string(i + 50)
                        : "grade " + std::to_string(place.grade);
    // A level that breaks a rule is reported and still played, so it counts in the averages.
    for (const CheckIssue& issue : LevelChecker::Check(all[i], place, *cat)) {
      std::printf("%s\n", issue.Text().c_str());
      ++broken;
    }
    CoverBoard b = CoverBoard::Build(LevelSet::Model(all[i], *cat));
    // Seeds follow the index, so reruns agree with each other, but the deals need not be those the
    // generator judged by.
    const double share = LevelSolver::WinnableShare(b, deals, 0x51u + static_cast<uint32_t>(i), 20000);
    const double greedy = LevelSolver::GreedyRate(b, plays, 0x77u + static_cast<uint32_t>(i));
    g.share += share;
    g.greedy += greedy;
    if (share < g.worst || (share == g.worst && g.hardest.empty())) {
      g.worst = share;
      g.hardest = all[i].name;
    }
    ++g.n;
    if ((numbered && g.n == 50) || (!numbered && g.n == 40)) flush();
  }
  flush();
  std::printf("%d rule breaks\n", broken);
  // Only rule breaks fail the run; a low winnable share is just printed.
  return broken == 0 ? 0 : 1;
}
