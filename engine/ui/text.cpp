#include "engine/ui/text.h"

#include "engine/ui/sprite_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/render/render.h"
#include "engine/text/text.h"
#include "engine/ui/hash.h"
#include "engine/ui/screen.h"

namespace brelm::engine {
namespace {

uint8_t To8(float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Draws `src` scaled into `box` of `dst` (straight alpha, "over").
void Composite(Bitmap& dst, const Bitmap& src, text::TextRect box) {
  if (src.empty() || box.w <= 0 || box.h <= 0) return;
  for (int y = 0; y < box.h; ++y) {
    int dy = box.y + y;
    if (dy < 0 || dy >= dst.height) continue;
    int sy = std::min(src.height - 1, y * src.height / box.h);
    for (int x = 0; x < box.w; ++x) {
      int dx = box.x + x;
      if (dx < 0 || dx >= dst.width) continue;
      int sx = std::min(src.width - 1, x * src.width / box.w);
      const uint8_t* s = src.at(sx, sy);
      uint8_t* d = dst.at(dx, dy);
      float sa = s[3] / 255.f, da = d[3] / 255.f;
      float oa = sa + da * (1 - sa);
      if (oa <= 0) continue;
      for (int c = 0; c < 3; ++c) d[c] = To8((s[c] / 255.f * sa + d[c] / 255.f * da * (1 - sa)) / oa);
      d[3] = To8(oa);
    }
  }
}

// The box of `bmp`'s pixels that show (alpha above 0); empty when none does.
text::TextRect InkBox(const Bitmap& bmp) {
  int x0 = bmp.width, y0 = bmp.height, x1 = -1, y1 = -1;
  for (int y = 0; y < bmp.height; ++y) {
    const uint8_t* row = bmp.at(0, y);
    int first = -1, last = -1;
    for (int x = 0; x < bmp.width; ++x)
      if (row[size_t(x) * 4 + 3] != 0) {
        if (first < 0) first = x;
        last = x;
      }
    if (first < 0) continue;
    x0 = std::min(x0, first), x1 = std::max(x1, last);
    y0 = std::min(y0, y), y1 = y;
  }
  if (x1 < 0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Bitmap Cut(const Bitmap& bmp, text::TextRect box) {
  Bitmap out(box.w, box.h);
  for (int y = 0; y < box.h; ++y)
    std::memcpy(out.at(0, y), bmp.at(box.x, box.y + y), size_t(box.w) * 4);
  return out;
}

bool PowerOfTwo(float f) {
  int e = 0;
  return f > 0 && std::frexp(f, &e) == 0.5f;
}

// On a grid of 1/256 and small: sums of such numbers and whole pixels are exact in float, so a
// quad moved by whole texels lands on pixels exactly as far from the unmoved one's.
bool OnFineGrid(float v) {
  const float f = v * 256.f;
  return std::fabs(v) < 8192.f && std::floor(f) == f;
}

}  // namespace

Text::Text() { raycastTarget = false; }

std::unique_ptr<Component> Text::Clone() const {
  auto t = std::make_unique<Text>();
  t->CopyText(*this);
  return t;
}

void Text::CopyText(const Text& f) {
  color = f.color;
  raycastTarget = f.raycastTarget;
  grey = f.grey;
  fontSize = f.fontSize;
  bold = f.bold;
  alignment = f.alignment;
  wrap = f.wrap;
  truncate = f.truncate;
  bestFit = f.bestFit;
  bestFitMin = f.bestFitMin;
  bestFitMax = f.bestFitMax;
  lineSpacing = f.lineSpacing;
  richText = f.richText;
  direction = f.direction;
  spriteSet = f.spriteSet;
  text_ = f.text_;
  SetEnabled(f.enabled());
}

void Text::SetText(const std::string& t) {
  if (t == text_) return;
  text_ = t;
  ++text_version_;
  SetVerticesDirty();
}

Text::Key Text::MakeKey(float scale) const {
  Key k;
  Vec2 size = const_cast<Text*>(this)->transform()->size();
  k.size = std::max(1, int(std::lround(fontSize * scale)));
  k.box_w = std::max(0, int(std::lround(size.x * scale)));
  k.box_h = std::max(0, int(std::lround(size.y * scale)));
  k.align = int(alignment);
  k.wrap = wrap;
  k.truncate = truncate;
  k.best = bestFit;
  k.best_min = std::max(1, int(std::lround(bestFitMin * scale)));
  k.best_max = std::max(1, int(std::lround(bestFitMax * scale)));
  k.rich = richText;
  k.bold = bold;
  k.spacing = lineSpacing;
  k.dir = int(shownDirection());
  k.r = To8(color.r);
  k.g = To8(color.g);
  k.b = To8(color.b);
  k.sprites = spriteSet.size();
  return k;
}

// A label drawn texel for pixel keeps only its ink: the rest of its box is clear (0, 0, 0, 0),
// which an unscaled copy leaves as it finds it. A label drawn scaled or turned is sampled
// across its box, so it keeps the whole box (as do labels whose place is not exact enough).
bool Text::DrawnTexelForPixel() const {
  RectTransform* rt = const_cast<Text*>(this)->transform();
  const Vec2 o = rt->LocalToWorld({0, 0}), ax = rt->LocalToWorld({1, 0}), ay = rt->LocalToWorld({0, 1});
  return ax.x - o.x == 1 && ax.y == o.y && ay.x == o.x && ay.y - o.y == 1;
}

bool Text::CutFits(const Rect& whole, const Rect& cut) const {
  RectTransform* rt = const_cast<Text*>(this)->transform();
  for (const Rect& r : {whole, cut})
    for (Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y + r.height}}) {
      const Vec2 w = rt->LocalToWorld(corner);
      if (!OnFineGrid(w.x) || !OnFineGrid(w.y)) return false;
    }
  return true;
}

void Text::PrepareTextures(Renderer& renderer) {
  float scale = renderer.Scale() > 0 ? renderer.Scale() : 1;
  Key k = MakeKey(scale);
  const std::string& shown = shownText();
  // Where the label lands follows from its transform chain alone: while that is unchanged, so
  // are the answers of the checks below (asked of every label on every drawn frame).
  const uint64_t chain = transform()->chainVersion();
  if (chain != placed_chain_ || scale != placed_scale_) {
    placed_plain_ = PowerOfTwo(scale) && DrawnTexelForPixel();
    placed_fits_ = placed_plain_ && CutFits(whole_local_, bitmap_local_);
    placed_chain_ = chain;
    placed_scale_ = scale;
  }
  const bool plain = placed_plain_;
  if (parked_) {
    // Still off the canvas: nothing of it is drawn, so no picture is needed.
    if (k == key_ && scale == scale_ && shown == key_text_ && chain == parked_chain_ &&
        UiScreen::Height() == parked_height_)
      return;
    parked_ = false;
  }
  if (texture_ && k == key_ && scale == scale_ && shown == key_text_) {
    // A cut picture only serves where it still lands exactly; a whole one serves anywhere, and
    // is cut once its label is drawn texel for pixel again (after a scale or turn).
    if (cut_ && plain && placed_fits_) return;
    if (!cut_ && !plain) {
      plain_ = false;
      return;
    }
    if (!cut_ && plain_) return;
  }
  key_ = k;
  key_text_ = shown;
  scale_ = scale;
  plain_ = plain;
  cut_ = false;
  if (shown.empty()) {
    texture_.reset();
    resolved_size_ = fontSize;
    return;
  }
  text::TextRequest req;
  req.text = shown;
  req.size = k.size;
  req.color = {k.r, k.g, k.b, 255};
  req.bold = bold;
  req.alignment = static_cast<text::TextAnchor>(k.align);
  req.box_width = k.box_w;
  req.box_height = k.box_h;
  req.wrap = wrap;
  req.overflow = truncate ? text::Overflow::Truncate : text::Overflow::Overflow;
  req.best_fit = bestFit;
  req.best_fit_min = k.best_min;
  req.best_fit_max = k.best_max;
  req.line_spacing = lineSpacing;
  req.rich_text = richText;
  req.direction = static_cast<text::Direction>(k.dir);
  text::RenderedText out = text::TextService::Get().Render(req);
  for (auto& sb : out.layout.sprites) {
    if (sb.index < 0 || size_t(sb.index) >= spriteSet.size() || !spriteSet[size_t(sb.index)]) continue;
    if (auto pixels = SpritePixels(spriteSet[size_t(sb.index)])) Composite(out.bitmap, *pixels, sb.box);
  }
  resolved_size_ = float(out.layout.font_size) / scale;
  if (out.bitmap.empty()) {
    texture_.reset();
    return;
  }
  Rect r = transform()->rect();
  float left = r.x - float(out.layout.text_box.x) / scale;
  float top = r.y + r.height + float(out.layout.text_box.y) / scale;
  float w = float(out.bitmap.width) / scale, h = float(out.bitmap.height) / scale;
  whole_local_ = bitmap_local_ = {left, top - h, w, h};
  placed_chain_ = 0;  // the rectangles CutFits checked have moved
  if (plain) {
    const text::TextRect ink = InkBox(out.bitmap);
    const Rect cut{left + float(ink.x) / scale, top - float(ink.y + ink.h) / scale, float(ink.w) / scale,
                   float(ink.h) / scale};
    if (ink.w > 0 && (ink.w < out.bitmap.width || ink.h < out.bitmap.height) && CutFits(whole_local_, cut)) {
      out.bitmap = Cut(out.bitmap, ink);
      bitmap_local_ = cut;
      cut_ = true;
    }
  }
  if (!texture_ || !texture_->Update(out.bitmap)) texture_ = renderer.CreateTexture(out.bitmap);
  SetVerticesDirty();
}

int64_t Text::ReleaseIfOffCanvas() {
  if (!texture_ || parked_ || bitmap_local_.width <= 0 || bitmap_local_.height <= 0) return 0;
  // The picture's quad is all that is drawn, and the canvas always clips.
  RectTransform* rt = transform();
  float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
  const Rect& b = bitmap_local_;
  for (Vec2 corner : {Vec2{b.x, b.y}, Vec2{b.x + b.width, b.y}, Vec2{b.x, b.y + b.height},
                      Vec2{b.x + b.width, b.y + b.height}}) {
    const Vec2 w = rt->LocalToWorld(corner);
    x0 = std::min(x0, w.x), x1 = std::max(x1, w.x);
    y0 = std::min(y0, w.y), y1 = std::max(y1, w.y);
  }
  const float height = UiScreen::Height();
  if (!(x0 >= UiScreen::Width() || x1 <= 0 || y0 >= height || y1 <= 0)) return 0;
  const int64_t bytes = int64_t(texture_->width()) * texture_->height() * 4;
  texture_.reset();
  parked_ = true;
  parked_chain_ = rt->chainVersion();
  parked_height_ = height;
  SetVerticesDirty();
  return bytes;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  if (!texture_ || bitmap_local_.width <= 0) return;
  // The picture carries the colour; the vertex only fades it.
  Color c{1, 1, 1, color.a};
  vh.AddQuad({bitmap_local_.x, bitmap_local_.y},
             {bitmap_local_.x + bitmap_local_.width, bitmap_local_.y + bitmap_local_.height}, c);
}

uint64_t Text::DrawHash() const {
  uint64_t h = HashMix(Graphic::DrawHash(), text_version_);
  h = HashMix(h, std::hash<std::string>{}(shownText()));
  for (float f : {fontSize, bestFitMin, bestFitMax, lineSpacing}) h = HashFloat(h, f);
  return HashMix(h, uint64_t(alignment) | (wrap << 4) | (truncate << 5) | (bestFit << 6) | (richText << 7) |
                        (bold << 8) | (uint64_t(direction) << 9) | (uint64_t(spriteSet.size()) << 12));
}

float Text::preferredWidth() const {
  if (shownText().empty()) return 0;
  text::TextRequest req;
  req.text = shownText();
  req.size = std::max(1, int(std::lround(fontSize)));
  req.bold = bold;
  req.wrap = false;
  req.rich_text = richText;
  req.direction = static_cast<text::Direction>(shownDirection());
  return float(text::TextService::Get().Measure(req).preferred_width);
}

float Text::preferredHeight() const {
  if (shownText().empty()) return 0;
  text::TextRequest req;
  req.text = shownText();
  req.size = std::max(1, int(std::lround(fontSize)));
  req.bold = bold;
  req.wrap = wrap;
  req.box_width = wrap ? std::max(0, int(std::lround(const_cast<Text*>(this)->transform()->size().x))) : 0;
  req.line_spacing = lineSpacing;
  req.rich_text = richText;
  req.direction = static_cast<text::Direction>(shownDirection());
  return float(text::TextService::Get().Measure(req).preferred_height);
}

}  // namespace brelm::engine
