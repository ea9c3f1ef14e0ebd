#pragma once
// The text service: UTF-8 text in, a straight-alpha RGBA Bitmap plus layout facts out.
// Any script of the game's nineteen languages: a fixed per-script font chain (SDL_ttf has no
// fallback, so strings are split into runs by glyph coverage), FriBiDi for direction, HarfBuzz
// shaping through SDL_ttf, word wrapping that also breaks CJK and Thai, best fit, rich-text
// tags and inline sprite boxes. Main thread only; fonts stay open (cached) for the service's life.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/text/rich_text.h"
#include "engine/text/rtl_fix.h"

namespace brelm::engine::text {

class FontChain;

// Where the text sits in its box: vertical (upper, middle, lower) x horizontal.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// Overflow: lines may run past the box, and the bitmap grows to hold them (see text_box).
// Truncate: the bitmap is the box; lines that do not fit in its height whole are dropped and
// what runs past its sides is cut.
enum class Overflow { Overflow, Truncate };

// Auto: paragraph direction from the first strong letter. Visual: the text is already in display
// order (what RtlFix returns), so it is drawn as it stands; a right-to-left paragraph that wraps
// is still broken on its reading order (first words on the top line), each line keeping its
// display order.
enum class Direction { Auto, LeftToRight, RightToLeft, Visual };

struct TextRequest {
  std::string text;           // UTF-8; "\n" starts a new paragraph
  int size = 44;              // pixels (the em size the fonts are opened at)
  Color color{0, 0, 0, 255};  // straight alpha; colour emoji keep their colours
  bool bold = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  int box_width = 0;   // pixels; 0 = unbounded (no wrapping)
  int box_height = 0;  // pixels; 0 = as tall as the text
  bool wrap = true;    // break lines to fit box_width
  Overflow overflow = Overflow::Overflow;
  bool best_fit = false;  // use the largest size in [min, max] whose text fits the box
  int best_fit_min = 10;
  int best_fit_max = 60;
  float line_spacing = 1.0f;  // multiple of each line's height
  bool rich_text = true;      // off: tags are shown as typed (text from other players)
  Direction direction = Direction::Auto;
};

struct TextRect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct TextLine {
  TextRect box;                // in bitmap pixels
  int baseline = 0;            // y in bitmap pixels
  bool right_to_left = false;  // the paragraph's direction
  std::string text;            // the line's characters in logical order (tags removed)
};

struct SpriteBox {
  int index = 0;  // N of <sprite=N>
  TextRect box;   // a square of the line height, in bitmap pixels
};

struct TextLayout {
  std::vector<TextLine> lines;
  int preferred_width = 0;   // widest line with no wrapping, at font_size
  int preferred_height = 0;  // height of every line as wrapped in the box, at font_size
  int font_size = 0;         // the size used (the best fit, or the request's size)
  TextRect text_box;         // the request's box inside the bitmap (offset when text overflows)
  bool fits = true;          // everything fits the box (no overflow, nothing dropped)
  std::vector<SpriteBox> sprites;
};

struct RenderedText {
  Bitmap bitmap;
  TextLayout layout;
};

// One shaping run: consecutive characters drawn with one font, style and direction.
struct ShapingRun {
  std::string text;       // UTF-8, logical order
  std::string font_file;  // file name, no folder ("" for a sprite box)
  int pixel_size = 0;
  int level = 0;  // bidi embedding level: odd = right to left
  int line = 0;
};

class TextService {
 public:
  // The shared service, with the fonts the settings (or fontconfig) point at.
  static TextService& Get();
  // `fonts_dir` empty: as FontChain (setting "fonts.dir", else fontconfig).
  explicit TextService(std::filesystem::path fonts_dir = {});
  ~TextService();
  TextService(const TextService&) = delete;
  TextService& operator=(const TextService&) = delete;

  RenderedText Render(const TextRequest& request);
  // The layout alone (no pixels): what Render would report.
  TextLayout Measure(const TextRequest& request);
  // The runs the text is shaped in, line by line in visual (left to right) order.
  std::vector<ShapingRun> Runs(const TextRequest& request);

  FontChain& Fonts();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace brelm::engine::text
