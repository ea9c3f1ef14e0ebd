#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/platform/log.h"
#include "engine/text/font_chain.h"
#include "engine/text/text.h"
#include "engine/text/unicode.h"

namespace brelm::engine::text {

namespace {

// Rich text sizes are clamped to this so a typo cannot ask for a page-sized glyph.
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;
// Run measures kept before they are dropped all at once (about 100 bytes each).
constexpr size_t kMeasuresKept = 8192;

bool IsThaiConsonant(char32_t c) {
  return c >= 0x0E01 && c <= 0x0E2E;
}
bool IsThaiLeadingVowel(char32_t c) {
  return c >= 0x0E40 && c <= 0x0E44;
}
constexpr char32_t kThaiSilentMark = 0x0E4C;

int FloorDiv2(int v) {
  return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

// One paragraph, prepared once per request: everything that does not depend on the size.
struct Paragraph {
  std::vector<StyledChar> chars;
  std::vector<int> levels;
  std::vector<FontSlot> slots;
  std::vector<bool> cluster_start;
  std::vector<bool> break_before;  // a line may start at this character
  int base_level = 0;
};

// A run of characters that share font, size, style and level, inside one line.
struct Item {
  size_t begin = 0, end = 0;
  FontSlot slot = FontSlot::Latin;
  int size = 0;
  bool bold = false;
  Color color;
  int level = 0;
  int sprite = -1;
  // filled by MeasureItem
  int width = 0;
  int ascent = 0;
  int descent = 0;
};

struct Line {
  size_t para = 0;            // index into Block::paras
  size_t begin = 0, end = 0;  // characters drawn (trailing spaces left out)
  std::vector<Item> items;    // visual order
  int width = 0, ascent = 0, descent = 0;
  int top = 0;  // from the top of the block
  int height() const { return ascent + descent; }
};

struct Block {
  std::vector<Paragraph> paras;  // at this block's sizes
  std::vector<Line> lines;
  int width = 0;
  int height = 0;
  bool overflow_x = false;
};

// Clusters: a base character with its marks, joiners and modifiers; regional-indicator pairs
// (flags) stay together. true = a cluster starts at this character.
std::vector<bool> ClusterStarts(const std::vector<StyledChar>& chars) {
  const size_t n = chars.size();
  std::vector<bool> start(n, true);
  for (size_t i = 1; i < n; ++i) {
    const char32_t c = chars[i].cp, prev = chars[i - 1].cp;
    bool extend = IsClusterExtender(c) && chars[i].sprite < 0;
    if (prev == 0x200D && ScriptOf(c) == Script::Emoji) extend = true;
    if (c >= 0x1F1E6 && c <= 0x1F1FF && prev >= 0x1F1E6 && prev <= 0x1F1FF) {
      size_t run = 0;
      for (size_t k = i; k-- > 0 && chars[k].cp >= 0x1F1E6 && chars[k].cp <= 0x1F1FF;) ++run;
      extend = run % 2 == 1;
    }
    if (chars[i - 1].sprite >= 0) extend = false;
    start[i] = !extend;
  }
  return start;
}

// A right-to-left paragraph handed over in display order (RtlFix's output) back in reading
// order, with levels that reorder each line into exactly that display order again. Lines can
// then be broken on the reading order, so the first words land on the top line; breaking the
// display order instead fills the top line with the paragraph's end. Runs that read left to
// right (Latin words, kept numbers) stay as they are; everything else is taken cluster by
// cluster from the right, marks after their base. False (paragraph untouched) when the text
// holds no right-to-left letter.
bool VisualToReading(Paragraph& p) {
  const size_t n = p.chars.size();
  bool rtl = false;
  std::vector<FriBidiChar> str(n);
  for (size_t i = 0; i < n; ++i) {
    str[i] = p.chars[i].cp;
    const FriBidiCharType t = fribidi_get_bidi_type(str[i]);
    if (t == FRIBIDI_TYPE_RTL || t == FRIBIDI_TYPE_AL) rtl = true;
  }
  if (!rtl) return false;
  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  std::vector<FriBidiLevel> levels(n);
  fribidi_get_bidi_types(str.data(), FriBidiStrIndex(n), types.data());
  fribidi_get_bracket_types(str.data(), FriBidiStrIndex(n), types.data(), brackets.data());
  FriBidiParType dir = FRIBIDI_PAR_RTL;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), FriBidiStrIndex(n), &dir,
                                          levels.data()) == 0)
    return false;

