// Renders one finish panel over the booted home screen into a PNG, for review:
//   brelm_finish_shots OUT.png PANEL [SECONDS]
// SECONDS of play after the panel has come up (the star is mid-pop at about 0.9).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "src/Script/UIScript/level/RegisterFinishTypes.h"
#include "src/app/GlobalUtil.h"
#include "src/app/StartTypes.h"
#include "src/app/UIMananger.h"

using namespace brelm;
using namespace brelm::engine;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT.png PANEL [SECONDS]\n", argv[0]);
    return 2;
  }
  HostOptions o;
  o.headless = true;
  o.frames = 0;
  o.width = 540;
  o.height = 960;
  const std::string data = "/tmp/brelm-finish-shots-data";
  std::system(("rm -rf " + data).c_str());
  o.dataDir = data;
  o.screenshot = argv[1];
  const std::string panel = argv[2];
  const double seconds = argc > 3 ? std::atof(argv[3]) : 1.0;
  bool shown = false;
  int rc = Host::Run(o, [&](Host&) {
    GlobalUtil::Seed(5);
    BootGame();
    RegisterFinishTypes();
    for (int i = 0; i < 60 * 15 && UIMananger::Instance().GetPeekUIPanel() != "UIMainControl"; ++i)
      Loop::Get().Advance(1.0 / 60);
    Loop::Get().Advance(1.0);
    UIMananger::Instance().ShowByName(panel, [&](UIPanel*) { shown = true; });
    for (int i = 0; i < 60 * 3 && !shown; ++i) Loop::Get().Advance(1.0 / 60);
    for (double t = 0; t < seconds; t += 1.0 / 60) Loop::Get().Advance(1.0 / 60);
  });
  if (!shown) std::fprintf(stderr, "%s did not come up\n", panel.c_str());
  return rc == 0 && shown ? 0 : 1;
}
