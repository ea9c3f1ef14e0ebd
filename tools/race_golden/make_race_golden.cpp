// Writes the three server-held events' expected images into a folder, for review before they are
// committed to tests/golden/race/:  brelm_make_race_golden OUT_DIR
#include "tools/race_golden/race_shots.h"
#include "tools/shots/child_shot.h"

int main(int argc, char** argv) {
  if (argc != 2) return brelm::PrintUsage(argv[0], "OUT_DIR");
  return brelm::WriteShots(argv[1], "race", brelm::RaceShots(), brelm::RenderRaceShot);
}
