// Writes the win panel's expected images into a folder, for review before they are committed to
// tests/golden/win/:  brelm_make_win_golden OUT_DIR
#include "tools/shots/child_shot.h"
#include "tools/win_golden/win_shots.h"

int main(int argc, char** argv) {
  if (argc != 2) return brelm::PrintUsage(argv[0], "OUT_DIR");
  return brelm::WriteShots(argv[1], "win", brelm::WinShots(), brelm::RenderWinShot);
}