  const std::vector<bool> start = ClusterStarts(p.chars);
  std::vector<std::pair<size_t, size_t>> clusters;  // [begin, end) in display order
  for (size_t i = 0; i < n; ++i)
    if (start[i]) clusters.emplace_back(i, i + 1);
    else clusters.back().second = i + 1;
  auto reads_ltr = [&](size_t k) { return (levels[clusters[k].first] & 1) == 0; };

  std::vector<StyledChar> chars;
  std::vector<int> out_levels;
  chars.reserve(n);
  out_levels.reserve(n);
  for (size_t k = clusters.size(); k-- > 0;) {
    size_t first = k;
    if (reads_ltr(k))
      while (first > 0 && reads_ltr(first - 1)) --first;
    const int level = reads_ltr(k) ? 2 : 1;
    for (size_t i = clusters[first].first; i < clusters[k].second; ++i) {
      StyledChar c = p.chars[i];
      // RtlFix mirrored brackets for display; the shaper mirrors right-to-left runs itself.
      FriBidiChar mirrored = 0;
      if (level == 1 && fribidi_get_mirror_char(c.cp, &mirrored)) c.cp = mirrored;
      chars.push_back(c);
      out_levels.push_back(level);
    }
    k = first;
  }
  p.chars = std::move(chars);
  p.levels = std::move(out_levels);
  p.base_level = 1;
  return true;
}

}  // namespace

struct TextService::Impl {
  explicit Impl(std::filesystem::path dir) : fonts(std::move(dir)) {}
  FontChain fonts;
  std::map<std::pair<std::string, int>, Bitmap> emoji_cache;
  // Set while best fit tries sizes: lines are then as tall as the Latin line (see MeasureItem).
  bool fitting = false;
  // What layout asks of a font, kept apart from the font: best fit tries several sizes per
  // label, and a file keeps only a few fonts open, resized as sizes come and go.
  struct Metrics {
    int width = 0, ascent = 0, height = 0;
  };
  std::unordered_map<std::string, Metrics> run_metrics;   // font, direction, script and text
  std::map<std::pair<int, bool>, Metrics> ref_metrics;    // the reference font by size and bold
  // Before each request: the measures kept are bounded.
  void Tidy();
  const Metrics* RefMetrics(int size, bool bold);
  const Metrics* RunMetrics(const Paragraph& p, const Item& item);

  std::vector<Paragraph> Prepare(const TextRequest& req);
  Block Layout(const std::vector<Paragraph>& paras, const TextRequest& req, int size, int wrap_w);
  int ChooseSize(const std::vector<Paragraph>& paras, const TextRequest& req);
  TTF_Font* RefFont(int size, bool bold);
  void MeasureItem(const Paragraph& p, Item& item);
  int MeasureRange(const Paragraph& p, size_t a, size_t b);
  std::vector<Item> SplitItems(const Paragraph& p, size_t a, size_t b);
  Line MakeLine(const Block& block, size_t para, size_t a, size_t b, int size);
  const Bitmap* EmojiBitmap(const std::string& utf8, int height);
  void Draw(Bitmap* out, const Block& block, const Line& line, int x, int baseline,
            std::vector<SpriteBox>& sprites);
  RenderedText Run(const TextRequest& req, bool draw);
};

