#include "tools/golden/render_scene.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace brelm::tools {

using engine::Bitmap;
using engine::BlendMode;
using engine::ColorF;
using engine::Fill;
using engine::FillMethod;
using engine::FillOrigin;
using engine::Mesh;
using engine::PointF;
using engine::Quad;
using engine::RectF;
using engine::Renderer;

namespace {

constexpr ColorF kCream = ColorF::Hex(0xFFF6E5);
constexpr ColorF kCardEdge = ColorF::Hex(0xE9D2AE);
constexpr ColorF kSky = ColorF::Hex(0x4FA3E0);
constexpr ColorF kSunflower = ColorF::Hex(0xFFC83D);
constexpr ColorF kLeaf = ColorF::Hex(0x5CB85C);
constexpr ColorF kCoral = ColorF::Hex(0xFF6B5B);
constexpr ColorF kPlum = ColorF::Hex(0x7E57C2);
constexpr ColorF kBrown = ColorF::Hex(0x6B4423);

// Signed distance to a rounded rectangle centred at (cx, cy); negative inside.
float RoundedBox(float x, float y, float cx, float cy, float hw, float hh, float radius) {
  const float qx = std::fabs(x - cx) - (hw - radius);
  const float qy = std::fabs(y - cy) - (hh - radius);
  const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

// Coverage of a distance field sampled at pixel centres, one pixel of smoothing.
float Cover(float distance) {
  return std::clamp(0.5f - distance, 0.f, 1.f);
}

// Paints `c` with coverage `a` over the pixel (straight alpha "over").
void Over(uint8_t* p, ColorF c, float a) {
  if (a <= 0) return;
  const float da = p[3] / 255.f;
  const float out_a = a + da * (1 - a);
  const float src[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i) {
    const float d = p[i] / 255.f;
    const float v = (src[i] * a + d * da * (1 - a)) / out_a;
    p[i] = uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255));
  }
  p[3] = uint8_t(std::lround(out_a * 255));
}

void Paint(Bitmap& b, ColorF c, const std::function<float(float, float)>& distance) {
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) Over(b.at(x, y), c, Cover(distance(x + 0.5f, y + 0.5f)));
}

// Inside test for a polygon, 4x4 samples a pixel.
void PaintPolygon(Bitmap& b, ColorF c, const std::vector<PointF>& poly) {
  auto inside = [&](float x, float y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
      if ((poly[i].y > y) != (poly[j].y > y) &&
          x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
        in = !in;
    }
    return in;
  };
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
      Over(b.at(x, y), c, hits / 16.f);
    }
}

// A top-to-bottom gradient over the whole canvas, as a mesh with per-vertex colours.
void DrawBackdrop(Renderer& r, ColorF top, ColorF bottom) {
  const PointF size = r.DesignSize();
  Mesh m;
  m.vertices = {{{0, 0}, top, {}},
                {{size.x, 0}, top, {}},
                {{size.x, size.y}, bottom, {}},
                {{0, size.y}, bottom, {}}};
  m.indices = {0, 1, 2, 0, 2, 3};
  r.DrawMesh(nullptr, m);
}

}  // namespace

Bitmap MakeCardBitmap() {
  Bitmap b(48, 48);
  // A soft drop shadow, the warm edge, then the cream face.
  Paint(b, ColorF{0.42f, 0.27f, 0.14f, 0.25f},
        [](float x, float y) { return RoundedBox(x, y, 24, 26, 23, 22, 16); });
  Paint(b, kCardEdge, [](float x, float y) { return RoundedBox(x, y, 24, 24, 22, 22, 16); });
  Paint(b, kCream, [](float x, float y) { return RoundedBox(x, y, 24, 23, 20, 19.5f, 14); });
  return b;
}

Bitmap MakeSpriteBitmap() {
  Bitmap b(64, 64);
  Paint(b, kSky, [](float x, float y) { return RoundedBox(x, y, 32, 32, 30, 30, 12); });
  // An arrow pointing up and a dot in the top-left corner: any turn or cut is visible.
  PaintPolygon(b, ColorF{1, 1, 1, 1},
               {{32, 10}, {52, 32}, {40, 32}, {40, 54}, {24, 54}, {24, 32}, {12, 32}});
  Paint(b, kSunflower, [](float x, float y) { return std::hypot(x - 14, y - 14) - 6; });
  return b;
}

