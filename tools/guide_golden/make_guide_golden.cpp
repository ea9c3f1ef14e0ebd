// Writes the tutorials' expected images into a folder, for review before they are committed to
// tests/golden/guide/:  brelm_make_guide_golden OUT_DIR [NAME]  (NAME: only the shots whose name
// holds it)
#include <string>
#include <vector>

#include "tools/guide_golden/guide_shots.h"
#include "tools/shots/child_shot.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) return brelm::PrintUsage(argv[0], "OUT_DIR [NAME]");
  std::vector<brelm::GuideShot> shots;
  for (const auto& shot : brelm::GuideShots())
    if (argc == 2 || shot.name.find(argv[2]) != std::string::npos) shots.push_back(shot);
  return brelm::WriteShots(argv[1], "guide", shots, brelm::RenderGuideShot);
}
