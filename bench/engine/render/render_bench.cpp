// Frame cost of the software back-end at 540 x 960 (half the design resolution), the size the
// headless screenshots and golden images use. Goal: a busy frame under 8 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/render/render.h"

namespace brelm::engine {
namespace {

Bitmap Pattern(int w, int h, uint8_t seed) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = b.at(x, y);
      p[0] = uint8_t(x * 4 + seed);
      p[1] = uint8_t(y * 4 + seed * 3);
      p[2] = uint8_t(seed * 7);
      // Soft edges like a sprite or anti-aliased text: a mix of opaque, clear and partial.
      const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
      p[3] = uint8_t(std::min(255, edge * 40));
    }
  return b;
}

struct Scene {
  std::unique_ptr<Renderer> r;
  std::vector<TexturePtr> sprites, labels;
};

Scene MakeScene() {
  Scene s;
  s.r = CreateRenderer(RendererKind::Software, 540, 960);
  // Tile art is authored at design size (96 x 112), so at 540 x 960 it is drawn at half size.
  for (int i = 0; i < 8; ++i)
    s.sprites.push_back(s.r->CreateTexture(Pattern(96, 112, uint8_t(i * 30))));
  // Text-sized: a line of body text, rendered at the output's pixel size for crispness.
  for (int i = 0; i < 100; ++i)
    s.labels.push_back(s.r->CreateTexture(Pattern(180, 28, uint8_t(i))));
  return s;
}

void DrawBusyFrame(Scene& s, int frame) {
  Renderer& r = *s.r;
  r.BeginFrame(ColorF::Hex(0xBFE6FA));
  // 500 tiles in a board-like grid of 20 x 25, a tenth of them turning.
  for (int i = 0; i < 500; ++i) {
    const float x = 20 + float(i % 20) * 52, y = 40 + float(i / 20) * 74;
    const Quad q = Quad::FromRect({x, y, 96, 112});
    const TexturePtr& t = s.sprites[size_t(i) % s.sprites.size()];
    if (i % 10 == 0)
      r.DrawQuad(t, q.Rotated(float((frame + i) % 360), {x + 48, y + 56}));
    else
      r.DrawQuad(t, q, {}, {1, 1, 1, 1}, i % 3 == 0 ? 0.6f : 1.f);
  }
  for (int i = 0; i < 100; ++i)
    r.DrawImage(s.labels[size_t(i)], {40 + float(i % 3) * 340, 60 + float(i / 3) * 56, 360, 56});
  r.EndFrame();
}

void BM_SoftwareFrame500Quads100Labels(benchmark::State& state) {
  Scene s = MakeScene();
  int frame = 0;
  for (auto _ : state) DrawBusyFrame(s, frame++);
}
BENCHMARK(BM_SoftwareFrame500Quads100Labels)->Unit(benchmark::kMillisecond);

// Ten labels change their text each frame before drawing.
void BM_SoftwareFrameWithLabelUpdates(benchmark::State& state) {
  Scene s = MakeScene();
  std::vector<Bitmap> fresh;
  for (int i = 0; i < 10; ++i) fresh.push_back(Pattern(180, 28, uint8_t(200 + i)));
  int frame = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) s.labels[size_t((frame * 10 + i) % 100)]->Update(fresh[size_t(i)]);
    DrawBusyFrame(s, frame++);
  }
}
BENCHMARK(BM_SoftwareFrameWithLabelUpdates)->Unit(benchmark::kMillisecond);

// Nothing changed: the UI only asks whether the output changed and draws nothing.
void BM_SoftwareFrameNothingChanged(benchmark::State& state) {
  Scene s = MakeScene();
  DrawBusyFrame(s, 0);
  for (auto _ : state) benchmark::DoNotOptimize(s.r->RefreshOutputSize());
}
BENCHMARK(BM_SoftwareFrameNothingChanged);

// The floor of a redrawn frame: clear and present only.
void BM_SoftwareFrameClearOnly(benchmark::State& state) {
  Scene s = MakeScene();
  for (auto _ : state) {
    s.r->BeginFrame(ColorF::Hex(0xBFE6FA));
    s.r->EndFrame();
  }
}
BENCHMARK(BM_SoftwareFrameClearOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brelm::engine