Bitmap MakeDiscBitmap() {
  Bitmap b(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32);
      uint8_t* p = b.at(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = uint8_t(std::lround(Cover(d - 30) * 255));
    }
  return b;
}

bool WriteSceneFixtures(const std::filesystem::path& dir) {
  return engine::SaveImagePNG(MakeCardBitmap(), dir / "card.png") &&
         engine::SaveImagePNG(MakeSpriteBitmap(), dir / "sprite.png") &&
         engine::SaveImagePNG(MakeDiscBitmap(), dir / "disc.png");
}

SceneTextures LoadSceneTextures(Renderer& r, const std::filesystem::path& dir) {
  return {r.LoadTextureFile(dir / "card.png"), r.LoadTextureFile(dir / "sprite.png"),
          r.LoadTextureFile(dir / "disc.png")};
}

void DrawReferenceScene(Renderer& r, const SceneTextures& t) {
  r.BeginFrame(kSky);
  DrawBackdrop(r, ColorF::Hex(0xBFE6FA), ColorF::Hex(0x9ED48A));

  // The cream card, nine-sliced: its 20-pixel corners become 40 units.
  r.DrawNineSlice(t.card, Quad::FromRect({80, 120, 920, 760}), kCardBorders, {}, {}, 1, 2);

  // A sprite turned 30 degrees and tinted sunflower.
  const RectF turned{170, 230, 260, 260};
  r.DrawQuad(t.sprite,
             Quad::FromRect(turned).Rotated(30, {turned.x + turned.w / 2, turned.y + turned.h / 2}),
             {}, kSunflower);

  // A half-transparent sprite over an opaque one.
  r.DrawImage(t.sprite, {560, 220, 240, 240});
  r.DrawImage(t.sprite, {660, 340, 240, 240}, {1, 1, 1, 1}, 0.5f);

  // A progress bar: the card's frame with a leaf-green horizontal fill of 70%.
  r.DrawNineSlice(t.card, Quad::FromRect({160, 700, 760, 100}), kCardBorders, {}, kCardEdge, 1,
                  1.2f);
  r.DrawFilled(t.card, Quad::FromRect({176, 714, 728, 66}),
               Fill{FillMethod::Horizontal, FillOrigin::Left, 0.7f, true}, {20, 20, 8, 8}, kLeaf);

  // A radial fill at 0.6 from the top, clockwise: a pie timer.
  r.DrawImage(t.disc, {120, 980, 360, 360}, ColorF::Hex(0xFFFFFF, 0.6f));
  r.DrawFilled(t.disc, Quad::FromRect({120, 980, 360, 360}),
               Fill{FillMethod::Radial360, FillOrigin::Top, 0.6f, true}, {}, kCoral);

  // A clip window cutting a sprite: nested clips, the inner one narrower.
  r.FillRect({580, 980, 380, 260}, ColorF::Hex(0xFFFFFF, 0.35f));
  r.PushClip({580, 980, 380, 260});
  r.PushClip({560, 900, 330, 400});  // intersects to x 580..890, y 980..1240
  r.DrawQuad(t.sprite, Quad::FromRect({640, 900, 320, 320}).Rotated(-15, {800, 1060}));
  r.PopClip();
  r.PopClip();

  // Additive light over a dark panel: a glow disc and a coral band brighten what is under them
  // (the band runs past the panel onto the backdrop, where it saturates).
  r.FillRect({60, 1400, 960, 420}, ColorF::Hex(0x3B2A5C));
  r.FillRect({60, 1760, 960, 60}, kBrown);
  r.DrawImage(t.disc, {600, 1430, 320, 320}, ColorF::Hex(0xFFC83D, 0.8f), 1, BlendMode::Additive);
  r.FillQuad(Quad::FromRect({0, 1520, 1080, 110}).Rotated(-8, {540, 1575}),
             ColorF::Hex(0xFF6B5B, 0.5f), BlendMode::Additive);
  r.FillRect({120, 1450, 200, 200}, kPlum);
  r.DrawQuad(t.sprite, Quad::FromRect({140, 1470, 160, 160}), {}, {1, 1, 1, 1}, 1,
             BlendMode::Additive);
  r.EndFrame();
}

}  // namespace brelm::tools
