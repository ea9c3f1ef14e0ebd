// Writes the king screen's expected images into a folder, for review before they are committed
// to tests/golden/king/:  brelm_make_king_golden OUT_DIR
#include "tools/king_golden/king_shots.h"
#include "tools/shots/child_shot.h"

int main(int argc, char** argv) {
  if (argc != 2) return brelm::PrintUsage(argv[0], "OUT_DIR");
  return brelm::WriteShots(argv[1], "king", brelm::KingShots(), brelm::RenderKingShot);
}
