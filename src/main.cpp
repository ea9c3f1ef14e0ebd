// The game binary: the host opens the window or the headless surface and runs the frame loop;
// the game starts in the boot function, which loads the start scene.
#include "engine/host/host.h"
#include "src/app/StartTypes.h"

int main(int argc, char** argv) {
  return brelm::engine::Host::Main(argc, argv, [](brelm::engine::Host&) { brelm::BootGame(); });
}
