// Writes the expected images of the team page's views, the chat and the team details into a
// folder, for review before they are committed to tests/golden/team/:
//   brelm_make_team_golden OUT_DIR [--more]
// With --more it also writes German, Russian and Persian pictures, to look at (not compared).
#include <cstring>

#include "tools/shots/child_shot.h"
#include "tools/team_golden/team_shots.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--more") != 0))
    return brelm::PrintUsage(argv[0], "OUT_DIR [--more]");
  auto shots = brelm::TeamShots();
  if (argc == 3) shots.insert(shots.end(), brelm::MoreTeamShots().begin(), brelm::MoreTeamShots().end());
  return brelm::WriteShots(argv[1], "team", shots, brelm::RenderTeamShot);
}
