// Renders one event card over the booted game into a PNG, for review:
//   brelm_event_shots OUT.png PANEL [WIDTHxHEIGHT]
// The card opens with its schedule unknown (no data service), as the first frame a player sees.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "src/app/GlobalUtil.h"
#include "src/app/StartTypes.h"
#include "src/shop/HomeGiftController.h"
#include "src/app/UIMananger.h"

using namespace brelm;
using namespace brelm::engine;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT.png PANEL [WIDTHxHEIGHT]\n", argv[0]);
    return 2;
  }
  HostOptions o;
  o.headless = true;
  o.frames = 0;
  o.width = 540;
  o.height = 960;
  if (argc > 3) std::sscanf(argv[3], "%dx%d", &o.width, &o.height);
  std::string data = "/tmp/brelm-event-shots-data";
  std::system(("rm -rf " + data).c_str());
  o.dataDir = data;
  o.screenshot = argv[1];
  std::string panel = argv[2];
  bool shown = false;
  int rc = Host::Run(o, [&](Host&) {
    GlobalUtil::Seed(5);
    BootGame();
    // This screen is not about the home offers: none pops up over it.
    HomeGiftController::Instance().HoldArrivalOffers(true);
    for (int i = 0; i < 60 * 15 && UIMananger::Instance().GetPeekUIPanel() != "UIMainControl"; ++i)
      Loop::Get().Advance(1.0 / 60);
    UIMananger::Instance().ShowByName(panel, [&](UIPanel*) { shown = true; });
    for (int i = 0; i < 60 * 3 && !shown; ++i) Loop::Get().Advance(1.0 / 60);
    Loop::Get().Advance(1.0);
  });
  if (!shown) std::fprintf(stderr, "%s did not come up\n", panel.c_str());
  return rc == 0 && shown ? 0 : 1;
}
