// Writes the estate's expected images into a folder, for review before they are committed to
// tests/golden/estate/:  brelm_make_estate_golden OUT_DIR
#include "tools/estate_golden/estate_shots.h"
#include "tools/shots/child_shot.h"

int main(int argc, char** argv) {
  if (argc != 2) return brelm::PrintUsage(argv[0], "OUT_DIR");
  return brelm::WriteShots(argv[1], "estate", brelm::EstateShots(), brelm::RenderEstateShot);
}