namespace {

int ScaledSize(int tag_size, int base, int used) {
  if (base <= 0) return std::clamp(used, kMinPixelSize, kMaxPixelSize);
  const double s = double(tag_size) * double(used) / double(base);
  return std::clamp(int(std::lround(s)), kMinPixelSize, kMaxPixelSize);
}

void SetShaping(TTF_Font* f, int level, char32_t first_cp) {
  TTF_SetFontDirection(f, (level & 1) ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(f, ScriptTag(first_cp));
}

char32_t FirstStrong(const Paragraph& p, size_t a, size_t b) {
  for (size_t i = a; i < b; ++i)
    if (ScriptOf(p.chars[i].cp) != Script::Common) return p.chars[i].cp;
  return a < b ? p.chars[a].cp : U'a';
}

std::string RangeUtf8(const Paragraph& p, size_t a, size_t b) {
  std::string s;
  for (size_t i = a; i < b; ++i) AppendUtf8(s, p.chars[i].cp);
  return s;
}

// Composites a TTF surface (ARGB8888) onto a straight-alpha bitmap at (x, y).
void Blend(Bitmap& dst, const uint8_t* src_rgba, int sw, int sh, int x, int y, uint8_t alpha,
           bool use_tint, Color tint) {
  for (int sy = 0; sy < sh; ++sy) {
    const int dy = y + sy;
    if (dy < 0 || dy >= dst.height) continue;
    for (int sx = 0; sx < sw; ++sx) {
      const int dx = x + sx;
      if (dx < 0 || dx >= dst.width) continue;
      const uint8_t* s = src_rgba + (size_t(sy) * size_t(sw) + size_t(sx)) * 4;
      const uint32_t sa = uint32_t(s[3]) * alpha / 255;
      if (sa == 0) continue;
      const uint32_t sr = use_tint ? tint.r : s[0];
      const uint32_t sg = use_tint ? tint.g : s[1];
      const uint32_t sb = use_tint ? tint.b : s[2];
      uint8_t* d = dst.at(dx, dy);
      const uint32_t da = d[3];
      if (da == 0 || sa == 255) {  // nothing below, or fully covered: a plain copy
        d[0] = uint8_t(sr), d[1] = uint8_t(sg), d[2] = uint8_t(sb), d[3] = uint8_t(sa);
        continue;
      }
      const uint32_t keep = da * (255 - sa);  // scaled by 255
      const uint32_t oa255 = sa * 255 + keep;
      d[0] = uint8_t((sr * sa * 255 + d[0] * keep + oa255 / 2) / oa255);
      d[1] = uint8_t((sg * sa * 255 + d[1] * keep + oa255 / 2) / oa255);
      d[2] = uint8_t((sb * sa * 255 + d[2] * keep + oa255 / 2) / oa255);
      d[3] = uint8_t((oa255 + 127) / 255);
    }
  }
}

// Copies a TTF surface into RGBA bytes.
std::vector<uint8_t> SurfaceRgba(SDL_Surface* surf) {
  std::vector<uint8_t> px(size_t(surf->w) * size_t(surf->h) * 4);
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
  if (!conv) return {};
  SDL_LockSurface(conv);
  for (int y = 0; y < conv->h; ++y)
    std::memcpy(&px[size_t(y) * size_t(conv->w) * 4],
                static_cast<uint8_t*>(conv->pixels) + size_t(y) * size_t(conv->pitch),
                size_t(conv->w) * 4);
  SDL_UnlockSurface(conv);
  SDL_FreeSurface(conv);
  return px;
}

// Area-averaged downscale (premultiplied, so edges do not darken) of straight RGBA pixels.
Bitmap ScaleRgba(const std::vector<uint8_t>& src, int sw, int sh, int dw, int dh) {
  Bitmap out(dw, dh);
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return out;
  const double fx = double(sw) / dw, fy = double(sh) / dh;
  const int nx = std::max(1, int(std::ceil(fx)) * 2), ny = std::max(1, int(std::ceil(fy)) * 2);
  for (int y = 0; y < dh; ++y) {
    for (int x = 0; x < dw; ++x) {
      double acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < ny; ++j) {
        const int sy = std::min(sh - 1, int((y + (j + 0.5) / ny) * fy));
        for (int i = 0; i < nx; ++i) {
          const int sx = std::min(sw - 1, int((x + (i + 0.5) / nx) * fx));
          const uint8_t* s = &src[(size_t(sy) * size_t(sw) + size_t(sx)) * 4];
          const double a = s[3] / 255.0;
          acc[0] += s[0] * a, acc[1] += s[1] * a, acc[2] += s[2] * a, acc[3] += a;
        }
      }
      uint8_t* d = out.at(x, y);
      const double n = double(nx) * ny;
      if (acc[3] > 0) {
        for (int c = 0; c < 3; ++c)
          d[c] = uint8_t(std::clamp(std::lround(acc[c] / acc[3]), 0L, 255L));
      }
      d[3] = uint8_t(std::clamp(std::lround(acc[3] / n * 255.0), 0L, 255L));
    }
  }
  return out;
}

}  // namespace

TTF_Font* TextService::Impl::RefFont(int size, bool bold) {
  for (FontSlot s : {FontSlot::Latin, FontSlot::Symbols, FontSlot::Cjk, FontSlot::Arabic}) {
    if (TTF_Font* f = fonts.Open(s, bold, size)) return f;
  }
  return nullptr;
}

