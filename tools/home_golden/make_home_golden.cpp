// Writes the main screen's expected images into a folder, for review before they are committed
// to tests/golden/home/:  brelm_make_home_golden OUT_DIR [--pages]
// With --pages it also writes a picture of every page of the pager, to look at (not compared).
#include <cstring>

#include "tools/home_golden/home_shots.h"
#include "tools/shots/child_shot.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--pages") != 0))
    return brelm::PrintUsage(argv[0], "OUT_DIR [--pages]");
  auto shots = brelm::HomeShots();
  if (argc == 3) shots.insert(shots.end(), brelm::PageShots().begin(), brelm::PageShots().end());
  return brelm::WriteShots(argv[1], "home", shots, brelm::RenderHomeShot);
}
