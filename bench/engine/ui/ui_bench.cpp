// Headless frames of the UI layer at 540 x 960: a busy screen, and one where nothing changed.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "engine/loop/loop.h"
#include "engine/render/render.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_renderer.h"

using namespace brelm::engine;

namespace {

// Measures frames of the UI layer for a screen of 500 images and 100 texts. Build fills the global
// World with the objects and draws once, so first-time work is done before timing. The benchmarks
// then force a full draw, move one image before drawing, or draw with nothing changed. Each resets
// the World when it ends, and Build resets it again before adding objects.
struct Scene {
  std::unique_ptr<Renderer> renderer;
  // Holds on to the renderer it was built from, so it is declared second and destroyed first.
  std::unique_ptr<UiRenderer> ui;
  // Plain pointers to components that live in the World; they must not be used after its Reset.
  std::vector<Image*> images;
};

Scene Build() {
  SDL_Init(0);
  World::Get().Reset();
  Scene s;
  s.renderer = CreateRenderer(RendererKind::Software, 540, 960);
  s.ui = std::make_unique<UiRenderer>(*s.renderer);
  GameObject* root = GameObject::Create("UICanvas");
  UiScreen::MakeRootCanvas(root);
  auto sprite = std::make_shared<Sprite>();
  Bitmap bmp(96, 96);  // art is drawn at one pixel per design unit
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      uint8_t* p = bmp.at(x, y);
      p[0] = uint8_t(x * 2);
      p[1] = uint8_t(y * 2);
      p[2] = 180;
      // An opaque disc on a clear background, centred on (48, 48). The edge is strict: (48, 3) is
      // opaque, while (48, 2) is exactly 46 away and stays clear.
      p[3] = (x - 48) * (x - 48) + (y - 48) * (y - 48) < 46 * 46 ? 255 : 0;
    }
  sprite->rect = {0, 0, 96, 96};
  sprite->textureWidth = sprite->textureHeight = 96;
  sprite->pixels = std::make_shared<const Bitmap>(bmp);
  for (int i = 0; i < 500; ++i) {
    GameObject* o = GameObject::Create("S", root);
    auto* rt = o->transform();
    rt->anchorMin = rt->anchorMax = {0, 0};
    // Scatters the images without a random generator, so every run draws the same screen. Image 30
    // lands at x = 40 + 110 = 150 and y = 60 + 1590 = 1650.
    rt->anchoredPosition = {float(40 + (i * 37) % 1000), float(60 + (i * 53) % 1800)};
    rt->sizeDelta = {96, 96};
    if (i % 10 == 0) rt->localRotationZ = 20;
    auto* img = o->AddComponent<Image>();
    img->sprite = sprite;
    img->color.a = i % 3 == 0 ? 0.6f : 1.0f;
    s.images.push_back(img);
  }
  for (int i = 0; i < 100; ++i) {
    GameObject* o = GameObject::Create("T", root);
    auto* rt = o->transform();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = {float(200 + (i * 71) % 700), float(80 + (i * 97) % 1750)};
    rt->sizeDelta = {360, 60};
    auto* t = o->AddComponent<Text>();
    t->fontSize = 40;
    t->SetText("Level " + std::to_string(i + 1) + " 关卡");
  }
  s.ui->Draw(true);  // shapes and uploads every text once
  return s;
}

void BM_BusyFrame(benchmark::State& state) {
  Scene s = Build();
  for (auto _ : state) s.ui->Draw(true);
  World::Get().Reset();
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);

void BM_MovingFrame(benchmark::State& state) {
  Scene s = Build();
  float dx = 1;
  for (auto _ : state) {
    // The step alternates between +1 and -1, so every frame differs from the last but the image
    // never drifts away.
    s.images[0]->transform()->anchoredPosition.x += dx;
    dx = -dx;
    s.ui->Draw();
  }
  World::Get().Reset();
}
BENCHMARK(BM_MovingFrame)->Unit(benchmark::kMillisecond);

void BM_UnchangedFrame(benchmark::State& state) {
  Scene s = Build();
  for (auto _ : state) benchmark::DoNotOptimize(s.ui->Draw());
  World::Get().Reset();
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
