// Writes the leaderboard's and the team gifts' expected images into a folder, for review before
// they are committed to tests/golden/ranks/ (and review shots that are not compared):
//   brelm_make_rank_golden OUT_DIR
#include <vector>

#include "tools/rank_golden/rank_shots.h"
#include "tools/shots/child_shot.h"

int main(int argc, char** argv) {
  if (argc != 2) return brelm::PrintUsage(argv[0], "OUT_DIR");
  std::vector<brelm::RankShot> shots = brelm::RankShots();
  for (const auto& more : brelm::MoreRankShots()) shots.push_back(more);
  return brelm::WriteShots(argv[1], "rank", shots, brelm::RenderRankShot);
}