std::vector<Paragraph> TextService::Impl::Prepare(const TextRequest& req) {
  StyledChar base;
  base.color = req.color;
  base.size = req.size;
  base.bold = req.bold;
  const std::vector<StyledChar> all = ParseRichText(Utf8ToUtf32(req.text), base, req.rich_text);

  std::vector<Paragraph> paras(1);
  for (const StyledChar& c : all) {
    if (c.cp == U'\n' && c.sprite < 0) {
      paras.emplace_back();
      continue;
    }
    if (c.cp == U'\r' && c.sprite < 0) continue;
    paras.back().chars.push_back(c);
  }

  for (Paragraph& p : paras) {
    const size_t n = p.chars.size();
    p.levels.assign(n, 0);
    p.slots.assign(n, FontSlot::Latin);
    p.cluster_start.assign(n, true);
    p.break_before.assign(n, false);
    if (req.direction == Direction::RightToLeft) p.base_level = 1;

    // Bidi levels for the whole paragraph; lines are reordered after breaking.
    if (n > 0 && req.direction == Direction::Visual) {
      VisualToReading(p);
    } else if (n > 0) {
      std::vector<FriBidiChar> str(n);
      for (size_t i = 0; i < n; ++i) str[i] = p.chars[i].cp;
      std::vector<FriBidiCharType> types(n);
      std::vector<FriBidiBracketType> brackets(n);
      std::vector<FriBidiLevel> levels(n);
      fribidi_get_bidi_types(str.data(), FriBidiStrIndex(n), types.data());
      fribidi_get_bracket_types(str.data(), FriBidiStrIndex(n), types.data(), brackets.data());
      FriBidiParType dir = req.direction == Direction::LeftToRight   ? FRIBIDI_PAR_LTR
                           : req.direction == Direction::RightToLeft ? FRIBIDI_PAR_RTL
                                                                     : FRIBIDI_PAR_ON;
      if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), FriBidiStrIndex(n),
                                              &dir, levels.data()) == 0) {
        Log::Warning("text: bidi levels failed; drawing the line left to right");
      } else {
        for (size_t i = 0; i < n; ++i) p.levels[i] = levels[i];
        p.base_level = FRIBIDI_DIR_TO_LEVEL(dir);
      }
    } else if (n == 0 && req.direction == Direction::Auto) {
      p.base_level = 0;
    }

    p.cluster_start = ClusterStarts(p.chars);

    // Font slots per cluster. Shared characters (spaces, digits, punctuation) stay with the font
    // of the text around them when it has them, so a run is not split at every space.
    std::optional<FontSlot> prev_slot;
    for (size_t i = 0; i < n;) {
      size_t j = i + 1;
      while (j < n && !p.cluster_start[j]) ++j;
      const char32_t cp = p.chars[i].cp;
      bool emoji = ScriptOf(cp) == Script::Emoji;
      for (size_t k = i + 1; k < j; ++k)
        if (p.chars[k].cp == 0xFE0F || p.chars[k].cp == 0x20E3) emoji = true;
      if (p.chars[i].sprite >= 0) emoji = false;
      FontSlot slot;
      if (emoji && fonts.Available(FontSlot::Emoji)) {
        slot = FontSlot::Emoji;
      } else if (ScriptOf(cp) == Script::Common) {
        // The neighbour on the same bidi level decides, so that a space between a Latin and an
        // Arabic word joins the run it is drawn in.
        std::optional<FontSlot> ctx;
        if (prev_slot && i > 0 && p.levels[i - 1] == p.levels[i]) ctx = prev_slot;
        if (!ctx || *ctx == FontSlot::Emoji) {
          for (size_t k = j; k < n; ++k) {
            const Script s = ScriptOf(p.chars[k].cp);
            if (s != Script::Common && s != Script::Emoji) {
              if (p.levels[k] == p.levels[i]) ctx = fonts.PreferredSlot(s);
              break;
            }
          }
        }
        if (!ctx) ctx = prev_slot;
        FontSlot want = ctx && *ctx != FontSlot::Emoji ? *ctx : FontSlot::Latin;
        slot = fonts.Covers(want, cp) ? want : fonts.SlotFor(cp, FontSlot::Latin);
      } else {
        slot = fonts.SlotFor(cp, fonts.PreferredSlot(ScriptOf(cp)));
      }
      for (size_t k = i; k < j; ++k) p.slots[k] = slot;
      prev_slot = slot;
      i = j;
    }

    // Line-break opportunities (a break is allowed before character i):
    // - after a run of spaces;
    // - between two CJK characters, emoji or sprites, unless the next may not start a line
    //   (closing punctuation, small kana) or the previous may not end one (opening brackets);
    // - Thai, which has no spaces: before a consonant or a leading vowel, unless it follows a
    //   leading vowel or carries the silent mark (it then closes the syllable before it).
    for (size_t i = 1; i < n; ++i) {
      if (!p.cluster_start[i]) continue;
      const char32_t c = p.chars[i].cp, prev = p.chars[i - 1].cp;
      size_t prev_base = i - 1;
      while (prev_base > 0 && !p.cluster_start[prev_base]) --prev_base;
      const char32_t pb = p.chars[prev_base].cp;
      if (IsSpace(c)) continue;
      if (IsSpace(prev)) {
        p.break_before[i] = true;
        continue;
      }
      auto ideographic = [&](size_t k) {
        const Script s = ScriptOf(p.chars[k].cp);
        return s == Script::Cjk || s == Script::Emoji || p.chars[k].sprite >= 0;
      };
      if ((ideographic(i) || ideographic(prev_base)) && !IsNoLineStart(c) && !IsNoLineEnd(pb)) {
        p.break_before[i] = true;
        continue;
      }
      if (ScriptOf(c) == Script::Thai && ScriptOf(pb) == Script::Thai &&
          (IsThaiConsonant(c) || IsThaiLeadingVowel(c)) && !IsThaiLeadingVowel(pb)) {
        bool silent = false;
        for (size_t k = i + 1; k < n && !p.cluster_start[k]; ++k)
          if (p.chars[k].cp == kThaiSilentMark) silent = true;
        p.break_before[i] = !silent;
      }
    }
  }
  return paras;
}

