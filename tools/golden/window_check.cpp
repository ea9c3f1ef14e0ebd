// Opens the window back-end, draws the reference scene, keeps the window up for a while so a
// screenshot can be taken from outside, and saves what the renderer read back.
//   brelm_render_window_check FIXTURES OUT.png [SECONDS]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "engine/platform/settings.h"
#include "engine/render/render.h"
#include "tools/golden/render_scene.h"

using namespace brelm;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FIXTURE_DIR OUT.png [SECONDS]\n", argv[0]);
    return 2;
  }
  const double seconds = argc > 3 ? std::atof(argv[3]) : 3.0;
  engine::Settings::Get().LoadDefaults();
  auto r = engine::CreateRenderer(engine::RendererKind::Window, 540, 960);
  if (!r) {
    std::fprintf(stderr, "no display: use --headless\n");
    return 1;
  }
  const tools::SceneTextures t = tools::LoadSceneTextures(*r, argv[1]);
  if (!t.complete()) return 1;
  tools::DrawReferenceScene(*r, t);
  const bool saved = r->SavePNG(argv[2]);
  const uint64_t end = SDL_GetTicks64() + uint64_t(seconds * 1000);
  while (SDL_GetTicks64() < end) {
    SDL_Event e;
    bool dirty = false;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) dirty = true;
    if (r->RefreshOutputSize() || dirty) tools::DrawReferenceScene(*r, t);
    SDL_Delay(20);
  }
  return saved ? 0 : 1;
}
