/*
 * Tests the renderer from the canvas mapping up to whole frames, on small outputs whose pixels can
 * be worked out by hand. A drawing test creates a renderer, makes its textures, draws between
 * BeginFrame and EndFrame, and then checks what ReadPixels returns; the mesh tests skip the
 * renderer and look at the vertices that the Append functions produce. Coordinates are design
 * units on a canvas 1080 wide, so a 108 x 192 output has 0.1 pixel per unit. ScopedLogCapture
 * counts the log lines written while it lives, which is why it is opened just before the call
 * under test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/log.h"
#include "engine/render/render.h"

namespace brelm::engine {
namespace {

const std::filesystem::path kFixtures =
    std::filesystem::path(BRELM_SOURCE_ROOT) / "tests/engine/render/fixtures";

// Alpha is straight, not multiplied into the colour: callers pass 255, 255, 255, 128 for
// half-clear white.
Bitmap Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  Bitmap bm(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = bm.at(x, y);
      p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    }
  return bm;
}

// A pixel without its alpha, so a test that cares about alpha has to read the bitmap itself. The
// stream operator below lets a failed check print the colour.
struct Rgb {
  int r, g, b;
  friend bool operator==(Rgb, Rgb) = default;
};
std::ostream& operator<<(std::ostream& os, Rgb c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}
Rgb At(const Bitmap& bm, int x, int y) {
  const uint8_t* p = bm.at(x, y);
  return {p[0], p[1], p[2]};
}
// The tolerance holds for each channel by itself, not for their sum; it takes up the rounding of
// blends.
bool Near(Rgb a, Rgb b, int tol = 1) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
// Counts exact matches only, so a result equal to width times height proves that the whole picture
// has that one colour.
size_t CountColor(const Bitmap& bm, Rgb c) {
  size_t n = 0;
  for (int y = 0; y < bm.height; ++y)
    for (int x = 0; x < bm.width; ++x) n += At(bm, x, y) == c;
  return n;
}

// A file that cannot be opened gives an empty vector and no error; the caller has to check the
// size.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr ColorF kBlack{0, 0, 0, 1};
constexpr ColorF kWhite{1, 1, 1, 1};
constexpr ColorF kRed{1, 0, 0, 1};

// ---- the design canvas

TEST(CanvasMapping, WidthIs1080AndWideOutputsArePillarboxed) {
  // The scale is the smaller of w / 1080 and h / 1920. For 1920 x 1080 that is 1080 / 1920 =
  // 0.5625, the canvas is 607.5 pixels wide, and each bar gets (1920 - 607.5) / 2 = 656.25. When
  // the width decides, as in 720 x 1560, the scale is 2/3 and the design height grows to 1560 /
  // (2/3) = 2340.
  struct Case {
    int w, h;
    float design_h, scale, offset_x;
  } cases[] = {
      {540, 960, 1920, 0.5f, 0},             // exactly 9:16
      {1080, 2400, 2400, 1, 0},              // taller: the canvas grows
      {720, 1560, 2340, 2.f / 3, 0},         // taller, fractional scale
      {1440, 1920, 1920, 1, 180},            // 3:4 tablet: bars of 180 px
      {1920, 1080, 1920, 0.5625f, 656.25f},  // landscape desktop
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const CanvasMapping m = CanvasMapping::For(c.w, c.h);
    EXPECT_FLOAT_EQ(m.design_w, 1080);
    EXPECT_NEAR(m.design_h, c.design_h, 0.01);
    EXPECT_FLOAT_EQ(m.scale, c.scale);
    EXPECT_FLOAT_EQ(m.offset_x, c.offset_x);
    // The canvas' corners land on the design area's corners, and back.
    const PointF br = m.ToPixel({1080, m.design_h});
    // The right bar is as wide as the left one, so the canvas ends one offset before the output
    // does.
    EXPECT_NEAR(br.x, c.w - c.offset_x, 0.01);
    EXPECT_NEAR(br.y, c.h, 0.01);
    const PointF back = m.ToDesign(br);
    EXPECT_NEAR(back.x, 1080, 0.01);
    EXPECT_NEAR(back.y, m.design_h, 0.01);
  }
}

TEST(CanvasMapping, WindowPixelsToDesignWithBars) {
  // The way back is (pixel - offset) / scale on x and pixel / scale on y. Pixel (1900, 10) on 1920
  // x 1080 gives (1900 - 656.25) / 0.5625 = 2211.11 and 10 / 0.5625 = 17.78. Points in a bar are
  // not clamped to the canvas, so a caller can tell that they lie outside.
  struct Case {
    int w, h;
    PointF pixel, design;
  } cases[] = {
      {1440, 1920, {180, 0}, {0, 0}},
      {1440, 1920, {720, 960}, {540, 960}},
      {1440, 1920, {1260, 1920}, {1080, 1920}},
      {1440, 1920, {90, 100}, {-90, 100}},  // in the left bar: outside the canvas
      {1920, 1080, {656.25f, 0}, {0, 0}},
      {1920, 1080, {960, 540}, {540, 960}},
      {1920, 1080, {1263.75f, 1080}, {1080, 1920}},
      {1920, 1080, {1900, 10}, {2211.11f, 17.78f}},  // in the right bar
  };
  for (const Case& c : cases) {
    // The null renderer is enough here, since only the mapping is asked and nothing is drawn.
    auto r = CreateRenderer(RendererKind::Null, c.w, c.h);
    ASSERT_TRUE(r);
    const PointF d = r->PixelToDesign(c.pixel);
    EXPECT_NEAR(d.x, c.design.x, 0.01) << c.w << "x" << c.h << " at " << c.pixel.x;
    EXPECT_NEAR(d.y, c.design.y, 0.01) << c.w << "x" << c.h << " at " << c.pixel.y;
    // No high-DPI factor off a window: window coordinates are output pixels.
    EXPECT_EQ(r->WindowToDesign(c.pixel), d);
  }
}

TEST(SoftwareRenderer, BarsStayLetterboxColourAndTheCanvasClipsDraws) {
  for (auto [w, h] : {std::pair{1440, 1920}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    auto r = CreateRenderer(RendererKind::Software, w, h);
    ASSERT_TRUE(r);
    r->SetLetterboxColor(ColorF::Hex(0x102030));
    r->BeginFrame(kWhite);
    // Wider than the canvas on both sides: the bars must not be painted.
    r->FillRect({-500, 100, 2080, 200}, kRed);
    r->EndFrame();
    const Bitmap shot = r->ReadPixels();
    const CanvasMapping& m = r->Mapping();
    // For 1920 x 1080 the offset 656.25 rounds to 656, so columns 655 and 1264 must be bar and
    // columns 656 and 1263 canvas. The red band covers design y 100 to 300; y 200 falls inside it
    // and y 1000 on the plain white below.
    const int left = int(std::lround(m.offset_x));
    const int y_in = int(m.ToPixel({0, 200}).y);
    const int y_out = int(m.ToPixel({0, 1000}).y);
    EXPECT_EQ(At(shot, left - 1, y_in), (Rgb{0x10, 0x20, 0x30}));
    EXPECT_EQ(At(shot, w - left, y_in), (Rgb{0x10, 0x20, 0x30}));
    EXPECT_EQ(At(shot, left, y_in), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(shot, w - left - 1, y_in), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(shot, left + 5, y_out), (Rgb{255, 255, 255}));
  }
}

// ---- textures

TEST(Textures, CorruptImagesLogOneLineAndGiveNull) {
  // The broken files are cut from a real PNG, so that they pass the signature check and fail later
  // in the decoder. The size check makes sure that the cut at 40 bytes stays inside the file; the
  // signature and header chunk take 33 of them.
  const std::vector<uint8_t> png = ReadBytes(kFixtures / "sprite.png");
  ASSERT_GT(png.size(), 100u);
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty.png", {}},
      {"garbage.png", std::vector<uint8_t>(300, 0x5A)},
      {"truncated.png", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)},
      {"header-only.png", std::vector<uint8_t>(png.begin(), png.begin() + 40)},
  };
  for (RendererKind kind : {RendererKind::Software, RendererKind::Null}) {
    auto r = CreateRenderer(kind, 108, 192);
    ASSERT_TRUE(r);
    for (const Case& c : cases) {
      // A new capture for each case keeps the counts apart. The check on Lines() also catches an
      // extra line at another level or without the file's name.
      ScopedLogCapture log;
      EXPECT_EQ(r->LoadTexture(c.bytes, c.name), nullptr) << c.name;
      EXPECT_EQ(log.Count(c.name, LogLevel::Error), 1u) << c.name;
      EXPECT_EQ(log.Lines().size(), 1u) << c.name;
    }
    ScopedLogCapture log;
    EXPECT_EQ(r->LoadTextureFile(kFixtures / "no-such.png"), nullptr);
    EXPECT_EQ(log.Count("no-such.png", LogLevel::Error), 1u);
  }
}

// Every PNG colour type decodes to the same straight RGBA, whichever way the decoder converts
// it: palettes and colour keys included (a colour key turns into clear pixels).
TEST(Textures, EveryPngColourTypeDecodesToStraightRgba) {
  using Px = std::array<int, 4>;
  const Px red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, dark{10, 20, 30, 255},
      brown{200, 100, 50, 255}, white{255, 255, 255, 255};
  // The images are 3 x 2. Clear and half-clear pixels must keep their full colour: the keyed green
  // comes back as 0, 255, 0, 0 and not as clear black, which would show up as dark edges once
  // texels are averaged.
  struct Case {
    const char* file;
    std::array<Px, 6> pixels;  // rows top to bottom
  } cases[] = {
      {"rgb.png", {red, green, blue, dark, brown, white}},
      {"rgb16.png", {red, green, blue, dark, brown, white}},
      {"rgb_key.png", {red, Px{0, 255, 0, 0}, blue, dark, brown, white}},
      {"rgba.png", {red, Px{0, 255, 0, 128}, Px{0, 0, 255, 0}, Px{10, 20, 30, 64}, Px{200, 100, 50, 200}, white}},
      {"grey.png",
       {Px{0, 0, 0, 255}, Px{50, 50, 50, 255}, Px{100, 100, 100, 255}, Px{150, 150, 150, 255},
        Px{200, 200, 200, 255}, white}},
      {"grey_alpha.png",
       {Px{0, 0, 0, 255}, Px{50, 50, 50, 128}, Px{100, 100, 100, 0}, Px{150, 150, 150, 64},
        Px{200, 200, 200, 200}, white}},
      {"palette.png", {red, green, blue, dark, red, green}},
      {"palette_alpha.png", {red, Px{0, 255, 0, 128}, Px{0, 0, 255, 0}, dark, red, Px{0, 255, 0, 128}}},
  };
  for (const Case& c : cases) {
    const Bitmap bm = LoadImageFile(kFixtures / "kinds" / c.file);
    ASSERT_EQ(bm.width, 3) << c.file;
    ASSERT_EQ(bm.height, 2) << c.file;
    for (int i = 0; i < 6; ++i) {
      // Index 4 is column 1 of row 1, the middle pixel of the bottom row.
      const uint8_t* p = bm.at(i % 3, i / 3);
      // The extra brackets are needed because the commas inside the braces would otherwise split
      // the macro's arguments.
      EXPECT_EQ((Px{p[0], p[1], p[2], p[3]}), c.pixels[size_t(i)]) << c.file << " pixel " << i;
    }
  }
}

// A texture holds its picture exactly, however the back-end fills it: drawn texel for pixel
// without blending onto black, every colour comes back.
TEST(Textures, UploadKeepsEveryTexel) {
  // The output has the size of the bitmap, so one texel falls on one pixel. At 32 x 64 the canvas
  // is 64 / 32 * 1080 = 2160 units high, taller than 1920, and so the height is asked from
  // DesignSize() below.
  auto r = CreateRenderer(RendererKind::Software, 32, 64);
  ASSERT_TRUE(r);
  Bitmap bm(32, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 32; ++x) {
      uint8_t* p = bm.at(x, y);
      // Red grows with x up to 248 and green with y up to 252, so every texel differs from the
      // others and a swapped row or shifted column shows.
      p[0] = uint8_t(x * 8), p[1] = uint8_t(y * 4), p[2] = uint8_t((x * 7 + y * 13) & 255), p[3] = 255;
    }
  TexturePtr t = r->CreateTexture(bm);
  ASSERT_TRUE(t);
  // The first pass draws what CreateTexture uploaded, the second what Update put in its place.
  for (int pass = 0; pass < 2; ++pass) {
    const float h = r->DesignSize().y;
    r->BeginFrame(kBlack);
    r->DrawImage(t, {0, 0, 1080, h});
    r->EndFrame();
    const Bitmap out = r->ReadPixels();
    ASSERT_EQ(out.width, 32);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 32; ++x)
        ASSERT_EQ(At(out, x, y), At(bm, x, y)) << "pass " << pass << " at " << x << "," << y;
    // Refilled in place at the same size (a label's new text).
    for (uint8_t& v : bm.pixels) v = uint8_t(255 - v);
    // The inversion above has turned alpha from 255 to 0 as well. It is put back, or the second
    // pass would draw a clear picture.
    for (size_t i = 3; i < bm.pixels.size(); i += 4) bm.pixels[i] = 255;
    ASSERT_TRUE(t->Update(bm));
  }
}

// A null texture means a missing image here, so all three draws must leave the frame black.
// DrawMesh differs: with a null texture it paints the plain vertex colours, as the mesh tests
// further down rely on.
TEST(Textures, NullTexturesDrawNothing) {
  auto r = CreateRenderer(RendererKind::Software, 108, 192);
  ASSERT_TRUE(r);
  r->BeginFrame(kBlack);
  const TexturePtr none;
  const Quad all = Quad::FromRect({0, 0, 1080, 1920});
  r->DrawQuad(none, all);
  r->DrawNineSlice(none, all, {4, 4, 4, 4});
  r->DrawFilled(none, all, Fill{FillMethod::Radial360, FillOrigin::Top, 0.5f, true});
  r->EndFrame();
  EXPECT_EQ(CountColor(r->ReadPixels(), {0, 0, 0}), 108u * 192u);
}

TEST(Textures, LoadDecodesTheFixtureAndUpdateReplacesPixelsAndSize) {
  auto r = CreateRenderer(RendererKind::Software, 108, 192);
  ASSERT_TRUE(r);
  TexturePtr sprite = r->LoadTextureFile(kFixtures / "sprite.png");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->width(), 64);
  EXPECT_EQ(sprite->height(), 64);

  TexturePtr label = r->CreateTexture(Solid(4, 4, 255, 0, 0));
  ASSERT_TRUE(label);
  // The new bitmap has another size, 10 x 2 instead of 4 x 4, so width() and height() have to
  // follow it through the same TexturePtr.
  ASSERT_TRUE(label->Update(Solid(10, 2, 0, 0, 255)));
  EXPECT_EQ(label->width(), 10);
  EXPECT_EQ(label->height(), 2);
  // An empty bitmap is refused and the texture keeps its last size and pixels.
  EXPECT_FALSE(label->Update(Bitmap{}));
  EXPECT_EQ(label->width(), 10);

  r->BeginFrame(kBlack);
  r->DrawImage(label, {0, 0, 1080, 1920});
  r->EndFrame();
  EXPECT_EQ(CountColor(r->ReadPixels(), {0, 0, 255}), 108u * 192u);

  // Same size: updated in place, drawn with the new pixels.
  ASSERT_TRUE(label->Update(Solid(10, 2, 0, 255, 0)));
  r->BeginFrame(kBlack);
  r->DrawImage(label, {0, 0, 1080, 1920});
  r->EndFrame();
  EXPECT_EQ(CountColor(r->ReadPixels(), {0, 255, 0}), 108u * 192u);
}

// A TexturePtr may live longer than the renderer that made it. Update then fails instead of
// uploading, and letting go of the last reference has to work with the renderer already gone.
TEST(Textures, OutliveTheirRenderer) {
  TexturePtr kept;
  {
    auto r = CreateRenderer(RendererKind::Software, 108, 192);
    ASSERT_TRUE(r);
    kept = r->CreateTexture(Solid(2, 2, 9, 9, 9));
    ASSERT_TRUE(kept);
  }
  EXPECT_FALSE(kept->Update(Solid(2, 2, 1, 1, 1)));
  kept.reset();  // must not touch the destroyed SDL renderer
}

// ---- colour and blending

TEST(SoftwareRenderer, TintAlphaAndBlendModes) {
  // Normal blending is source times alpha plus background times (1 - alpha), where alpha is the
  // product of texture, tint and call: 128 / 255 * 0.5 gives about 0.25, so white over black
  // becomes 64. Additive blending keeps the background whole: 51 + 204 * 0.5 = 153, while 51 + 255
  // stops at 255.
  struct Case {
    const char* name;
    Rgb background;
    Bitmap texture;
    ColorF tint;
    float alpha;
    BlendMode blend;
    Rgb expected;
  } cases[] = {
      {"tint multiplies",
       {0, 0, 0},
       Solid(2, 2, 255, 255, 255),
       {1, 0.5f, 0, 1},
       1,
       BlendMode::Normal,
       {255, 128, 0}},
      {"tint of a coloured texture",
       {0, 0, 0},
       Solid(2, 2, 200, 100, 50),
       {0.5f, 1, 1, 1},
       1,
       BlendMode::Normal,
       {100, 100, 50}},
      {"half alpha over black",
       {0, 0, 0},
       Solid(2, 2, 255, 255, 255),
       kWhite,
       0.5f,
       BlendMode::Normal,
       {128, 128, 128}},
      {"texture alpha times alpha",
       {0, 0, 0},
       Solid(2, 2, 255, 255, 255, 128),
       kWhite,
       0.5f,
       BlendMode::Normal,
       {64, 64, 64}},
      {"additive adds",
       {51, 51, 51},
       Solid(2, 2, 128, 0, 255),
       kWhite,
       1,
       BlendMode::Additive,
       {179, 51, 255}},
      {"additive scaled by alpha",
       {51, 51, 51},
       Solid(2, 2, 204, 204, 0),
       kWhite,
       0.5f,
       BlendMode::Additive,
       {153, 153, 51}},
  };
  auto r = CreateRenderer(RendererKind::Software, 54, 96);
  ASSERT_TRUE(r);
  // Axis-aligned quads take SDL's copy path, turned ones its triangle path: both must agree.
  const Quad straight = Quad::FromRect({0, 0, 1080, 1920});
  // Twice the canvas in each direction and turned about the canvas' centre, so even at an angle of
  // 1 degree it still covers the whole output.
  const Quad turned = Quad::FromRect({-540, -960, 2160, 3840}).Rotated(1, {540, 960});
  for (const Case& c : cases) {
    TexturePtr t = r->CreateTexture(c.texture);
    for (const Quad* q : {&straight, &turned}) {
      r->BeginFrame({c.background.r / 255.f, c.background.g / 255.f, c.background.b / 255.f, 1});
      r->DrawQuad(t, *q, {}, c.tint, c.alpha, c.blend);
      r->EndFrame();
      // The centre pixel of 54 x 96, far from any edge of either quad, so only the blending
      // decides its colour.
      const Rgb got = At(r->ReadPixels(), 27, 48);
      EXPECT_TRUE(Near(got, c.expected, 2)) << c.name << (q == &turned ? " (turned)" : "")
                                            << ": got " << got << " want " << c.expected;
    }
  }
}

// Half-scale draws (every headless frame) average the texels they cover, weighted by alpha, so
// clear texels do not darken an edge and thin details do not vanish.
TEST(SoftwareRenderer, HalfScaleDrawsAverageTheirTexels) {
  // The 400-unit square is 20 pixels wide here and its texture has 40 texels, so each pixel covers
  // a block of 2 x 2.
  auto r = CreateRenderer(RendererKind::Software, 54, 96);  // 0.05 px per unit
  ASSERT_TRUE(r);
  // The block's mean alpha is 1/4 and its weighted colour is pure red, which over white gives 255,
  // 191, 191. Without the weights the clear black texels would pull the colour down to 64 and the
  // red of the result to about 207.
  Bitmap one_red(40, 40);  // in each 2x2 block one opaque red texel, three clear black ones
  for (int y = 0; y < 40; y += 2)
    for (int x = 0; x < 40; x += 2) {
      one_red.at(x, y)[0] = 255;
      one_red.at(x, y)[3] = 255;
    }
  // Every other column is white on opaque black, so a true average is 127.5 and rounds to 128.
  // Picking single texels would give 0 or 255 instead.
  Bitmap stripes = Solid(40, 40, 0, 0, 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; x += 2)
      stripes.at(x, y)[0] = stripes.at(x, y)[1] = stripes.at(x, y)[2] = 255;
  struct Case {
    const char* name;
    Bitmap texture;
    RectF dst;
    Rgb expected;
  } cases[] = {
      {"alpha-weighted edge", one_red, {400, 400, 400, 400}, {255, 191, 191}},
      {"one-texel stripes", stripes, {400, 400, 400, 400}, {128, 128, 128}},
  };
  for (const Case& c : cases) {
    TexturePtr t = r->CreateTexture(c.texture);
    for (float angle : {0.f, 0.3f}) {  // the copy path and the triangle path
      r->BeginFrame(kWhite);
      r->DrawQuad(
          t, Quad::FromRect(c.dst).Rotated(angle, {c.dst.x + c.dst.w / 2, c.dst.y + c.dst.h / 2}));
      r->EndFrame();
      // The square starts at pixel 20, so (21, 21) lies just inside its corner even when it is
      // slightly turned.
      const Rgb got = At(r->ReadPixels(), 21, 21);
      EXPECT_TRUE(Near(got, c.expected, 2)) << c.name << " at " << angle << " deg: " << got;
    }
  }
}

TEST(SoftwareRenderer, FilledQuadsAndMeshColours) {
  auto r = CreateRenderer(RendererKind::Software, 108, 192);
  ASSERT_TRUE(r);
  r->BeginFrame(kBlack);
  // The draws overlap on purpose. Half-clear red over green gives 128, 127, 0 in the top left
  // quarter. In the top right the two additive fills sum to 0.4, 0.6, 0.2, which is 102, 153, 51.
  r->FillRect({0, 0, 540, 1920}, {0, 1, 0, 1});
  r->FillRect({0, 0, 540, 960}, {1, 0, 0, 0.5f});
  r->FillRect({540, 0, 540, 960}, {0.2f, 0.2f, 0.2f, 1}, BlendMode::Additive);
  r->FillRect({540, 0, 540, 960}, {0.2f, 0.4f, 0, 1}, BlendMode::Additive);
  // A two-colour mesh: left vertices red, right blue.
  Mesh m;
  // Vertices run clockwise from the top left, and the two triangles share the diagonal from vertex
  // 0 to vertex 2. Both ends of each vertical side have the same colour, so the blend runs from
  // left to right only.
  m.vertices = {{{540, 960}, kRed, {}},
                {{1080, 960}, {0, 0, 1, 1}, {}},
                {{1080, 1920}, {0, 0, 1, 1}, {}},
                {{540, 1920}, kRed, {}}};
  m.indices = {0, 1, 2, 0, 2, 3};
  r->DrawMesh(nullptr, m);
  r->EndFrame();
  const Bitmap shot = r->ReadPixels();
  EXPECT_TRUE(Near(At(shot, 20, 40), {128, 127, 0}, 1)) << At(shot, 20, 40);
  EXPECT_EQ(At(shot, 20, 150), (Rgb{0, 255, 0}));
  EXPECT_TRUE(Near(At(shot, 80, 40), {102, 153, 51}, 1)) << At(shot, 80, 40);
  // The mesh spans pixels 54 to 108. Column 56 is about 5 percent of the way across and so nearly
  // red, column 105 about 95 percent and nearly blue.
  const Rgb left = At(shot, 56, 150), right = At(shot, 105, 150);
  EXPECT_GT(left.r, 200);
  EXPECT_LT(left.b, 50);
  EXPECT_GT(right.b, 200);
  EXPECT_LT(right.r, 50);
}

TEST(Renderer, MalformedMeshesAreDroppedWithOneLine) {
  auto r = CreateRenderer(RendererKind::Software, 54, 96);
  ASSERT_TRUE(r);
  // Three vertices allow the indices 0 to 2, so 3 points past the end. The second mesh has two
  // vertices and no indices, which do not make a triangle.
  Mesh bad_index;
  bad_index.vertices = {{{0, 0}, kRed, {}}, {{1080, 0}, kRed, {}}, {{0, 1920}, kRed, {}}};
  bad_index.indices = {0, 1, 3};
  Mesh loose;
  loose.vertices = {{{0, 0}, kRed, {}}, {{1080, 0}, kRed, {}}};
  for (const Mesh* m : {&bad_index, &loose}) {
    ScopedLogCapture log;
    r->BeginFrame(kBlack);
    r->DrawMesh(nullptr, *m);
    r->EndFrame();
    // The whole mesh is dropped, not just the bad triangle, and the frame goes on: EndFrame still
    // works and the picture stays black.
    EXPECT_EQ(log.Count("mesh dropped", LogLevel::Error), 1u);
    EXPECT_EQ(CountColor(r->ReadPixels(), {0, 0, 0}), 54u * 96u);
  }
}

// ---- nine-slice and fills as meshes

TEST(NineSlice, CornersKeepTheirSizeAndShrinkWhenTooSmall) {
  // On such a line the left slice ends at u 0.25 and the right one starts at u 0.75, so vertices
  // at the same x have different u values and the check below skips them.
  constexpr float kMeet = -1;  // two slices meet on this line, each with its own u
  // Borders come in units, uv borders as a share of the texture. In the second case 80 + 120 = 200
  // units must fit into 100, so both are halved to 40 and 60 and meet at x 40; two columns by
  // three rows leave 6 quads. The borders on y fit and stay at 10. Without top and bottom borders,
  // as in the third case, there is one row of 3.
  struct Case {
    RectF rect;
    Borders units;
    Borders uv;
    std::vector<float> xs, ys;  // expected grid lines
    std::vector<float> us;      // u on each vertical grid line
    size_t quads;
  } cases[] = {
      {{0, 0, 200, 100},
       {20, 10, 30, 40},
       {0.25f, 0.25f, 0.25f, 0.25f},
       {0, 20, 170, 200},
       {0, 10, 60, 100},
       {0, 0.25f, 0.75f, 1},
       9},
      // Wider borders than the quad: shrunk evenly, the centre column vanishes.
      {{0, 0, 100, 100},
       {80, 10, 120, 10},
       {0.25f, 0.25f, 0.25f, 0.25f},
       {0, 40, 100},
       {0, 10, 90, 100},
       {0, kMeet, 1},
       6},
      // Only left/right borders.
      {{10, 10, 100, 50},
       {10, 0, 10, 0},
       {0.25f, 0, 0.25f, 0},
       {10, 20, 100, 110},
       {10, 60},
       {0, 0.25f, 0.75f, 1},
       3},
  };
  for (const Case& c : cases) {
    Mesh m;
    AppendNineSlice(m, Quad::FromRect(c.rect), c.units, {0, 0, 1, 1}, c.uv, kWhite);
    // Each slice is two triangles, thus six indices; empty slices must not be added at all.
    EXPECT_EQ(m.indices.size(), c.quads * 6);
    std::vector<float> xs, ys;
    for (const Vertex& v : m.vertices) {
      xs.push_back(v.pos.x);
      ys.push_back(v.pos.y);
    }
    // Several vertices sit on each grid line. Sorting and then dropping neighbours closer than
    // 0.001 leaves one value per line, which can be compared with the table.
    for (auto* list : {&xs, &ys}) {
      std::sort(list->begin(), list->end());
      list->erase(std::unique(list->begin(), list->end(),
                              [](float a, float b) { return std::fabs(a - b) < 1e-3f; }),
                  list->end());
    }
    // The sizes have to match before the loops index both lists side by side.
    ASSERT_EQ(xs.size(), c.xs.size());
    ASSERT_EQ(ys.size(), c.ys.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-3);
    for (size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], c.ys[i], 1e-3);
    for (const Vertex& v : m.vertices)
      for (size_t i = 0; i < c.xs.size(); ++i)
        if (std::fabs(v.pos.x - c.xs[i]) < 1e-3f && c.us[i] != kMeet) {
          EXPECT_FLOAT_EQ(v.uv.x, c.us[i]) << "at x " << c.xs[i];
        }
  }
}

TEST(NineSlice, FollowsARotatedQuad) {
  // The corner (100, 100) lies at (-200, -100) from the pivot (300, 200). A quarter turn clockwise
  // on the screen, with y down, takes this to (100, -200), which is the point (400, 0). The checks
  // also rely on the vertex order: the first is the quad's own top-left corner and the second
  // follows along its top edge.
  const Quad q = Quad::FromRect({100, 100, 400, 200}).Rotated(90, {300, 200});
  Mesh m;
  AppendNineSlice(m, q, {50, 50, 50, 50}, {0, 0, 1, 1}, {0.1f, 0.1f, 0.1f, 0.1f}, kWhite);
  ASSERT_EQ(m.indices.size(), 9u * 6);
  // Turned a quarter: the top-left corner is now at the top-right; its first slice ends 50
  // units down the turned top edge.
  EXPECT_NEAR(m.vertices[0].pos.x, 400, 1e-3);
  EXPECT_NEAR(m.vertices[0].pos.y, 0, 1e-3);
  EXPECT_NEAR(m.vertices[1].pos.x, 400, 1e-3);
  EXPECT_NEAR(m.vertices[1].pos.y, 50, 1e-3);
}

// A 12 x 12 picture with 4-texel borders, each of its nine slices one flat colour.
Bitmap NineColours() {
  static const Rgb kSlices[3][3] = {{{200, 30, 30}, {30, 200, 30}, {30, 30, 200}},
                                    {{200, 200, 30}, {30, 200, 200}, {200, 30, 200}},
                                    {{120, 60, 0}, {0, 120, 60}, {60, 0, 120}}};
  Bitmap bm(12, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      // Integer division picks the slice: texel x 5, y 9 belongs to column 1 of row 2.
      const Rgb c = kSlices[y / 4][x / 4];
      uint8_t* p = bm.at(x, y);
      p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = 255;
    }
  return bm;
}

// Sliced pictures at fractional places and sizes, drawn half-opaque over a colour none of the
// slices has: a pixel the pieces miss shows the background, one two pieces cover is blended
// twice. Both show up as a colour no single slice gives.
TEST(NineSlice, PiecesMeetWithoutGapsOrOverlapsAtAnyPositionAndScale) {
  const Bitmap picture = NineColours();
  constexpr Rgb kBackground{0, 0, 0};
  // At alpha 0.5 over black each channel is halved and rounded up, so 200, 30, 30 becomes 100, 15,
  // 15. A pixel covered twice would get 150 in red and match no entry; a pixel left out stays
  // black, which is no entry either.
  std::vector<Rgb> allowed;
  for (int y = 0; y < 12; y += 4)
    for (int x = 0; x < 12; x += 4) {
      const uint8_t* p = picture.at(x, y);
      allowed.push_back({(p[0] + 1) / 2, (p[1] + 1) / 2, (p[2] + 1) / 2});
    }
  struct Case {
    int out_w, out_h;  // 540 x 960 is the headless screenshot
    RectF rect;
    float units_per_pixel;
  } cases[] = {
      {540, 960, {101.3f, 200.7f, 301.9f, 151.3f}, 1},
      {540, 960, {33.35f, 47.65f, 77.77f, 63.31f}, 2.5f},
      {540, 960, {12.9f, 500.1f, 500.45f, 40.33f}, 3.3f},
      {540, 960, {700.49f, 1200.51f, 98.98f, 301.01f}, 7.1f},
      {1080, 1920, {10.25f, 10.75f, 333.3f, 222.2f}, 1.7f},
      {720, 1280, {55.55f, 66.66f, 444.4f, 123.4f}, 4.2f},
      {333, 592, {17.1f, 29.9f, 611.7f, 433.3f}, 5.5f},
  };
  for (const Case& c : cases) {
    auto r = CreateRenderer(RendererKind::Software, c.out_w, c.out_h);
    ASSERT_TRUE(r);
    TexturePtr tex = r->CreateTexture(picture);
    r->BeginFrame(kBlack);
    // The empty braces stand for the default of that argument; the last two are the alpha and the
    // scale of the borders. The edges between slices therefore fall at fractional pixels that
    // differ from case to case.
    r->DrawNineSlice(tex, Quad::FromRect(c.rect), {4, 4, 4, 4}, {}, kWhite, 0.5f,
                     c.units_per_pixel);
    r->EndFrame();
    const Bitmap shot = r->ReadPixels();
    const float s = r->Scale();
    // Every pixel wholly inside the rectangle but the last column and row: a copy may stop a
    // pixel short of a rectangle's far edge, as a plain image does.
    const int x0 = int(std::ceil(c.rect.x * s)), x1 = int(std::floor(c.rect.right() * s)) - 1;
    const int y0 = int(std::ceil(c.rect.y * s)), y1 = int(std::floor(c.rect.bottom() * s)) - 1;
    int bad = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Rgb got = At(shot, x, y);
        if (std::none_of(allowed.begin(), allowed.end(), [&](Rgb a) { return Near(got, a, 3); })) {
          // Each bad pixel is counted, but only the first three of a case are printed; a gap along
          // a whole edge would otherwise fill the log. The check after the loops reports the
          // total.
          if (++bad <= 3)
            ADD_FAILURE() << c.out_w << "x" << c.out_h << " rect " << c.rect.x << "," << c.rect.y
                          << " " << c.rect.w << "x" << c.rect.h << " x" << c.units_per_pixel
                          << ": pixel " << x << "," << y << " is " << got
                          << (got == kBackground ? " (background)" : "");
        }
      }
    EXPECT_EQ(bad, 0) << "in the case at " << c.rect.x << "," << c.rect.y;
  }
}

TEST(Fill, LinearFillsCoverTheRightPart) {
  // The origin is the side the fill grows from: 0.3 from the right of a width of 100 covers x 70
  // to 100, and 0.25 from the bottom of a height of 200 covers y 150 to 200. An amount above 1
  // counts as 1.
  struct Case {
    FillMethod method;
    FillOrigin origin;
    float amount;
    RectF covered;  // of a 100 x 200 quad at the origin
  } cases[] = {
      {FillMethod::Horizontal, FillOrigin::Left, 0.3f, {0, 0, 30, 200}},
      {FillMethod::Horizontal, FillOrigin::Right, 0.3f, {70, 0, 30, 200}},
      {FillMethod::Vertical, FillOrigin::Bottom, 0.25f, {0, 150, 100, 50}},
      {FillMethod::Vertical, FillOrigin::Top, 0.25f, {0, 0, 100, 50}},
      {FillMethod::Horizontal, FillOrigin::Left, 1.7f, {0, 0, 100, 200}},  // clamped
  };
  for (const Case& c : cases) {
    Mesh m;
    AppendFilled(m, Quad::FromRect({0, 0, 100, 200}), {0, 0, 1, 1},
                 Fill{c.method, c.origin, c.amount, true}, kWhite);
    ASSERT_EQ(m.vertices.size(), 4u);
    float x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const Vertex& v : m.vertices) {
      x0 = std::min(x0, v.pos.x), x1 = std::max(x1, v.pos.x);
      y0 = std::min(y0, v.pos.y), y1 = std::max(y1, v.pos.y);
      // uv follows position on a full-texture quad.
      EXPECT_NEAR(v.uv.x, v.pos.x / 100, 1e-5);
      EXPECT_NEAR(v.uv.y, v.pos.y / 200, 1e-5);
    }
    EXPECT_NEAR(x0, c.covered.x, 1e-3);
    EXPECT_NEAR(y0, c.covered.y, 1e-3);
    EXPECT_NEAR(x1, c.covered.right(), 1e-3);
    EXPECT_NEAR(y1, c.covered.bottom(), 1e-3);
  }
  // An amount of 0 must add no vertices, not a triangle without area.
  Mesh none;
  AppendFilled(none, Quad::FromRect({0, 0, 100, 200}), {0, 0, 1, 1},
               Fill{FillMethod::Radial360, FillOrigin::Top, 0, true}, kWhite);
  EXPECT_TRUE(none.vertices.empty());
}

// Samples a white radial fill on a ring and checks which angles are covered.
TEST(Fill, RadialCoversTheSweptAnglesOnly) {
  // The screen's y axis points down, so a growing angle turns clockwise: 270 is the top, and 274
  // lies just to the right of it.
  struct Case {
    FillOrigin origin;
    bool clockwise;
    float amount;
    double start;  // screen angle of the origin, degrees, y down, 0 = right
  } cases[] = {
      {FillOrigin::Top, true, 0.6f, 270},   {FillOrigin::Top, false, 0.6f, 270},
      {FillOrigin::Bottom, true, 0.3f, 90}, {FillOrigin::Right, false, 0.85f, 0},
      {FillOrigin::Left, true, 0.5f, 180},  {FillOrigin::Top, true, 0.07f, 270},
  };
  auto r = CreateRenderer(RendererKind::Software, 540, 960);
  ASSERT_TRUE(r);
  TexturePtr white = r->CreateTexture(Solid(4, 4, 255, 255, 255));
  for (const Case& c : cases) {
    r->BeginFrame(kBlack);
    // The quad reaches 200 pixels from its centre on each side, so the ring of 150 stays inside it
    // and an unfilled sample can only come from the sweep.
    r->DrawFilled(white, Quad::FromRect({140, 560, 800, 800}),
                  Fill{FillMethod::Radial360, c.origin, c.amount, c.clockwise});
    r->EndFrame();
    const Bitmap shot = r->ReadPixels();
    const double sweep = c.amount * 360;
    // Starts 4 degrees after the origin and ends 4 before it, which keeps clear of the starting
    // edge. For an amount of 0.6 the sweep is 216 degrees, so the sample at 212 must be white and
    // the one at 220 black.
    for (double off = 4; off < 360; off += 8) {
      const double angle = c.start + (c.clockwise ? off : -off);
      const double rad = angle * 3.14159265358979 / 180;
      // Centre of the quad in pixels is (270, 480); a ring of radius 150 px.
      const int x = int(std::lround(270 + 150 * std::cos(rad)));
      const int y = int(std::lround(480 + 150 * std::sin(rad)));
      if (std::fabs(off - sweep) < 3) continue;  // too close to the cut edge
      const bool filled = At(shot, x, y) == Rgb{255, 255, 255};
      EXPECT_EQ(filled, off < sweep) << "origin " << int(c.origin) << (c.clockwise ? " cw" : " ccw")
                                     << " amount " << c.amount << " at +" << off << " deg";
    }
  }
}

// ---- clipping

TEST(Clip, NestedClipsIntersectAndPopRestores) {
  auto r = CreateRenderer(RendererKind::Software, 108, 192);  // 0.1 px per unit
  ASSERT_TRUE(r);
  r->BeginFrame(kBlack);
  EXPECT_EQ(r->CurrentClip(), (RectF{0, 0, 1080, 1920}));
  r->PushClip({100, 100, 500, 400});
  // The first clip spans x 100 to 600 and y 100 to 500, the second x 300 to 900 and y 200 to 800.
  // Their overlap is x 300 to 600 and y 200 to 500, so the clip in force is {300, 200, 300, 300},
  // or 30 x 30 pixels.
  r->PushClip({300, 200, 600, 600});
  EXPECT_EQ(r->CurrentClip(), (RectF{300, 200, 300, 300}));
  EXPECT_EQ(r->ClipDepth(), 2u);
  r->FillRect({0, 0, 1080, 1920}, kRed);
  // An empty clip still takes a place on the stack and needs its own PopClip.
  r->PushClip({700, 700, 100, 100});  // outside the current clip: nothing may draw
  EXPECT_TRUE(r->CurrentClip().empty());
  r->FillRect({0, 0, 1080, 1920}, {0, 0, 1, 1});
  r->PopClip();
  r->PopClip();
  EXPECT_EQ(r->CurrentClip(), (RectF{100, 100, 500, 400}));
  r->FillRect({0, 1000, 1080, 100}, {0, 1, 0, 1});  // only x 100..600 of it shows
  r->PopClip();
  {
    ScopedLogCapture log;
    // The extra call warns and leaves the full canvas as the clip, as the yellow strip drawn next
    // shows.
    r->PopClip();  // one too many
    EXPECT_EQ(log.Count("PopClip", LogLevel::Warning), 1u);
  }
  r->FillRect({0, 1900, 1080, 20}, {1, 1, 0, 1});  // unclipped again
  r->EndFrame();
  const Bitmap shot = r->ReadPixels();
  EXPECT_EQ(CountColor(shot, {255, 0, 0}), 30u * 30u);
  // Column 30 is the first inside the clip and column 29 the last outside, so the left edge must
  // be exact to the pixel.
  EXPECT_EQ(At(shot, 30, 20), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(shot, 29, 20), (Rgb{0, 0, 0}));
  EXPECT_EQ(CountColor(shot, {0, 0, 255}), 0u);
  EXPECT_EQ(CountColor(shot, {0, 255, 0}), 0u);  // y 1000 is below the clip's 500
  EXPECT_EQ(CountColor(shot, {255, 255, 0}), 108u * 2u);
}

TEST(Clip, CutsRotatedAndTexturedDraws) {
  auto r = CreateRenderer(RendererKind::Software, 108, 192);
  ASSERT_TRUE(r);
  TexturePtr white = r->CreateTexture(Solid(8, 8, 255, 255, 255));
  r->BeginFrame(kBlack);
  // At 0.1 pixel per unit this is columns 20 to 59 and rows 20 to 49, the same limits as in the
  // loop below.
  r->PushClip({200, 200, 400, 300});
  r->DrawQuad(white, Quad::FromRect({0, 0, 1080, 1080}).Rotated(30, {540, 540}));
  Mesh m;
  // The fill leaves the last 36 degrees before the top open, and a part of the clip lies in that
  // wedge. The turned quad has already painted the whole clip white, so the final count is still
  // the full 40 x 30.
  AppendFilled(m, Quad::FromRect({0, 0, 1080, 1920}), {0, 0, 1, 1},
               Fill{FillMethod::Radial360, FillOrigin::Top, 0.9f, true}, kWhite);
  r->DrawMesh(white, m);
  r->PopClip();
  r->EndFrame();
  const Bitmap shot = r->ReadPixels();
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const bool inside = x >= 20 && x < 60 && y >= 20 && y < 50;
      if (!inside) {
        ASSERT_EQ(At(shot, x, y), (Rgb{0, 0, 0})) << x << "," << y;
      }
    }
  EXPECT_EQ(CountColor(shot, {255, 255, 255}), 40u * 30u);
}

// ---- frames

TEST(Frames, WithoutBeginFrameThePictureStays) {
  auto r = CreateRenderer(RendererKind::Software, 54, 96);
  ASSERT_TRUE(r);
  r->BeginFrame({0, 0, 1, 1});
  r->FillRect({0, 0, 540, 960}, kRed);
  r->EndFrame();
  const Bitmap first = r->ReadPixels();
  // A skipped frame: draws outside a frame are dropped and EndFrame is a no-op.
  r->FillRect({0, 0, 1080, 1920}, {0, 1, 0, 1});
  r->PushClip({0, 0, 10, 10});
  r->PopClip();
  r->EndFrame();
  EXPECT_FALSE(r->InFrame());
  // The surface has kept its size, so there is nothing to refresh.
  EXPECT_FALSE(r->RefreshOutputSize());
  const Bitmap second = r->ReadPixels();
  EXPECT_EQ(second.pixels, first.pixels);
  // Shows that the first frame really held the red quarter, 540 x 960 units at 0.05 pixel per
  // unit; two empty pictures would be equal as well.
  EXPECT_EQ(CountColor(first, {255, 0, 0}), 27u * 48u);
}

TEST(Frames, ClipsLeftPushedAreResetWithAWarning) {
  auto r = CreateRenderer(RendererKind::Software, 54, 96);
  ASSERT_TRUE(r);
  ScopedLogCapture log;
  r->BeginFrame(kBlack);
  // Left without its PopClip on purpose. EndFrame warns about it, and the next frame has to start
  // at depth 0 with a fill that reaches every pixel.
  r->PushClip({0, 0, 10, 10});
  r->EndFrame();
  EXPECT_EQ(log.Count("clip", LogLevel::Warning), 1u);
  r->BeginFrame(kBlack);
  EXPECT_EQ(r->ClipDepth(), 0u);
  r->FillRect({0, 0, 1080, 1920}, kRed);
  r->EndFrame();
  EXPECT_EQ(CountColor(r->ReadPixels(), {255, 0, 0}), 54u * 96u);
}

TEST(Frames, SavePNGWritesAnOpaqueImage) {
  auto r = CreateRenderer(RendererKind::Software, 54, 96);
  ASSERT_TRUE(r);
  r->BeginFrame(ColorF{0.2f, 0.4f, 0.6f, 0.1f});  // clear alpha must not leak into the PNG
  r->FillRect({0, 0, 540, 960}, ColorF{1, 0, 0, 0.5f});
  r->EndFrame();
  // The process id keeps test runs at the same time out of each other's folder. The folder is not
  // created here, so SavePNG has to do that, and the last line removes it again.
  const auto path = std::filesystem::temp_directory_path() /
                    ("brelm_render_test_" + std::to_string(getpid())) / "shot.png";
  ASSERT_TRUE(r->SavePNG(path));
  const Bitmap back = LoadImageFile(path);
  ASSERT_EQ(back.width, 54);
  ASSERT_EQ(back.height, 96);
  // Byte 3 of every four is alpha. The clear colour's 0.1 and the fill's 0.5 may shape the
  // colours, but the saved picture has to be opaque throughout.
  for (size_t i = 3; i < back.pixels.size(); i += 4) ASSERT_EQ(back.pixels[i], 255);
  EXPECT_EQ(back.pixels, r->ReadPixels().pixels);
  std::filesystem::remove_all(path.parent_path());
}

// ---- back-ends

TEST(NullRenderer, AcceptsEverythingAndKeepsSizes) {
  auto r = CreateRenderer(RendererKind::Null, 1440, 1920);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->kind(), RendererKind::Null);
  EXPECT_EQ(r->DesignSize(), (PointF{1080, 1920}));
  // The null renderer still decodes images and keeps their sizes, so code that lays things out by
  // width() and height() works without any drawing.
  TexturePtr sprite = r->LoadTextureFile(kFixtures / "sprite.png");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->width(), 64);
  ASSERT_TRUE(sprite->Update(Solid(3, 5, 0, 0, 0)));
  EXPECT_EQ(sprite->height(), 5);
  r->BeginFrame(kWhite);
  r->DrawQuad(sprite, Quad::FromRect({0, 0, 10, 10}));
  r->DrawNineSlice(sprite, Quad::FromRect({0, 0, 10, 10}), {1, 1, 1, 1});
  r->PushClip({0, 0, 5, 5});
  EXPECT_EQ(r->CurrentClip(), (RectF{0, 0, 5, 5}));
  r->PopClip();
  r->EndFrame();
  // There is no picture to read, so ReadPixels is empty and SavePNG has to fail with an error line
  // instead of writing an empty file.
  EXPECT_TRUE(r->ReadPixels().empty());
  ScopedLogCapture log;
  EXPECT_FALSE(r->SavePNG(std::filesystem::temp_directory_path() / "brelm-null.png"));
  EXPECT_EQ(log.Count("nothing to save", LogLevel::Error), 1u);
}

TEST(SoftwareRenderer, RefusesABadSize) {
  ScopedLogCapture log;
  // A width of 0 is refused with a null pointer and one line, even though the height is fine.
  EXPECT_EQ(CreateRenderer(RendererKind::Software, 0, 960), nullptr);
  EXPECT_EQ(log.Count("positive size", LogLevel::Error), 1u);
}

// The window back-end under SDL's offscreen driver (set for tests) draws like the software one.
TEST(WindowRenderer, DrawsLikeTheSoftwareSurface) {
  auto w = CreateRenderer(RendererKind::Window, 108, 192);
  ASSERT_TRUE(w) << "SDL_VIDEODRIVER=offscreen is expected in tests";
  auto s = CreateRenderer(RendererKind::Software, 108, 192);
  ASSERT_TRUE(s);
  EXPECT_EQ(w->kind(), RendererKind::Window);
  EXPECT_NE(w->WindowId(), 0u);
  EXPECT_EQ(w->OutputWidth(), 108);
  TexturePtr ws = w->LoadTextureFile(kFixtures / "sprite.png");
  TexturePtr ss = s->LoadTextureFile(kFixtures / "sprite.png");
  // Both renderers run the same calls, each with its own texture, since a texture belongs to the
  // renderer that made it. The turned quad, the tint and the additive fill must come out equal to
  // the last bit.
  for (auto [r, t] : {std::pair{w.get(), ws}, std::pair{s.get(), ss}}) {
    r->BeginFrame(ColorF::Hex(0xFFF6E5));
    r->DrawQuad(t, Quad::FromRect({100, 100, 600, 600}).Rotated(30, {400, 400}), {},
                {1, 0.8f, 0.5f, 1});
    r->FillRect({0, 1200, 1080, 300}, ColorF::Hex(0x4FA3E0, 0.5f), BlendMode::Additive);
    r->EndFrame();
  }
  const Bitmap a = w->ReadPixels(), b = s->ReadPixels();
  ASSERT_EQ(a.width, b.width);
  EXPECT_EQ(a.pixels, b.pixels);
}

TEST(WindowRenderer, NoDisplayFailsWithAClearLine) {
  const char* saved = std::getenv("SDL_VIDEODRIVER");
  // Copied at once, because a later setenv or unsetenv may invalidate the pointer getenv returned.
  // After this the pointers only tell whether the variable was set.
  const std::string keep = saved ? saved : "";
  const char* display = std::getenv("DISPLAY");
  const std::string keep_display = display ? display : "";
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const std::string keep_wayland = wayland ? wayland : "";
  // With all three unset, SDL has neither a named driver nor a display to connect to.
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  {
    ScopedLogCapture log;
    // EXPECT and not ASSERT, so that a failure still reaches the lines which restore the
    // environment.
    EXPECT_EQ(CreateRenderer(RendererKind::Window, 108, 192), nullptr);
    EXPECT_EQ(log.Count("no display", LogLevel::Error), 1u);
  }
  // A variable that was not set before stays unset and does not turn into an empty string. Later
  // window tests in this process need the driver setting back.
  if (saved) setenv("SDL_VIDEODRIVER", keep.c_str(), 1);
  if (display) setenv("DISPLAY", keep_display.c_str(), 1);
  if (wayland) setenv("WAYLAND_DISPLAY", keep_wayland.c_str(), 1);
}

}  // namespace
}  // namespace brelm::engine