std::vector<Item> TextService::Impl::SplitItems(const Paragraph& p, size_t a, size_t b) {
  std::vector<Item> items;
  for (size_t i = a; i < b; ++i) {
    const StyledChar& c = p.chars[i];
    Item key;
    key.begin = i;
    key.end = i + 1;
    key.slot = p.slots[i];
    key.size = c.size;
    key.bold = c.bold;
    key.color = c.color;
    key.level = p.levels[i];
    key.sprite = c.sprite;
    if (!items.empty()) {
      Item& last = items.back();
      const bool same = last.slot == key.slot && last.size == key.size && last.bold == key.bold &&
                        last.color == key.color && last.level == key.level && last.sprite < 0 &&
                        key.sprite < 0;
      // Marks always stay with their base, whatever their style.
      if (same || !p.cluster_start[i]) {
        last.end = i + 1;
        continue;
      }
    }
    items.push_back(key);
  }
  return items;
}

void TextService::Impl::Tidy() {
  if (run_metrics.size() > kMeasuresKept) run_metrics.clear();
}

const TextService::Impl::Metrics* TextService::Impl::RefMetrics(int size, bool bold) {
  const auto key = std::make_pair(size, bold);
  if (auto it = ref_metrics.find(key); it != ref_metrics.end()) return &it->second;
  TTF_Font* ref = RefFont(size, bold);
  if (!ref) return nullptr;
  return &ref_metrics.emplace(key, Metrics{0, TTF_FontAscent(ref), TTF_FontHeight(ref)})
              .first->second;
}

const TextService::Impl::Metrics* TextService::Impl::RunMetrics(const Paragraph& p, const Item& item) {
  const std::string s = RangeUtf8(p, item.begin, item.end);
  const char32_t first = FirstStrong(p, item.begin, item.end);
  std::string key = std::to_string(int(item.slot)) + (item.bold ? 'b' : 'r') +
                    std::to_string(item.size) + ((item.level & 1) ? 'R' : 'L') + ScriptTag(first);
  key += '\0';
  key += s;
  if (auto it = run_metrics.find(key); it != run_metrics.end()) return &it->second;
  TTF_Font* f = fonts.Open(item.slot, item.bold, item.size);
  if (!f) return nullptr;
  SetShaping(f, item.level, first);
  int w = 0, h = 0;
  TTF_SizeUTF8(f, s.c_str(), &w, &h);
  return &run_metrics.emplace(std::move(key), Metrics{w, TTF_FontAscent(f), TTF_FontHeight(f)})
              .first->second;
}

void TextService::Impl::MeasureItem(const Paragraph& p, Item& item) {
  const Metrics* ref = RefMetrics(item.size, item.bold);
  const int ref_h = ref ? ref->height : item.size;
  const int ref_asc = ref ? ref->ascent : item.size;
  if (item.sprite >= 0) {
    item.width = ref_h;
    item.ascent = ref_asc;
    item.descent = ref_h - ref_asc;
    return;
  }
  const Metrics* m = RunMetrics(p, item);
  if (!m) {
    item.width = item.ascent = item.descent = 0;
    return;
  }
  if (item.slot == FontSlot::Emoji) {
    // Emoji are drawn at the height of the text's own font.
    const int native = std::max(1, m->height);
    item.width = int(std::lround(double(m->width) * ref_h / native));
    item.ascent = ref_asc;
    item.descent = ref_h - ref_asc;
    return;
  }
  item.width = m->width;
  item.ascent = m->ascent;
  item.descent = m->height - item.ascent;
  // The Arabic face reserves room for stacked marks, a line half as tall again as the Latin
  // one; fitted by it, every Arabic label came out far smaller than its English one. Its
  // letters sit within the Latin line, so best fit measures that; the drawing keeps the face's.
  if (fitting && ref && item.slot == FontSlot::Arabic) {
    item.ascent = std::min(item.ascent, ref_asc);
    item.descent = std::min(item.descent, ref_h - ref_asc);
  }
}

