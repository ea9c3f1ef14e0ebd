// Frames of the settings pop-up (music off) and the quit confirmation over a dealt level.
#include <string>
#include <vector>

#include "engine/loop/loop.h"
#include "src/Script/UIScript/level/RegisterLevelSetTypes.h"
#include "src/app/GlobalUtil.h"
#include "src/app/StartTypes.h"
#include "src/data/service/SetService.h"
#include "tests/src/outcome_fail/fail_taps.h"
#include "tools/shots/child_shot.h"

namespace brelm {
namespace {

// Render drives a freshly booted game to a dealt board and through the taps that open a panel, and
// gives up as soon as a step fails to happen within its limit. Both frames share the route to the
// settings panel; a Shot with exit set goes one tap further. main hands the list and Render to
// WriteShots.
struct Shot {
  std::string name;
  bool exit;
};

engine::Bitmap Render(const Shot& shot, const std::string& work) {
  return RenderInChild({shot.name, work, "en_US.UTF-8", "panel did not come up"}, [&] {
    GlobalUtil::Seed(1010);
    BootGame();
    RegisterLevelSetTypes();
    using testing::AdvanceUntil;
    if (!testing::PlayToDealtBoard(8, 1010)) return false;
    SetService::Instance().SetMusic(false);
    if (!AdvanceUntil([] { return testing::TapOn("UILevel", "SetBtn"); }, 10)) return false;
    if (!AdvanceUntil([] { return testing::PanelReady("UILevelSet"); }, 10)) return false;
    if (shot.exit) {
      if (!AdvanceUntil([] { return testing::TapOn("UILevelSet", "ExitBtn"); }, 10)) return false;
      if (!AdvanceUntil([] { return testing::PanelReady("UILevelExit"); }, 10)) return false;
    }
    // Runs only once the wanted panel reports ready, so the frame shows its state one second of
    // loop time later.
    engine::Loop::Get().Advance(1.0);
    return true;
  });
}

}  // namespace
}  // namespace brelm

int main(int argc, char** argv) {
  if (argc != 2) return brelm::PrintUsage(argv[0], "OUT_DIR");
  std::vector<brelm::Shot> shots{{"levelset", false}, {"levelexit", true}};
  return brelm::WriteShots(argv[1], "levelset", shots, brelm::Render);
}
