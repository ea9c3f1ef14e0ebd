/*
 * Draws the text layer's test pictures on in-memory bitmaps and moves bitmaps to and from PNG
 * files. A scene fills its canvas with opaque cream, then hands one request per label to Place,
 * which renders it through the text service and blends the result on top. A running y is the only
 * layout state, so row steps and canvas heights have to change together. Saving and loading use
 * the R, G, B, A byte order that Fill writes.
 */
#include "tools/text_golden_gen/golden_scenes.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace brelm::tools {

using engine::Bitmap;
using namespace engine::text;

namespace {

constexpr int kWidth = 1080;
constexpr int kMargin = 48;
constexpr Color kCream{0xFF, 0xF6, 0xE5, 0xFF};
constexpr Color kBrown{0x6B, 0x44, 0x23, 0xFF};
constexpr Color kBoxOutline{0xD9, 0xC3, 0xA5, 0xFF};
constexpr Color kSpritePlaceholder{0xFF, 0xC8, 0x3D, 0xFF};

// Overwrites the pixels, alpha included, without blending. The rectangle is clipped to the bitmap,
// so parts outside are dropped and a zero or negative size draws nothing.
void Fill(Bitmap& b, int x, int y, int w, int h, Color c) {
  for (int j = std::max(0, y); j < std::min(b.height, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(b.width, x + w); ++i) {
      uint8_t* p = b.at(i, j);
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
}

// The frame lies just outside the rectangle and covers none of it: x = 48 with w = 380 puts the
// side lines in columns 47 and 428.
void Outline(Bitmap& b, int x, int y, int w, int h, Color c) {
  Fill(b, x - 1, y - 1, w + 2, 1, c);
  Fill(b, x - 1, y + h, w + 2, 1, c);
  Fill(b, x - 1, y, 1, h, c);
  Fill(b, x + w, y, 1, h, c);
}

// Straight-alpha "over" onto an opaque background.
void Compose(Bitmap& dst, const Bitmap& src, int x, int y) {
  for (int j = 0; j < src.height; ++j) {
    for (int i = 0; i < src.width; ++i) {
      const int dx = x + i, dy = y + j;
      if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
      const uint8_t* s = src.at(i, j);
      uint8_t* d = dst.at(dx, dy);
      const int a = s[3];
      // Adding 127 rounds to nearest: 200 at alpha 128 over 0 gives (25600 + 127) / 255 = 100, and
      // alpha 0 leaves the background as it was. The destination's alpha is not written, so it has
      // to be opaque already.
      for (int c = 0; c < 3; ++c) d[c] = uint8_t((s[c] * a + d[c] * (255 - a) + 127) / 255);
    }
  }
}

// Draws a label with its box's top-left at (x, y); sprite boxes become placeholder squares.
TextLayout Place(Bitmap& canvas, TextService& text, const TextRequest& req, int x, int y,
                 bool outline = false) {
  RenderedText r = text.Render(req);
  // text_box is the layout box's place inside the rendered bitmap. Subtracting it puts the box,
  // not the bitmap, at (x, y): with text_box.x = 6 and x = 48 the bitmap starts at 42.
  const int bx = x - r.layout.text_box.x, by = y - r.layout.text_box.y;
  if (outline && req.box_width > 0 && req.box_height > 0)
    Outline(canvas, x, y, req.box_width, req.box_height, kBoxOutline);
  for (const SpriteBox& s : r.layout.sprites) {
    // An eighth of the width comes off every side, so a 40 pixel square leaves a 30 pixel
    // placeholder. Placeholders are painted before the text, which blends over them.
    const int inset = s.box.w / 8;
    Fill(canvas, bx + s.box.x + inset, by + s.box.y + inset, s.box.w - 2 * inset,
         s.box.h - 2 * inset, kSpritePlaceholder);
  }
  Compose(canvas, r.bitmap, bx, by);
  return r.layout;
}

TextRequest Label(std::string s, int size = 44) {
  TextRequest r;
  r.text = std::move(s);
  r.size = size;
  r.color = kBrown;
  r.box_width = kWidth - 2 * kMargin;
  r.alignment = TextAnchor::MiddleLeft;
  return r;
}

}  // namespace

Bitmap DrawLanguagesScene(TextService& text) {
  struct Sample {
    const char* text;
    bool rtl;
  };
  // In the order of the game's language list.
  static const Sample kSamples[] = {
      {"体力已满，关卡 12 开始！", false},
      {"體力已滿，關卡 12 開始！", false},
      {"Level 12 — Tap three tiles to match!", false},
      {"레벨 12 — 같은 타일 세 개를 맞추세요!", false},
      {"レベル12：タイルを3つそろえよう！", false},
      {"Stufe 12 – Drei gleiche Steine: Größe, Straße", false},
      {"Уровень 12 — Соберите три плитки!", false},
      {"Niveau 12 — Touchez trois tuiles, c'est gagné !", false},
      {"مرحله 12 — سه کاشی یکسان پیدا کنید (۳۴)", true},
      {"ด่าน 12 — สวัสดีชาวโลก ผู้เล่นที่ยิ่งใหญ่", false},
      {"Nivel 12 — ¡Toca tres fichas iguales! Año", false},
      {"Level 12 — Cocokkan tiga ubin yang sama!", false},
      {"Nível 12 — Combine três peças iguais! Ação", false},
      {"المستوى 12 — اجمع ثلاث قطع متشابهة! ١٢٣", true},
      {"Cấp độ 12 — Ghép ba ô giống nhau nhé!", false},
      {"Livello 12 — Abbina tre tessere uguali! Perché", false},
      {"Niveau 12 — Zoek drie dezelfde tegels!", false},
      {"Seviye 12 — Üç aynı taşı eşleştir! İğne ışık", false},
      {"Poziom 12 — Dopasuj trzy płytki! Żółć", false},
  };
  constexpr int kRow = 76;
  // Must match the number of strings in the second loop, or the canvas gets the wrong height.
  // Nineteen samples and two fixed rows make 21 rows, so 2 * 48 + 21 * 76 = 1692 pixels.
  constexpr int kFixedRows = 2;
  const int rows = int(std::size(kSamples)) + kFixedRows;
  Bitmap canvas(kWidth, kMargin * 2 + rows * kRow);
  Fill(canvas, 0, 0, canvas.width, canvas.height, kCream);
  int y = kMargin;
  for (const Sample& s : kSamples) {
    TextRequest r = Label(s.text);
    r.box_height = kRow;
    if (s.rtl) r.alignment = TextAnchor::MiddleRight;
    Place(canvas, text, r, kMargin, y);
    y += kRow;
  }
  // The fix routine with the Arabic settings, drawn in display order with no reordering.
  const RtlOptions arabic{
      .farsi = false, .preserve_numbers = true, .fix_tags = true, .force_fix = true};
  for (const char* s : {"المستوى 12: 1,250 نقطة", "سطح ۱۲ پیچ گل ژ"}) {
    TextRequest r = Label(RtlFix(s, arabic));
    r.direction = Direction::Visual;
    r.box_height = kRow;
    r.alignment = TextAnchor::MiddleRight;
    r.color = {0x7E, 0x57, 0xC2, 0xFF};
    Place(canvas, text, r, kMargin, y);
    y += kRow;
  }
  return canvas;
}

Bitmap DrawRichTextScene(TextService& text) {
  Bitmap canvas(kWidth, 1000);
  Fill(canvas, 0, 0, canvas.width, canvas.height, kCream);
  int y = kMargin;
  // The height is only the step to the next row and is not written to the request. A row that
  // wants an outline must set box_height itself, since Place skips the outline without one.
  auto row = [&](TextRequest r, int height, bool outline = false) {
    Place(canvas, text, r, kMargin, y, outline);
    y += height;
  };
  row(Label("<color=#FF6B5B>Coral</color> and <color=#4FA3E0>sky</color>, <b>bold</b>, "
            "<size=72>big</size> <color=#5CB85C80>half</color>"),
      100);
  row(Label("Coins <sprite=3> x 250 🍎🐱❤️ 👍🏽 🇯🇵"), 80);
  TextRequest plain = Label("Tags off: <b>typed</b> <color=#FF0000>kept</color>", 36);
  plain.rich_text = false;
  row(plain, 70);
  row(Label("Broken: <color=#12>x</color> <b>open <size=abc>y</size> </i>", 36), 70);
  TextRequest arabic = Label("<color=#5CB85C>المستوى</color> 12 <sprite=0>");
  arabic.alignment = TextAnchor::MiddleRight;
  row(arabic, 80);

  TextRequest wrapped = Label("Wrapped: match three tiles 三个相同的方块 ด่านนี้ยากมาก 🍒 to win!", 40);
  wrapped.box_width = 560;
  wrapped.box_height = 250;
  wrapped.alignment = TextAnchor::UpperCenter;
  // Three boxes share this band, so they call Place and y moves once at the end. This one spans x
  // 48 to 608, the other two start at 648. With y = 448 the lowest ends at 708, and the step of
  // 280 leaves 20 pixels below it.
  Place(canvas, text, wrapped, kMargin, y, true);

  TextRequest fit = Label("Best fit: Herzlichen Glückwunsch!", 80);
  fit.best_fit = true;
  fit.best_fit_min = 16;
  fit.best_fit_max = 80;
  fit.box_width = 380;
  fit.box_height = 110;
  fit.alignment = TextAnchor::MiddleCenter;
  Place(canvas, text, fit, kMargin + 600, y, true);

  TextRequest cut = Label("Truncated lines: one two three four five six seven", 40);
  cut.box_width = 380;
  cut.box_height = 120;
  cut.overflow = Overflow::Truncate;
  Place(canvas, text, cut, kMargin + 600, y + 140, true);
  y += 280;

  TextRequest spaced = Label("Line spacing 1.4\n<size=30>second line smaller</size>\nthird", 40);
  spaced.line_spacing = 1.4f;
  spaced.alignment = TextAnchor::LowerRight;
  spaced.box_height = 180;
  row(spaced, 200, true);
  return canvas;
}

const std::vector<GoldenScene>& GoldenScenes() {
  static const std::vector<GoldenScene> kScenes = {
      {"languages.png", &DrawLanguagesScene},
      {"rich_text.png", &DrawRichTextScene},
  };
  return kScenes;
}

bool SavePng(const Bitmap& bitmap, const std::filesystem::path& path) {
  if (bitmap.empty()) return false;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, bitmap.width, bitmap.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  SDL_LockSurface(s);
  // Copied row by row because the surface's pitch may be larger than width * 4, and one block copy
  // would then shear the picture.
  for (int y = 0; y < bitmap.height; ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch), bitmap.at(0, y),
                size_t(bitmap.width) * 4);
  SDL_UnlockSurface(s);
  const bool ok = IMG_SavePNG(s, path.string().c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

std::optional<Bitmap> LoadPng(const std::filesystem::path& path) {
  SDL_Surface* raw = IMG_Load(path.string().c_str());
  if (!raw) return std::nullopt;
  // Whatever pixel format the file had becomes R, G, B, A bytes, which the row copy below relies
  // on. The loaded surface is freed before the result is tested, so a failed conversion does not
  // leak it.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return std::nullopt;
  Bitmap b(s->w, s->h);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(b.at(0, y), static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                size_t(s->w) * 4);
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return b;
}

}  // namespace brelm::tools