int TextService::Impl::MeasureRange(const Paragraph& p, size_t a, size_t b) {
  int w = 0;
  for (Item& it : SplitItems(p, a, b)) {
    MeasureItem(p, it);
    w += it.width;
  }
  return w;
}

Line TextService::Impl::MakeLine(const Block& block, size_t para, size_t a, size_t b, int size) {
  const Paragraph& p = block.paras[para];
  Line line;
  line.para = para;
  while (b > a && IsSpace(p.chars[b - 1].cp)) --b;
  line.begin = a;
  line.end = b;
  std::vector<Item> items = SplitItems(p, a, b);
  for (Item& it : items) {
    MeasureItem(p, it);
    line.width += it.width;
    line.ascent = std::max(line.ascent, it.ascent);
    line.descent = std::max(line.descent, it.descent);
  }
  if (items.empty()) {
    const int base_size = p.chars.empty() ? size : p.chars[a < p.chars.size() ? a : 0].size;
    if (const Metrics* ref = RefMetrics(base_size, false)) {
      line.ascent = ref->ascent;
      line.descent = ref->height - line.ascent;
    }
  }
  // Rule L2: from the highest level down to the lowest odd one, reverse every run of items at
  // that level or above.
  int max_level = 0, min_odd = 1 << 30;
  for (const Item& it : items) {
    max_level = std::max(max_level, it.level);
    if (it.level & 1) min_odd = std::min(min_odd, it.level);
  }
  for (int lev = max_level; lev >= min_odd && lev > 0; --lev) {
    for (size_t i = 0; i < items.size();) {
      if (items[i].level < lev) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < items.size() && items[j].level >= lev) ++j;
      std::reverse(items.begin() + std::ptrdiff_t(i), items.begin() + std::ptrdiff_t(j));
      i = j;
    }
  }
  line.items = std::move(items);
  return line;
}

Block TextService::Impl::Layout(const std::vector<Paragraph>& paras, const TextRequest& req,
                                int size, int wrap_w) {
  Block block;
  // The base size and every <size> tag scale together (best fit).
  block.paras = paras;
  for (Paragraph& p : block.paras)
    for (StyledChar& c : p.chars) c.size = ScaledSize(c.size, req.size, size);

  for (size_t pi = 0; pi < block.paras.size(); ++pi) {
    const Paragraph& p = block.paras[pi];
    const size_t n = p.chars.size();
    if (n == 0 || wrap_w <= 0) {
      block.lines.push_back(MakeLine(block, pi, 0, n, size));
      continue;
    }
    // Greedy filling, segment by segment (a segment runs from one break opportunity to the next).
    size_t line_start = 0;
    int line_w = 0;  // advance of the line so far, trailing spaces included
    size_t seg_start = 0;
    while (seg_start < n) {
      size_t seg_end = seg_start + 1;
      while (seg_end < n && !p.break_before[seg_end]) ++seg_end;
      size_t trimmed = seg_end;
      while (trimmed > seg_start && IsSpace(p.chars[trimmed - 1].cp)) --trimmed;
      const int w_trim = MeasureRange(p, seg_start, trimmed);
      const int w_full = trimmed == seg_end ? w_trim : MeasureRange(p, seg_start, seg_end);
      if (line_w + w_trim <= wrap_w) {
        line_w += w_full;
        seg_start = seg_end;
        continue;
      }
      if (seg_start > line_start) {  // break before this segment
        block.lines.push_back(MakeLine(block, pi, line_start, seg_start, size));
        line_start = seg_start;
        line_w = 0;
        continue;
      }
      // A segment wider than the box on its own: break it between clusters.
      size_t k = seg_start;
      int w = 0;
      while (k < trimmed) {
        size_t c_end = k + 1;
        while (c_end < n && !p.cluster_start[c_end]) ++c_end;
        const int cw = MeasureRange(p, k, c_end);
        if (w + cw > wrap_w && k > seg_start) break;
        w += cw;
        k = c_end;
      }
      if (k >= trimmed) {  // one cluster wider than the box: it has the line to itself
        line_w = w_full;
        seg_start = seg_end;
        continue;
      }
      block.lines.push_back(MakeLine(block, pi, line_start, k, size));
      line_start = seg_start = k;
      line_w = 0;
    }
    if (line_start < n) block.lines.push_back(MakeLine(block, pi, line_start, n, size));
  }
  int top = 0;
  for (Line& l : block.lines) {
    l.top = top;
    block.width = std::max(block.width, l.width);
    block.height = top + l.height();
    top += int(std::lround(l.height() * double(req.line_spacing)));
    if (wrap_w > 0 && l.width > wrap_w) block.overflow_x = true;
  }
  return block;
}

