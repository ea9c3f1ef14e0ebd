// Writes the level screen's expected images into a folder, for review before they are committed
// to tests/golden/level/:  brelm_make_level_golden OUT_DIR
#include "tools/level_golden/level_shots.h"
#include "tools/shots/child_shot.h"

int main(int argc, char** argv) {
  if (argc != 2) return brelm::PrintUsage(argv[0], "OUT_DIR");
  return brelm::WriteShots(argv[1], "level", brelm::LevelShots(), brelm::RenderLevelShot);
}
