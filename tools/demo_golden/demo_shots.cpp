/*
 * Renders each listed shot by running the host headless for twelve frames, then loading the PNG
 * the host leaves in the work folder.
 */
#include "tools/demo_golden/demo_shots.h"

#include <filesystem>

#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/render/render.h"
#include "engine/ui/widgets.h"
#include "src/demo/DemoScreen.h"

namespace brelm {

using namespace engine;

const std::vector<DemoShot>& DemoShots() {
  static const std::vector<DemoShot> shots = {{"demo_top", 1.0f}, {"demo_rtl", 0.25f}};
  return shots;
}

Bitmap RenderDemoShot(const DemoShot& shot, const std::string& work_dir) {
  HostOptions o;
  o.headless = true;
  o.frames = 12;
  o.width = 540;
  o.height = 960;
  o.dataDir = work_dir + "/data";
  o.screenshot = work_dir + "/" + shot.name + ".png";
  // Without this, a PNG from an earlier run could be loaded as the new frame when this run writes
  // none.
  std::filesystem::remove(o.screenshot);
  float scroll = shot.scroll;
  int rc = Host::Run(o, [scroll](Host& host) {
    DemoScreen::Show(host);
    // The scroll waits 0.02 s after Show; when no list is found, the shot goes on unscrolled.
    Invoke(0.02, [scroll] {
      if (GameObject* list = FindObject("List"))
        if (auto* s = list->GetComponent<ScrollRect>()) s->SetVerticalNormalizedPosition(scroll);
    });
  });
  if (rc != 0) return {};
  return LoadImageFile(o.screenshot);
}

}  // namespace brelm
