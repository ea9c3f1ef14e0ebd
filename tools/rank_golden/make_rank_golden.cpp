// Writes the leaderboard's and the team gifts' expected images into a folder, for review before
// they are committed to tests/golden/ranks/:
//   brelm_make_rank_golden OUT_DIR
#include "tools/rank_golden/rank_shots.h"
#include "tools/shots/child_shot.h"

int main(int argc, char** argv) {
  if (argc != 2) return brelm::PrintUsage(argv[0], "OUT_DIR");
  return brelm::WriteShots(argv[1], "rank", brelm::RankShots(), brelm::RenderRankShot);
}
