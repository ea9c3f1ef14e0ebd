// The back-end independent half of the renderer: the design canvas, clipping, frames and the
// meshes behind quads, nine-slices and filled images.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/platform/log.h"
#include "engine/render/render.h"

namespace brelm::engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

float Clamp01(float v) {
  return std::clamp(v, 0.f, 1.f);
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

PointF UvAt(const RectF& uv, float s, float t) {
  return {uv.x + uv.w * s, uv.y + uv.h * t};
}

float Length(PointF v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// Source pixels to uv; an empty source means the whole texture.
RectF SourceUv(const Texture& tex, RectF src) {
  // Callers check Drawable first, which keeps the divisions below away from a zero size. In a
  // 64x64 texture, src {32, 0, 32, 64} becomes {0.5, 0, 0.5, 1}.
  if (src.empty()) return {0, 0, 1, 1};
  const float w = float(tex.width()), h = float(tex.height());
  return {src.x / w, src.y / h, src.w / w, src.h / h};
}

// A texture that outlived its renderer reads as empty, so the size is checked as well as the
// pointer.
bool Drawable(const TexturePtr& tex) {
  return tex && tex->width() > 0 && tex->height() > 0;
}

ColorF WithAlpha(ColorF c, float alpha) {
  c.a *= alpha;
  return c;
}

// Appends the sub-quad spanning fractions [s0, s1] x [t0, t1] of `q`.
void AppendSub(Mesh& out, const Quad& q, const RectF& uv, float s0, float t0, float s1, float t1,
               ColorF color) {
  if (s1 <= s0 || t1 <= t0) return;
  // Indices count from the vertices already in the mesh, so several pieces can be appended to one
  // mesh.
  const int base = int(out.vertices.size());
  const float ss[4] = {s0, s1, s1, s0};
  const float ts[4] = {t0, t0, t1, t1};
  for (int i = 0; i < 4; ++i)
    out.vertices.push_back({q.At(ss[i], ts[i]), color, UvAt(uv, ss[i], ts[i])});
  // Two triangles sharing the diagonal from top-left to bottom-right.
  for (int i : {0, 1, 2, 0, 2, 3}) out.indices.push_back(base + i);
}

// Where the ray from the centre at `degrees` (y down, 0 = right) leaves the unit square, in
// fractions of the square.
PointF SquareEdge(double degrees) {
  const double a = degrees * kPi / 180.0;
  const double dx = std::cos(a), dy = std::sin(a);
  // Stretches the direction until its larger component reaches 0.5, the distance from centre to
  // side. At 45 degrees both reach it, giving the corner (1, 1); the clamp below removes rounding
  // overshoot.
  const double k = 0.5 / std::max(std::fabs(dx), std::fabs(dy));
  return {float(std::clamp(0.5 + dx * k, 0.0, 1.0)), float(std::clamp(0.5 + dy * k, 0.0, 1.0))};
}

}  // namespace

RectF RectF::Intersect(const RectF& a, const RectF& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
  // Rectangles that merely touch count as not overlapping.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

Quad Quad::FromRect(const RectF& r) {
  return {{{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}}};
}

Quad Quad::Rotated(float degrees, PointF pivot) const {
  const double a = double(degrees) * kPi / 180.0;
  const float c = float(std::cos(a)), s = float(std::sin(a));
  Quad out;
  for (int i = 0; i < 4; ++i) {
    const PointF d = p[i] - pivot;
    // With y down this turns clockwise: at 90 degrees an offset of (1, 0), right, becomes (0, 1),
    // down.
    out.p[i] = {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
  }
  return out;
}

// Interpolates along the top and bottom edges by s, then between those two points by t, so it
// follows rotated and skewed quads too.
PointF Quad::At(float s, float t) const {
  const PointF top{Lerp(p[0].x, p[1].x, s), Lerp(p[0].y, p[1].y, s)};
  const PointF bottom{Lerp(p[3].x, p[2].x, s), Lerp(p[3].y, p[2].y, s)};
  return {Lerp(top.x, bottom.x, t), Lerp(top.y, bottom.y, t)};
}

CanvasMapping CanvasMapping::For(int output_w, int output_h) {
  CanvasMapping m;
  m.output_w = std::max(0, output_w);
  m.output_h = std::max(0, output_h);
  m.design_w = Renderer::kDesignWidth;
  // A minimised or not yet sized output keeps scale 1 and offset 0, so ToDesign does not divide by
  // zero.
  if (m.output_w == 0 || m.output_h == 0) {
    m.design_h = Renderer::kDesignMinHeight;
    return m;
  }
  // Wider than 9:16: keep 1080 x 1920 and centre it between bars.
  if (double(m.output_w) * Renderer::kDesignMinHeight >
      double(m.output_h) * Renderer::kDesignWidth) {
    // A 1920x1080 output gets scale 1080 / 1920 = 0.5625, a canvas 607.5 pixels wide and bars of
    // 656.25 pixels.
    m.design_h = Renderer::kDesignMinHeight;
    m.scale = float(m.output_h) / Renderer::kDesignMinHeight;
    m.offset_x = (float(m.output_w) - Renderer::kDesignWidth * m.scale) / 2;
  } else {
    // Exactly 9:16 lands here too. The width fills the output and the height follows: 1080x2400
    // gives scale 1 and a canvas 2400 units high. The canvas fills the output's height in both
    // branches, so offset_y stays 0.
    m.scale = float(m.output_w) / Renderer::kDesignWidth;
    m.design_h = float(m.output_h) / m.scale;
  }
  return m;
}

PointF CanvasMapping::ToDesign(PointF pixel) const {
  return {(pixel.x - offset_x) / scale, (pixel.y - offset_y) / scale};
}

PointF CanvasMapping::ToPixel(PointF design) const {
  return {offset_x + design.x * scale, offset_y + design.y * scale};
}

// ---- mesh builders

void AppendQuad(Mesh& out, const Quad& q, const RectF& uv, ColorF color) {
  AppendSub(out, q, uv, 0, 0, 1, 1, color);
}

void AppendNineSlice(Mesh& out, const Quad& q, const Borders& units, const RectF& uv,
                     const Borders& border_uv, ColorF color) {
  // Measured along the quad's own edges, so a rotated quad gets the same borders as an upright
  // one.
  const float width = Length(q.p[1] - q.p[0]);
  const float height = Length(q.p[3] - q.p[0]);
  if (width <= 0 || height <= 0) return;
  float l = std::max(0.f, units.left), r = std::max(0.f, units.right);
  float t = std::max(0.f, units.top), b = std::max(0.f, units.bottom);
  // Too small for its corners: shrink both borders of that axis by the same factor.
  if (l + r > width) {
    // With a width of 100 and borders of 80 and 80, k is 0.625 and both become 50, leaving no
    // centre column.
    const float k = width / (l + r);
    l *= k;
    r *= k;
  }
  if (t + b > height) {
    const float k = height / (t + b);
    t *= k;
    b *= k;
  }
  // Written so that borders meeting in the middle give the very same fraction.
  const float s[4] = {0, l / width, std::max(l / width, (width - r) / width), 1};
  const float tt[4] = {0, t / height, std::max(t / height, (height - b) / height), 1};
  // These cuts ignore any shrinking above, so a small quad shows its whole corner pictures scaled
  // down, not cropped.
  const float us[4] = {uv.x, uv.x + border_uv.left, uv.right() - border_uv.right, uv.right()};
  const float vs[4] = {uv.y, uv.y + border_uv.top, uv.bottom() - border_uv.bottom, uv.bottom()};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Borders of zero, or borders that meet, leave columns or rows without area; they add no
      // vertices.
      if (s[col + 1] <= s[col] || tt[row + 1] <= tt[row]) continue;
      const int base = int(out.vertices.size());
      const int cs[4] = {col, col + 1, col + 1, col};
      const int rs[4] = {row, row, row + 1, row + 1};
      for (int i = 0; i < 4; ++i)
        out.vertices.push_back({q.At(s[cs[i]], tt[rs[i]]), color, {us[cs[i]], vs[rs[i]]}});
      for (int i : {0, 1, 2, 0, 2, 3}) out.indices.push_back(base + i);
    }
  }
}

void AppendFilled(Mesh& out, const Quad& q, const RectF& uv, const Fill& fill, ColorF color) {
  const float a = Clamp01(fill.amount);
  if (a <= 0) return;
  switch (fill.method) {
    case FillMethod::Horizontal:
      // Any origin other than Right fills from the left. Position and uv are cut by the same
      // fractions, so the picture is uncovered, not squeezed: a quarter from the right shows s
      // from 0.75 to 1.
      if (fill.origin == FillOrigin::Right)
        AppendSub(out, q, uv, 1 - a, 0, 1, 1, color);
      else
        AppendSub(out, q, uv, 0, 0, a, 1, color);
      return;
    case FillMethod::Vertical:
      // Any origin other than Top fills from the bottom, where t is 1.
      if (fill.origin == FillOrigin::Top)
        AppendSub(out, q, uv, 0, 0, 1, a, color);
      else
        AppendSub(out, q, uv, 0, 1 - a, 1, 1, color);
      return;
    case FillMethod::Radial360:
      break;
  }
  // A full circle is the plain quad, which needs no fan of triangles.
  if (a >= 1) {
    AppendSub(out, q, uv, 0, 0, 1, 1, color);
    return;
  }
  double start = 90;  // Bottom: straight down on screen
  if (fill.origin == FillOrigin::Right) start = 0;
  if (fill.origin == FillOrigin::Top) start = 270;
  if (fill.origin == FillOrigin::Left) start = 180;
  const double dir = fill.clockwise ? 1 : -1;  // y down: growing angles turn clockwise
  const double end = start + dir * 360.0 * a;

  // The swept outline: the start ray, every square corner passed, the end ray.
  std::vector<PointF> edge{SquareEdge(start)};
  // Corners lie at 45 degrees plus multiples of 90; this picks the first one past the start in the
  // direction of the sweep. From Bottom (90) that is 135 clockwise or 45 counter-clockwise.
  double corner = fill.clockwise ? 45 + 90 * std::floor((start - 45) / 90 + 1)
                                 : 45 + 90 * std::ceil((start - 45) / 90 - 1);
  // A clockwise quarter from Bottom ends at 180, so the corner at 135 is added and 225 is not. The
  // outline is bottom middle, bottom-left corner, left middle.
  while (fill.clockwise ? corner < end : corner > end) {
    edge.push_back(SquareEdge(corner));
    corner += dir * 90;
  }
  edge.push_back(SquareEdge(end));

  // The centre comes first and the outline points follow it, so triangle i joins the centre to
  // outline points i and i + 1. Three outline points make two triangles.
  const int centre = int(out.vertices.size());
  out.vertices.push_back({q.At(0.5f, 0.5f), color, UvAt(uv, 0.5f, 0.5f)});
  for (const PointF& e : edge) out.vertices.push_back({q.At(e.x, e.y), color, UvAt(uv, e.x, e.y)});
  for (int i = 0; i + 1 < int(edge.size()); ++i) {
    out.indices.push_back(centre);
    out.indices.push_back(centre + 1 + i);
    out.indices.push_back(centre + 2 + i);
  }
}

// ---- Renderer

Renderer::~Renderer() = default;

void Renderer::SetOutputSize(int w, int h) {
  if (w == mapping_.output_w && h == mapping_.output_h) return;
  mapping_ = CanvasMapping::For(w, h);
}

bool Renderer::RefreshOutputSize() {
  int w = 0, h = 0;
  QueryOutputSize(w, h);
  // Compared before SetOutputSize overwrites the old size in the mapping.
  const bool changed = w != mapping_.output_w || h != mapping_.output_h;
  SetOutputSize(w, h);
  return changed;
}

PointF Renderer::WindowToDesign(PointF window) const {
  PointF pixel = window;
  // Scales window points up to drawable pixels: in a window 540 wide with an output 1080 wide, x =
  // 270 becomes pixel 540. Without a known window size the point is taken as pixels already.
  if (window_w_ > 0 && window_h_ > 0) {
    pixel.x *= float(mapping_.output_w) / float(window_w_);
    pixel.y *= float(mapping_.output_h) / float(window_h_);
  }
  return mapping_.ToDesign(pixel);
}

TexturePtr Renderer::LoadTexture(std::span<const uint8_t> bytes, std::string_view name) {
  Bitmap bitmap = DecodeImage(bytes, name);
  // The decoder has already logged the reason, so nothing more is said here.
  if (bitmap.empty()) return nullptr;
  return CreateTexture(bitmap);
}

TexturePtr Renderer::LoadTextureFile(const std::filesystem::path& path) {
  Bitmap bitmap = LoadImageFile(path);
  if (bitmap.empty()) return nullptr;
  return CreateTexture(bitmap);
}

void Renderer::BeginFrame(ColorF clear) {
  RefreshOutputSize();
  // Must be set before ApplyClip, which does nothing outside a frame.
  in_frame_ = true;
  clips_.clear();
  // An empty list is what tells EndFrame to present the whole picture.
  regions_.clear();
  clip_empty_ = false;
  DoClear(clear, letterbox_);
  ApplyClip();
}

bool Renderer::BeginRegionFrame(ColorF clear, std::vector<RectI> regions) {
  // The result must be kept here: this call stores the new size, so the refresh inside BeginFrame
  // would no longer see a change.
  const bool resized = RefreshOutputSize();
  std::vector<RectI> kept;
  for (RectI r : regions) {
    // Both edges are clamped, not the size, so a region partly outside loses just that part: x =
    // -10 with w = 30 becomes 0 to 20.
    const int x0 = std::clamp(r.x, 0, mapping_.output_w), x1 = std::clamp(r.right(), 0, mapping_.output_w);
    const int y0 = std::clamp(r.y, 0, mapping_.output_h), y1 = std::clamp(r.bottom(), 0, mapping_.output_h);
    if (x1 > x0 && y1 > y0) kept.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  // The back-end is asked last, so its scratch picture is set up only when a region frame can
  // really go ahead.
  if (resized || kept.empty() || !DoBeginRegions(kept, clear, letterbox_)) {
    BeginFrame(clear);
    return false;
  }
  in_frame_ = true;
  clips_.clear();
  clip_empty_ = false;
  // Kept for EndFrame, which recognises a region frame by this list not being empty.
  regions_ = std::move(kept);
  ApplyClip();
  return true;
}

void Renderer::EndFrame() {
  if (!in_frame_) return;
  // Cleared first, so a second EndFrame does nothing.
  in_frame_ = false;
  // Leftover clips are dropped so that an unbalanced push does not narrow what CurrentClip reports
  // after the frame.
  if (!clips_.empty()) {
    Log::Warning("render: frame ended with " + std::to_string(clips_.size()) +
                 " clip rectangles still pushed");
    clips_.clear();
  }
  if (!regions_.empty()) {
    DoPresentRegions(regions_);
    regions_.clear();
    return;
  }
  DoPresent();
}

bool Renderer::SavePNG(const std::filesystem::path& path) {
  Bitmap picture = ReadPixels();
  if (picture.empty()) {
    Log::Error("render: nothing to save to '" + path.string() +
               "': this back-end keeps no picture");
    return false;
  }
  return SaveImagePNG(picture, path);
}

RectF Renderer::CurrentClip() const {
  RectF clip{0, 0, mapping_.design_w, mapping_.design_h};
  // The top entry is enough, since PushClip stored it already cut by those below.
  if (!clips_.empty()) clip = clips_.back();
  return clip;
}

void Renderer::PushClip(const RectF& r) {
  // An empty overlap is pushed too, so that the matching PopClip removes this entry and not the
  // one below.
  clips_.push_back(RectF::Intersect(CurrentClip(), r));
  ApplyClip();
}

void Renderer::PopClip() {
  if (clips_.empty()) {
    Log::Warning("render: PopClip without a matching PushClip");
    return;
  }
  clips_.pop_back();
  ApplyClip();
}

void Renderer::ApplyClip() {
  if (!in_frame_) return;
  const RectF c = CurrentClip();
  // Rounds the edges, not the width and height, so two clips sharing a design edge meet on the
  // same pixel with no gap or overlap.
  const PointF p0 = mapping_.ToPixel({c.x, c.y});
  const PointF p1 = mapping_.ToPixel({c.right(), c.bottom()});
  const int x0 = std::clamp(int(std::lround(p0.x)), 0, mapping_.output_w);
  const int y0 = std::clamp(int(std::lround(p0.y)), 0, mapping_.output_h);
  const int x1 = std::clamp(int(std::lround(p1.x)), 0, mapping_.output_w);
  const int y1 = std::clamp(int(std::lround(p1.y)), 0, mapping_.output_h);
  // An empty clip is not passed to the back-end; the flag makes Submit drop draws until a later
  // clip has area.
  clip_empty_ = c.empty() || x1 <= x0 || y1 <= y0;
  if (!clip_empty_) DoClip(x0, y0, x1 - x0, y1 - y0);
}

// The draw calls here all end in this gate, so clip and frame state are checked in one place
// before the back-end sees geometry.
void Renderer::Submit(Texture* tex, const Mesh& mesh, BlendMode blend) {
  if (!in_frame_ || clip_empty_ || mesh.vertices.empty()) return;
  DoGeometry(tex, mesh, blend);
}

void Renderer::DrawQuad(const TexturePtr& tex, const Quad& q, RectF src, ColorF tint, float alpha,
                        BlendMode blend) {
  if (!in_frame_ || !Drawable(tex)) return;
  const ColorF color = WithAlpha(tint, alpha);
  if (color.a <= 0) return;
  // The mesh is a member reused from draw to draw, so its vectors keep their memory between calls.
  scratch_.Clear();
  AppendQuad(scratch_, q, SourceUv(*tex, src), color);
  Submit(tex.get(), scratch_, blend);
}

void Renderer::FillQuad(const Quad& q, ColorF color, BlendMode blend) {
  if (!in_frame_ || color.a <= 0) return;
  scratch_.Clear();
  // There is no texture to sample, so the uv values are mere filler.
  AppendQuad(scratch_, q, {0, 0, 1, 1}, color);
  Submit(nullptr, scratch_, blend);
}

void Renderer::DrawMesh(const TexturePtr& tex, const Mesh& mesh, BlendMode blend) {
  if (!in_frame_) return;
  // A null texture means colours only, but a texture that has become empty drops the draw instead
  // of showing bare colours.
  if (tex && !Drawable(tex)) return;
  const size_t n = mesh.vertices.size();
  // Without indices the vertex count must be a multiple of 3; with them, the index count must be,
  // and each index must name an existing vertex. This protects the back-end from reading past the
  // vertices. An empty mesh passes and is dropped by Submit.
  if (mesh.indices.empty() ? n % 3 != 0
                           : std::any_of(mesh.indices.begin(), mesh.indices.end(),
                                         [n](int i) { return i < 0 || size_t(i) >= n; }) ||
                                 mesh.indices.size() % 3 != 0) {
    Log::Error("render: mesh dropped: " + std::to_string(n) + " vertices, " +
               std::to_string(mesh.indices.size()) + " indices do not make whole triangles");
    return;
  }
  Submit(tex.get(), mesh, blend);
}

void Renderer::DrawNineSlice(const TexturePtr& tex, const Quad& q, const Borders& borders,
                             RectF src, ColorF tint, float alpha, float units_per_pixel,
                             BlendMode blend) {
  if (!in_frame_ || !Drawable(tex)) return;
  const ColorF color = WithAlpha(tint, alpha);
  if (color.a <= 0) return;
  const float tw = float(tex->width()), th = float(tex->height());
  // The borders are needed twice: in design units for their size on the canvas, and as fractions
  // of the whole texture for sampling. A border of 16 in a 64 pixel texture at 2 units per pixel
  // is 32 units wide and 0.25 in uv.
  const Borders units{borders.left * units_per_pixel, borders.top * units_per_pixel,
                      borders.right * units_per_pixel, borders.bottom * units_per_pixel};
  const Borders uv_borders{borders.left / tw, borders.top / th, borders.right / tw,
                           borders.bottom / th};
  scratch_.Clear();
  AppendNineSlice(scratch_, q, units, SourceUv(*tex, src), uv_borders, color);
  Submit(tex.get(), scratch_, blend);
}

void Renderer::DrawFilled(const TexturePtr& tex, const Quad& q, const Fill& fill, RectF src,
                          ColorF tint, float alpha, BlendMode blend) {
  if (!in_frame_ || !Drawable(tex)) return;
  const ColorF color = WithAlpha(tint, alpha);
  if (color.a <= 0) return;
  scratch_.Clear();
  // A fill amount of 0 adds no vertices, and Submit then skips the draw.
  AppendFilled(scratch_, q, SourceUv(*tex, src), fill, color);
  Submit(tex.get(), scratch_, blend);
}

}  // namespace brelm::engine