namespace {

bool Fits(const Block& b, const TextRequest& req) {
  return !b.overflow_x && (req.box_width <= 0 || b.width <= req.box_width) &&
         (req.box_height <= 0 || b.height <= req.box_height);
}

int HAlignOffset(TextAnchor a, int box, int content) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return FloorDiv2(box - content);
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return box - content;
    default:
      return 0;
  }
}

int VAlignOffset(TextAnchor a, int box, int content) {
  switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      return FloorDiv2(box - content);
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      return box - content;
    default:
      return 0;
  }
}

}  // namespace

int TextService::Impl::ChooseSize(const std::vector<Paragraph>& paras, const TextRequest& req) {
  const int base = std::clamp(req.size, kMinPixelSize, kMaxPixelSize);
  if (!req.best_fit || (req.box_width <= 0 && req.box_height <= 0)) return base;
  int lo = std::clamp(req.best_fit_min, kMinPixelSize, kMaxPixelSize);
  int hi = std::clamp(req.best_fit_max, kMinPixelSize, kMaxPixelSize);
  if (lo > hi) std::swap(lo, hi);
  const int wrap_w = req.wrap ? req.box_width : 0;
  auto fits = [&](int s) {
    fitting = true;
    const bool ok = Fits(Layout(paras, req, s, wrap_w), req);
    fitting = false;
    return ok;
  };
  if (!fits(lo)) return lo;
  // Most labels fit at their largest size.
  if (lo == hi || fits(hi)) return hi;
  --hi;
  // Fitting is monotonic in the size, so the largest fitting size is found by bisection.
  while (lo < hi) {
    const int mid = lo + (hi - lo + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

const Bitmap* TextService::Impl::EmojiBitmap(const std::string& utf8, int height) {
  const auto key = std::make_pair(utf8, height);
  if (auto it = emoji_cache.find(key); it != emoji_cache.end()) return &it->second;
  TTF_Font* f = fonts.Open(FontSlot::Emoji, false, 0);
  if (!f || height <= 0) return nullptr;
  SetShaping(f, 0, U'a');
  SDL_Surface* surf = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surf) return nullptr;
  const int native = std::max(1, TTF_FontHeight(f));
  const int w = std::max(1, int(std::lround(double(surf->w) * height / native)));
  const int h = std::max(1, int(std::lround(double(surf->h) * height / native)));
  Bitmap scaled = ScaleRgba(SurfaceRgba(surf), surf->w, surf->h, w, h);
  SDL_FreeSurface(surf);
  return &emoji_cache.emplace(key, std::move(scaled)).first->second;
}

void TextService::Impl::Draw(Bitmap* out, const Block& block, const Line& line, int x, int baseline,
                             std::vector<SpriteBox>& sprites) {
  const Paragraph& p = block.paras[line.para];
  for (const Item& it : line.items) {
    const int top = baseline - it.ascent;
    if (it.sprite >= 0) {
      sprites.push_back({it.sprite, {x, top, it.width, it.ascent + it.descent}});
    } else if (out && it.width > 0) {
      const std::string s = RangeUtf8(p, it.begin, it.end);
      if (it.slot == FontSlot::Emoji) {
        if (const Bitmap* bmp = EmojiBitmap(s, it.ascent + it.descent))
          Blend(*out, bmp->pixels.data(), bmp->width, bmp->height, x, top, it.color.a, false, {});
      } else if (TTF_Font* f = fonts.Open(it.slot, it.bold, it.size)) {
        SetShaping(f, it.level, FirstStrong(p, it.begin, it.end));
        const SDL_Color fg{it.color.r, it.color.g, it.color.b, 255};
        if (SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), fg)) {
          const std::vector<uint8_t> rgba = SurfaceRgba(surf);
          if (!rgba.empty())
            Blend(*out, rgba.data(), surf->w, surf->h, x, baseline - TTF_FontAscent(f), it.color.a,
                  true, it.color);
          SDL_FreeSurface(surf);
        }
      }
    }
    x += it.width;
  }
}

