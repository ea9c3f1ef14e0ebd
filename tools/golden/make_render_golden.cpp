// Makes the renderer's reviewed pictures:
//   brelm_make_render_golden fixtures DIR        writes the card, sprite and disc PNGs
//   brelm_make_render_golden scene FIXTURES OUT  renders the reference scene at 540 x 960
// Look at what it wrote before committing it.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "engine/render/render.h"
#include "tools/golden/render_scene.h"

using namespace brelm;

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "fixtures" && argc == 3) return tools::WriteSceneFixtures(argv[2]) ? 0 : 1;
  if (mode == "scene" && argc == 4) {
    auto r = engine::CreateRenderer(engine::RendererKind::Software, 540, 960);
    if (!r) return 1;
    const tools::SceneTextures t = tools::LoadSceneTextures(*r, argv[2]);
    if (!t.complete()) return 1;
    tools::DrawReferenceScene(*r, t);
    return r->SavePNG(argv[3]) ? 0 : 1;
  }
  std::fprintf(stderr, "usage: %s fixtures DIR\n       %s scene FIXTURE_DIR OUT.png\n", argv[0],
               argv[0]);
  return 2;
}
