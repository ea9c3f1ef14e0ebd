// Writes the fail panel's expected images into a folder, for review before they are committed
// to tests/golden/fail/:  brelm_make_fail_golden OUT_DIR
// With a panel name after the folder it renders that panel of the chain instead, for review only:
//   brelm_make_fail_golden OUT_DIR UIGameFail3
#include <vector>

#include "tools/fail_golden/fail_shots.h"
#include "tools/shots/child_shot.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) return brelm::PrintUsage(argv[0], "OUT_DIR [PANEL]");
  std::vector<brelm::FailShot> shots = brelm::FailShots();
  if (argc == 3) shots = {{argv[2], argv[2], 10, 1010u}};
  return brelm::WriteShots(argv[1], "fail", shots, brelm::RenderFailShot);
}
