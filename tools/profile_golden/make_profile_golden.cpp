// Writes the expected images of the settings panel, the rename dialog and the language picker
// into a folder, for review before they are committed to tests/golden/profile/:
//   brelm_make_profile_golden OUT_DIR [--more]
// With --more it also writes German, Russian and Persian pictures and the rating and privacy
// pop-ups, to look at (not compared).
#include <cstring>

#include "tools/profile_golden/profile_shots.h"
#include "tools/shots/child_shot.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--more") != 0))
    return brelm::PrintUsage(argv[0], "OUT_DIR [--more]");
  auto shots = brelm::ProfileShots();
  if (argc == 3) shots.insert(shots.end(), brelm::MoreProfileShots().begin(), brelm::MoreProfileShots().end());
  return brelm::WriteShots(argv[1], "profile", shots, brelm::RenderProfileShot);
}
