// Writes the level screen's expected images into a folder, for review before they are committed
// to tests/golden/level/:  brelm_make_level_golden OUT_DIR [NAME]  (NAME: only the shots whose
// name holds it)
#include <string>
#include <vector>

#include "tools/level_golden/level_shots.h"
#include "tools/shots/child_shot.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) return brelm::PrintUsage(argv[0], "OUT_DIR [NAME]");
  std::vector<brelm::LevelShot> shots;
  for (const auto& shot : brelm::LevelShots())
    if (argc == 2 || shot.name.find(argv[2]) != std::string::npos) shots.push_back(shot);
  return brelm::WriteShots(argv[1], "level", shots, brelm::RenderLevelShot);
}
