#pragma once
// Plays dealt levels without boosters: a depth-first search that looks for a winning line within
// a node budget, and a simple greedy player. Both know the faces of covered tiles only through the
// deal; the search reads them all (it judges whether a deal can be won at all).
#include <cstdint>
#include <random>
#include <vector>

#include "tools/levels/LevelSet.h"

namespace brelm::levels {

struct Face {
  int id = 0;
  bool collect = false;
};

// A level's board as a cover graph: a tile is free when every tile blocking it has left.
struct CoverBoard {
  std::vector<TileSpot> tiles;
  std::vector<std::vector<int>> blockers;    // tile -> tiles that must leave first
  std::vector<std::vector<int>> dependents;  // tile -> tiles it blocks
  std::vector<Target> levelTargets, collectTargets;

  static CoverBoard Build(const LevelModel& model);
  // Faces at random onto the tiles, as the game deals them.
  std::vector<Face> Deal(std::mt19937& rng) const;
};

enum class Outcome { Won, Lost, Unknown };  // Unknown: the budget ran out

struct SolveResult {
  Outcome outcome = Outcome::Unknown;
  int64_t nodes = 0;
  std::vector<int> line;  // tiles in tapping order, when won
};

class LevelSolver {
 public:
  static constexpr int kTray = 7;
  static SolveResult Solve(const CoverBoard& board, const std::vector<Face>& faces,
                           int64_t nodeBudget);
  // Plays one deal greedily (complete a pair, then join a single, else any free tile).
  static bool Greedy(const CoverBoard& board, const std::vector<Face>& faces, std::mt19937& rng);
  // Share of `deals` random deals that the search wins (budget per deal).
  static double WinnableShare(const CoverBoard& board, int deals, uint32_t seed, int64_t budget);
  static double GreedyRate(const CoverBoard& board, int plays, uint32_t seed);
  // The seed of the deals a committed level was kept on (numbered levels: grade 0).
  static uint32_t DealSeed(int number, int grade) {
    return 0xabc000u + static_cast<uint32_t>(grade * 977 + number * 31);
  }
  static constexpr int kKeptDeals = 32;
  static constexpr int64_t kBudget = 20000;
};

}  // namespace brelm::levels