RenderedText TextService::Impl::Run(const TextRequest& req, bool draw) {
  Tidy();
  RenderedText result;
  TextLayout& lay = result.layout;
  const std::vector<Paragraph> paras = Prepare(req);
  const int size = ChooseSize(paras, req);
  const int wrap_w = req.wrap ? req.box_width : 0;
  const Block block = Layout(paras, req, size, wrap_w);
  lay.font_size = size;
  lay.preferred_width = wrap_w > 0 ? Layout(paras, req, size, 0).width : block.width;
  lay.preferred_height = block.height;
  lay.fits = Fits(block, req);

  const int W = req.box_width > 0 ? req.box_width : block.width;
  const int H = req.box_height > 0 ? req.box_height : block.height;
  const bool truncate = req.overflow == Overflow::Truncate;
  size_t kept = block.lines.size();
  if (truncate && req.box_height > 0) {
    kept = 0;
    while (kept < block.lines.size() &&
           block.lines[kept].top + block.lines[kept].height() <= req.box_height)
      ++kept;
    if (kept < block.lines.size()) lay.fits = false;
  }
  const int shown_h = kept == 0 ? 0 : block.lines[kept - 1].top + block.lines[kept - 1].height();
  const int vy = VAlignOffset(req.alignment, H, shown_h);

  int left = 0, top = 0, right = W, bottom = H;
  std::vector<int> xs(kept);
  for (size_t i = 0; i < kept; ++i) {
    const Line& l = block.lines[i];
    xs[i] = HAlignOffset(req.alignment, W, l.width);
    left = std::min(left, xs[i]);
    right = std::max(right, xs[i] + l.width);
    top = std::min(top, vy + l.top);
    bottom = std::max(bottom, vy + l.top + l.height());
  }
  if (truncate) left = top = 0, right = W, bottom = H;
  const int ox = -left, oy = -top;
  lay.text_box = {ox, oy, W, H};
  if (draw) result.bitmap = Bitmap(std::max(0, right - left), std::max(0, bottom - top));
  for (size_t i = 0; i < kept; ++i) {
    const Line& l = block.lines[i];
    const Paragraph& p = block.paras[l.para];
    TextLine info;
    info.box = {xs[i] + ox, vy + l.top + oy, l.width, l.height()};
    info.baseline = info.box.y + l.ascent;
    info.right_to_left = (p.base_level & 1) != 0;
    for (size_t k = l.begin; k < l.end; ++k) AppendUtf8(info.text, p.chars[k].cp);
    Draw(draw && !result.bitmap.empty() ? &result.bitmap : nullptr, block, l, info.box.x,
         info.baseline, lay.sprites);
    lay.lines.push_back(std::move(info));
  }
  return result;
}

TextService& TextService::Get() {
  static TextService service;
  return service;
}

TextService::TextService(std::filesystem::path fonts_dir)
    : impl_(std::make_unique<Impl>(std::move(fonts_dir))) {}

TextService::~TextService() = default;

RenderedText TextService::Render(const TextRequest& request) {
  return impl_->Run(request, true);
}

TextLayout TextService::Measure(const TextRequest& request) {
  return impl_->Run(request, false).layout;
}

std::vector<ShapingRun> TextService::Runs(const TextRequest& request) {
  std::vector<ShapingRun> runs;
  impl_->Tidy();
  const std::vector<Paragraph> paras = impl_->Prepare(request);
  const int size = impl_->ChooseSize(paras, request);
  const Block block = impl_->Layout(paras, request, size, request.wrap ? request.box_width : 0);
  for (size_t li = 0; li < block.lines.size(); ++li) {
    const Line& l = block.lines[li];
    for (const Item& it : l.items) {
      ShapingRun r;
      r.text = RangeUtf8(block.paras[l.para], it.begin, it.end);
      if (it.sprite < 0) {
        if (auto face = impl_->fonts.Face(it.slot, it.bold))
          r.font_file = std::filesystem::path(face->path).filename().string();
      }
      r.pixel_size = it.size;
      r.level = it.level;
      r.line = int(li);
      runs.push_back(std::move(r));
    }
  }
  return runs;
}

FontChain& TextService::Fonts() {
  return impl_->fonts;
}

}  // namespace brelm::engine::text
