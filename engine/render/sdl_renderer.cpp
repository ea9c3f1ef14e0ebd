// The SDL2 back-ends: a software surface (headless, golden images) and a window. Both draw every
// call as SDL_RenderGeometry triangles; the design-to-pixel scale is done here, not with
// SDL_RenderSetLogicalSize, so SDL never rewrites the event layer's mouse coordinates.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/render/backends.h"

namespace brelm::engine::render_detail {

namespace {

constexpr const char* kWindowTitle = "Brelm Match";
// FNV-1a over bytes: keys of draws.
struct Fnv {
  uint64_t value = 1469598103934665603ull;
  void Mix(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) value = (value ^ b[i]) * 1099511628211ull;
  }
};

// From this many texels a pixel on, a picture is sampled from its half-size copy.
constexpr float kHalfLevelTexels = 1.999f;

// Lives as long as the SDL renderer; textures hold it weakly so one that outlives the renderer
// does not free into a dead renderer.
struct Device {
  SDL_Renderer* renderer = nullptr;
  // The software renderer keeps textures in memory it lets us read: half-size copies are then
  // made from the texture itself the first time a draw wants one, instead of for every picture.
  bool lazy_half = false;
};

uint8_t ToByte(float v) {
  return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Straight-alpha 2x2 box filter, alpha-weighted so clear pixels do not darken the edges.
Bitmap HalfSize(const Bitmap& src) {
  Bitmap out(src.width / 2, src.height / 2);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      unsigned sum[3] = {0, 0, 0}, alpha = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const uint8_t* p = src.at(x * 2 + dx, y * 2 + dy);
          for (int c = 0; c < 3; ++c) sum[c] += unsigned(p[c]) * p[3];
          alpha += p[3];
        }
      uint8_t* o = out.at(x, y);
      for (int c = 0; c < 3; ++c) o[c] = alpha ? uint8_t((sum[c] + alpha / 2) / alpha) : 0;
      o[3] = uint8_t((alpha + 2) / 4);
    }
  return out;
}

void Refill(SDL_Texture* t, const Bitmap& bitmap, std::vector<uint8_t>& buffer) {
  // A streaming texture takes the converted pixels in place: no second copy of a big picture.
  int access = 0;
  void* data = nullptr;
  int pitch = 0;
  if (SDL_QueryTexture(t, nullptr, &access, nullptr, nullptr) == 0 &&
      access == SDL_TEXTUREACCESS_STREAMING && SDL_LockTexture(t, nullptr, &data, &pitch) == 0) {
    SDL_ConvertPixels(bitmap.width, bitmap.height, SDL_PIXELFORMAT_RGBA32, bitmap.pixels.data(),
                      bitmap.width * 4, SDL_PIXELFORMAT_ARGB8888, data, pitch);
    SDL_UnlockTexture(t);
    return;
  }
  buffer.resize(bitmap.pixels.size());
  SDL_ConvertPixels(bitmap.width, bitmap.height, SDL_PIXELFORMAT_RGBA32, bitmap.pixels.data(),
                    bitmap.width * 4, SDL_PIXELFORMAT_ARGB8888, buffer.data(), bitmap.width * 4);
  SDL_UpdateTexture(t, nullptr, buffer.data(), bitmap.width * 4);
}

// Uploads as ARGB8888: the target is XRGB, and same-layout blits take SDL's fast paths.
SDL_Texture* Upload(SDL_Renderer* r, const Bitmap& bitmap, std::vector<uint8_t>& buffer,
                    bool readable = false) {
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888,
                                     readable ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                     bitmap.width, bitmap.height);
  if (!t) {
    Log::Error(std::string("render: cannot create a texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  Refill(t, bitmap, buffer);
  return t;
}

// A picture and, for pictures of even size, a half-size copy. Headless frames draw design-size
// art at half scale; the copy turns those draws into unscaled blits, which SDL's software
// renderer does several times faster than a filtered downscale. UVs are fractions, so either
// level takes the same mesh.
class SdlTexture final : public Texture {
 public:
  SdlTexture(std::weak_ptr<Device> device) : Texture(0, 0), device_(std::move(device)) {}
  // Changes with every new picture, and never repeats across textures: a kept scaled copy
  // knows by it whether its picture is still the one it was made from.
  uint64_t version() const { return version_; }
  ~SdlTexture() override {
    if (device_.lock()) Free();
  }

  bool Set(const Bitmap& bitmap) {
    auto device = device_.lock();
    if (!device || bitmap.empty()) return false;
    std::vector<uint8_t> buffer;
    version_ = ++next_version_;
    if (full_ && bitmap.width == width_ && bitmap.height == height_) {
      // Same size (a label's new text): refill in place.
      Refill(full_, bitmap, buffer);
      if (half_) Refill(half_, HalfSize(bitmap), buffer);
      return true;
    }
    lazy_ = device->lazy_half;
    SDL_Texture* full = Upload(device->renderer, bitmap, buffer, lazy_);
    if (!full) return false;
    SDL_Texture* half = nullptr;
    const bool even =
        bitmap.width >= 2 && bitmap.height >= 2 && bitmap.width % 2 == 0 && bitmap.height % 2 == 0;
    if (even && !lazy_) half = Upload(device->renderer, HalfSize(bitmap), buffer);
    Free();
    full_ = full;
    half_ = half;
    width_ = bitmap.width;
    height_ = bitmap.height;
    return true;
  }

  bool Update(const Bitmap& bitmap) override { return Set(bitmap); }

  // The level to sample for a draw at `texels_per_pixel`; null once the renderer is gone.
  SDL_Texture* Level(float texels_per_pixel) {
    auto device = device_.lock();
    if (!device) return nullptr;
    if (texels_per_pixel < kHalfLevelTexels) return full_;
    if (!half_ && lazy_) MakeHalf(device->renderer);
    return half_ ? half_ : full_;
  }

 private:
  void Free() {
    if (full_) SDL_DestroyTexture(full_);
    if (half_) SDL_DestroyTexture(half_);
    full_ = half_ = nullptr;
  }

  // The half-size copy from the texture's own pixels. ARGB8888 keeps alpha in the fourth byte
  // as RGBA does, and the filter treats the three colour bytes alike, so the copy matches one
  // made from the decoded picture byte for byte.
  void MakeHalf(SDL_Renderer* r) {
    lazy_ = false;  // one try
    if (width_ < 2 || height_ < 2 || width_ % 2 != 0 || height_ % 2 != 0) return;
    void* data = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(full_, nullptr, &data, &pitch) != 0) return;
    Bitmap argb(width_, height_);
    for (int y = 0; y < height_; ++y)
      std::memcpy(argb.at(0, y), static_cast<const uint8_t*>(data) + size_t(y) * size_t(pitch),
                  size_t(width_) * 4);
    SDL_UnlockTexture(full_);
    const Bitmap half = HalfSize(argb);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       half.width, half.height);
    if (!t) return;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_UpdateTexture(t, nullptr, half.pixels.data(), half.width * 4);
    half_ = t;
  }

  SDL_Texture* full_ = nullptr;
  SDL_Texture* half_ = nullptr;
  bool lazy_ = false;  // the half-size copy is made on first use
  uint64_t version_ = 0;
  static inline uint64_t next_version_ = 0;
  std::weak_ptr<Device> device_;
};

class SdlRenderer : public Renderer {
 public:
  ~SdlRenderer() override {
    // Textures still held elsewhere see the device expire and stop touching SDL;
    // SDL_DestroyRenderer frees them.
    SDL_Renderer* r = device_ ? device_->renderer : nullptr;
    device_.reset();
    if (r) SDL_DestroyRenderer(r);
  }

  uint64_t ScaledCopyDraws() const override { return scaled_draws_; }
  int64_t ScaledCopyBytes() const override { return scaled_bytes_; }
  int64_t RegionScratchBytes() const override {
    return scratch_ ? int64_t(scratch_w_) * scratch_h_ * 4 : 0;
  }

  bool KeepsRegionPixels() const override { return RegionsKept(); }

  bool SaveRegionPixels(int slot, const RectI& rect) override {
    if (!in_regions_ || !scratch_ || rect.w <= 0 || rect.h <= 0 || rect.x < 0 || rect.y < 0 ||
        rect.right() > scratch_w_ || rect.bottom() > scratch_h_)
      return false;
    SDL_Renderer* r = sdl();
    KeptPixels& k = kept_pixels_[slot];
    if (k.pixels && (k.rect.w != rect.w || k.rect.h != rect.h)) {
      SDL_DestroyTexture(k.pixels);
      k.pixels = nullptr;
      kept_bytes_ -= int64_t(k.rect.w) * k.rect.h * 4;
    }
    if (!k.pixels) {
      k.pixels = SDL_CreateTexture(r, OutputFormat(), SDL_TEXTUREACCESS_TARGET, rect.w, rect.h);
      if (!k.pixels) {
        kept_pixels_.erase(slot);
        return false;
      }
      SDL_SetTextureBlendMode(k.pixels, SDL_BLENDMODE_NONE);
      kept_bytes_ += int64_t(rect.w) * rect.h * 4;
    }
    k.rect = {rect.x, rect.y, rect.w, rect.h};
    bool ok = SDL_SetRenderTarget(r, k.pixels) == 0;
    if (ok) {
      SDL_RenderSetClipRect(r, nullptr);
      const SDL_Rect to{0, 0, rect.w, rect.h};
      ok = SDL_RenderCopy(r, scratch_, &k.rect, &to) == 0;
    }
    SDL_SetRenderTarget(r, scratch_);
    SDL_RenderSetClipRect(r, &clip_);
    if (!ok) DropRegionPixels(slot);
    return ok;
  }

  bool RestoreRegionPixels(int slot, const RectI& rect) override {
    auto it = kept_pixels_.find(slot);
    if (!in_regions_ || !scratch_ || it == kept_pixels_.end() || !it->second.pixels) return false;
    const SDL_Rect& kept = it->second.rect;
    if (rect.w <= 0 || rect.h <= 0 || rect.x < kept.x || rect.y < kept.y ||
        rect.right() > kept.x + kept.w || rect.bottom() > kept.y + kept.h)
      return false;
    SDL_Renderer* r = sdl();
    SDL_RenderSetClipRect(r, nullptr);
    const SDL_Rect from{rect.x - kept.x, rect.y - kept.y, rect.w, rect.h}, to{rect.x, rect.y, rect.w, rect.h};
    const bool ok = SDL_RenderCopy(r, it->second.pixels, &from, &to) == 0;
    SDL_RenderSetClipRect(r, &clip_);
    return ok;
  }

  void DropRegionPixels(int slot) override {
    auto it = kept_pixels_.find(slot);
    if (it == kept_pixels_.end()) return;
    if (it->second.pixels) {
      SDL_DestroyTexture(it->second.pixels);
      kept_bytes_ -= int64_t(it->second.rect.w) * it->second.rect.h * 4;
    }
    kept_pixels_.erase(it);
  }

  int64_t KeptRegionBytes() const override { return kept_bytes_; }

  // The mesh in output pixels and colour bytes, into vertices_.
  void MapVertices(const Mesh& mesh) {
    const CanvasMapping& m = Mapping();
    vertices_.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const Vertex& v = mesh.vertices[i];
      SDL_Vertex& o = vertices_[i];
      o.position = {m.offset_x + v.pos.x * m.scale, m.offset_y + v.pos.y * m.scale};
      o.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
      o.tex_coord = {v.uv.x, v.uv.y};
    }
  }

  // SDL finds a rectangle in two triangles by the vertices they share (by index, not place):
  // two of them, at opposite corners.
  bool TwoTrianglesOverADiagonal(const std::vector<int>& ix, size_t q) const {
    int shared[2] = {-1, -1}, n = 0;
    for (size_t a = q; a < q + 3; ++a)
      for (size_t b = q + 3; b < q + 6; ++b)
        if (ix[a] == ix[b]) {
          if (n == 2) return false;
          shared[n++] = ix[a];
        }
    if (n != 2 || shared[0] == shared[1]) return false;
    const SDL_FPoint p = vertices_[size_t(shared[0])].position, r = vertices_[size_t(shared[1])].position;
    return p.x != r.x && p.y != r.y;
  }

  // SDL's software renderer copies (or fills) each upright quad of one colour whose texels lie
  // within the picture as a rectangle with its corner and size cut to whole pixels; anything
  // else it rasterises from the exact vertices. So such quads key on those whole pixels (and
  // the exact texels, and which level of the picture is sampled), all else on every vertex.
  uint64_t GeometryKey(const Texture* tex, const Mesh& mesh) override {
    if (!device_ || mesh.vertices.empty()) return 0;
    MapVertices(mesh);
    if (IsQuadGrid(mesh)) SnapQuadGrid(mesh, nullptr);
    Fnv h;
    auto mix = [&h](const void* p, size_t n) { h.Mix(p, n); };
    const bool half = tex && TexelsPerPixel(*tex, mesh) >= kHalfLevelTexels;
    mix(&half, sizeof half);
    const std::vector<int>& ix = mesh.indices;
    bool rects = !ix.empty() && ix.size() % 6 == 0;
    for (size_t q = 0; q < ix.size() && rects; q += 6) {
      QuadSpan sp;
      if (!UprightQuad(ix, q, sp) || !TwoTrianglesOverADiagonal(ix, q)) {
        rects = false;
        break;
      }
      const SDL_Color c = vertices_[size_t(ix[q])].color;
      for (size_t k = q; k < q + 6 && rects; ++k) {
        const SDL_Vertex& v = vertices_[size_t(ix[k])];
        rects = v.color.r == c.r && v.color.g == c.g && v.color.b == c.b && v.color.a == c.a &&
                (!tex || (v.tex_coord.x >= 0 && v.tex_coord.x <= 1 && v.tex_coord.y >= 0 && v.tex_coord.y <= 1));
      }
      // The cut corner and size whichever corner SDL starts from.
      const int cut[6] = {int(sp.x0), int(sp.x1), int(sp.x1 - sp.x0), int(sp.y0), int(sp.y1), int(sp.y1 - sp.y0)};
      mix(cut, sizeof cut);
      const float uv[4] = {sp.u0, sp.u1, sp.v0, sp.v1};
      mix(uv, sizeof uv);
    }
    if (!rects) {
      for (const SDL_Vertex& v : vertices_) {
        mix(&v.position, sizeof v.position);
        mix(&v.tex_coord, sizeof v.tex_coord);
      }
      mix(ix.data(), ix.size() * sizeof(int));
    }
    return h.value | 1;  // never 0
  }

  TexturePtr CreateTexture(const Bitmap& bitmap) override {
    if (bitmap.empty() || !device_) return nullptr;
    auto t = std::make_shared<SdlTexture>(device_);
    if (!t->Set(bitmap)) return nullptr;
    return t;
  }

 protected:
  void Attach(SDL_Renderer* r) {
    device_ = std::make_shared<Device>();
    device_->renderer = r;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    device_->lazy_half = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  SDL_Renderer* sdl() const { return device_->renderer; }

  void DoClear(ColorF canvas, ColorF bars) override {
    SDL_Renderer* r = sdl();
    // A whole frame needs no scratch; one deeper than half the output (a loading screen's
    // progress line near the bottom) is let go rather than kept through the next screen's build.
    if (scratch_ && scratch_h_ * 2 > Mapping().output_h) {
      SDL_DestroyTexture(scratch_);
      scratch_ = nullptr;
    }
    SDL_RenderSetClipRect(r, nullptr);
    const CanvasMapping& m = Mapping();
    const int x0 = int(std::lround(m.offset_x));
    const int x1 = int(std::lround(m.offset_x + m.design_w * m.scale));
    if (x0 <= 0 && x1 >= m.output_w) {
      SDL_SetRenderDrawColor(r, ToByte(canvas.r), ToByte(canvas.g), ToByte(canvas.b), 255);
      SDL_RenderClear(r);
      return;
    }
    SDL_SetRenderDrawColor(r, ToByte(bars.r), ToByte(bars.g), ToByte(bars.b), 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, ToByte(canvas.r), ToByte(canvas.g), ToByte(canvas.b), 255);
    const SDL_Rect area{x0, 0, x1 - x0, m.output_h};
    SDL_RenderFillRect(r, &area);
  }

  // Region frames draw into a scratch picture of the output's own pixel format (so blending
  // takes the same paths) and copy the regions over. The scratch is the output's top part, as
  // deep as the frames lately needed: a draw reaching below it deepens it first (DeepenScratch),
  // so every draw meets the scratch's edges where it would meet the output's.
  bool DoBeginRegions(const std::vector<RectI>& regions, ColorF canvas, ColorF bars) override {
    if (!RegionsKept()) return false;
    SDL_Renderer* r = sdl();
    const CanvasMapping& m = Mapping();
    int bottom = 0;
    for (const RectI& g : regions) bottom = std::max(bottom, g.bottom());
    const int need = ScratchDepth(bottom);
    const uint64_t now = SDL_GetTicks64();
    if (m.output_w != output_w_ || m.output_h != output_h_) {
      // A new output size: kept copies and the scratch are of the old one.
      DropScaledCopies(0);
      while (!kept_pixels_.empty()) DropRegionPixels(kept_pixels_.begin()->first);
      if (scratch_) SDL_DestroyTexture(scratch_);
      scratch_ = nullptr;
      output_w_ = m.output_w;
      output_h_ = m.output_h;
    }
    // Deep enough, and not far deeper than the frames of the last seconds needed.
    const bool too_deep = scratch_ && scratch_h_ > need * 2 && now - deep_used_ms_ > kScaledCopyKeepMs;
    if (!scratch_ || scratch_h_ < need || too_deep) {
      if (scratch_) SDL_DestroyTexture(scratch_);
      scratch_ = SDL_CreateTexture(r, OutputFormat(), SDL_TEXTUREACCESS_TARGET, m.output_w, need);
      scratch_w_ = m.output_w;
      scratch_h_ = need;
      if (!scratch_) return false;
      SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_NONE);
    }
    if (need * 2 > scratch_h_) deep_used_ms_ = now;
    if (SDL_SetRenderTarget(r, scratch_) != 0) return false;
    SDL_RenderSetClipRect(r, nullptr);
    region_box_ = regions.front();
    for (const RectI& g : regions) {
      const int x0 = std::min(region_box_.x, g.x), y0 = std::min(region_box_.y, g.y);
      region_box_ = {x0, y0, std::max(region_box_.right(), g.right()) - x0,
                     std::max(region_box_.bottom(), g.bottom()) - y0};
    }
    in_regions_ = true;
    seen_last_.swap(seen_now_);
    seen_now_.clear();
    // Region copies of a kept scaled picture blend once per region: overlapping regions would
    // blend some pixels twice, so they take their common box instead.
    copy_regions_ = regions;
    for (size_t i = 0; i < regions.size(); ++i)
      for (size_t j = i + 1; j < regions.size(); ++j)
        if (regions[i].Overlaps(regions[j])) copy_regions_ = {region_box_};
    DropScaledCopies(kScaledCopyKeepMs);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    const int x0 = int(std::lround(m.offset_x));
    const int x1 = int(std::lround(m.offset_x + m.design_w * m.scale));
    for (const RectI& g : regions) {
      const SDL_Rect whole{g.x, g.y, g.w, g.h};
      SDL_SetRenderDrawColor(r, ToByte(bars.r), ToByte(bars.g), ToByte(bars.b), 255);
      SDL_RenderFillRect(r, &whole);
      const int a = std::max(g.x, x0), b = std::min(g.right(), x1);
      if (b <= a) continue;
      const SDL_Rect inside{a, g.y, b - a, g.h};
      SDL_SetRenderDrawColor(r, ToByte(canvas.r), ToByte(canvas.g), ToByte(canvas.b), 255);
      SDL_RenderFillRect(r, &inside);
    }
    return true;
  }

  void DoPresentRegions(const std::vector<RectI>& regions) override {
    in_regions_ = false;
    SDL_Renderer* r = sdl();
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    rects_.clear();
    for (const RectI& g : regions) {
      const SDL_Rect rc{g.x, g.y, g.w, g.h};
      SDL_RenderCopy(r, scratch_, &rc, &rc);
      rects_.push_back(rc);
    }
    PresentRects(rects_);
  }

  // Scratch depth for content down to `bottom`: in steps of 64 rows, within the output.
  int ScratchDepth(int bottom) const {
    return std::clamp((bottom + 63) / 64 * 64, 1, Mapping().output_h);
  }

  // Makes the scratch deep enough for a draw reaching down to `bottom`, keeping what the frame
  // drew so far; false when it cannot (the draw then falls back to being drawn as it is).
  bool DeepenScratch(float bottom) {
    const int want = ScratchDepth(int(std::ceil(bottom)) + 2);
    if (!scratch_ || want <= scratch_h_) return true;
    SDL_Renderer* r = sdl();
    SDL_Texture* deeper = SDL_CreateTexture(r, OutputFormat(), SDL_TEXTUREACCESS_TARGET, scratch_w_, want);
    if (!deeper) return false;
    SDL_SetTextureBlendMode(deeper, SDL_BLENDMODE_NONE);
    if (SDL_SetRenderTarget(r, deeper) != 0) {
      SDL_DestroyTexture(deeper);
      SDL_SetRenderTarget(r, scratch_);
      SDL_RenderSetClipRect(r, &clip_);
      return false;
    }
    SDL_RenderSetClipRect(r, nullptr);
    const SDL_Rect kept{0, 0, scratch_w_, scratch_h_};
    SDL_RenderCopy(r, scratch_, &kept, &kept);
    SDL_DestroyTexture(scratch_);
    scratch_ = deeper;
    scratch_h_ = want;
    deep_used_ms_ = SDL_GetTicks64();
    SDL_RenderSetClipRect(r, &clip_);
    return true;
  }

  // The output's pixel format, for the scratch picture.
  virtual uint32_t OutputFormat() const = 0;
  // True when the output keeps its picture between frames (a software target does; an
  // accelerated window's back buffer does not).
  virtual bool RegionsKept() const = 0;
  virtual void PresentRects(const std::vector<SDL_Rect>& rects) {
    (void)rects;
    SDL_RenderPresent(sdl());
  }

  void DoClip(int x, int y, int w, int h) override {
    clip_ = {x, y, w, h};
    SDL_RenderSetClipRect(sdl(), &clip_);
  }

  // One quad of an indexed mesh (two triangles, six indices from `q`) in output pixels and uv.
  struct QuadSpan {
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  };
  // False unless the quad is upright and unmirrored: each corner's uv follows its position.
  bool UprightQuad(const std::vector<int>& ix, size_t q, QuadSpan& s) const {
    s = {1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f};
    for (size_t k = q; k < q + 6; ++k) {
      const SDL_Vertex& v = vertices_[size_t(ix[k])];
      s.x0 = std::min(s.x0, v.position.x), s.x1 = std::max(s.x1, v.position.x);
      s.y0 = std::min(s.y0, v.position.y), s.y1 = std::max(s.y1, v.position.y);
      s.u0 = std::min(s.u0, v.tex_coord.x), s.u1 = std::max(s.u1, v.tex_coord.x);
      s.v0 = std::min(s.v0, v.tex_coord.y), s.v1 = std::max(s.v1, v.tex_coord.y);
    }
    for (size_t k = q; k < q + 6; ++k) {
      const SDL_Vertex& v = vertices_[size_t(ix[k])];
      if ((v.position.x == s.x0) != (v.tex_coord.x == s.u0) || (v.position.y == s.y0) != (v.tex_coord.y == s.v0))
        return false;
      if ((v.position.x != s.x0 && v.position.x != s.x1) || (v.position.y != s.y0 && v.position.y != s.y1))
        return false;
    }
    return true;
  }

  // In a region frame a draw may be cut to the regions only where cutting cannot change the
  // pixels it leaves inside them: fills, and pictures copied texel for pixel onto whole pixels.
  // A scaled copy is left whole, because SDL resamples what it cuts.
  bool CutsExactly(SDL_Texture* t, const Mesh& mesh) const {
    if (!t) return true;
    const std::vector<int>& ix = mesh.indices;
    if (ix.empty() || ix.size() % 6 != 0) return false;
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    for (size_t q = 0; q < ix.size(); q += 6) {
      QuadSpan s;
      if (!UprightQuad(ix, q, s)) return false;
      auto whole = [](float f) { return std::floor(f) == f; };
      if (!whole(s.x0) || !whole(s.x1) || !whole(s.y0) || !whole(s.y1)) return false;
      const float su = (s.u1 - s.u0) * float(tw), sv = (s.v1 - s.v0) * float(th);
      if (std::fabs(su - (s.x1 - s.x0)) > 1e-3f || std::fabs(sv - (s.y1 - s.y0)) > 1e-3f) return false;
      if (!whole(std::round(s.u0 * float(tw) * 1000) / 1000) || !whole(std::round(s.v0 * float(th) * 1000) / 1000))
        return false;
    }
    return true;
  }

  // ---- scaled pictures kept for region frames
  // SDL copies a scaled quad by stretching its picture, unblended, into a scratch picture the
  // size of the quad and then blending that on; cut to a region it would stretch again from a
  // moved source rectangle, which samples differently. So region frames draw scaled pictures
  // whole, and a small change over a big one (a pulsing tile on a stretched background) would
  // cost the big picture every frame. A scaled picture that region frames keep drawing is
  // instead stretched once by SDL itself, unblended, into a copy at its place on the output;
  // each region then blends its part of the copy on: the very blend of a whole frame.
  struct ScaledCopy {
    uint64_t version = 0;          // of the source texture
    SDL_Texture* level = nullptr;  // the level sampled (full or half size)
    SDL_Rect clip{};
    std::vector<SDL_Vertex> vertices;  // as snapped, colours white
    std::vector<int> indices;
    SDL_Rect box{};                 // output pixels the whole stretched picture spans
    SDL_Rect part{};                // the part of it kept: where region frames needed it
    SDL_Texture* pixels = nullptr;  // that part's pixels
    uint64_t used_ms = 0;
  };
  // Kept beyond the regions that needed a part, so that nearby changes find it made.
  static constexpr int kScaledPartMargin = 48;
  static constexpr uint64_t kScaledCopyKeepMs = 3000;  // unused for this long: dropped
  // Small pictures too: a pulsing tile's region blends a stack of scaled tiles every frame.
  static constexpr int64_t kScaledCopyMinPixels = 32 * 32;
  // A small picture is kept even where the regions take most of it: a tile partly over a
  // pulsing one is blended again every frame.
  static constexpr int64_t kScaledCopySmallPixels = 256 * 256;
  static constexpr int64_t kScaledCopyBudget = 48ll << 20;  // bytes of kept copies

  void DropScaledCopies(uint64_t older_than_ms) {
    const uint64_t now = SDL_GetTicks64();
    std::erase_if(scaled_, [&](ScaledCopy& c) {
      if (older_than_ms && now - c.used_ms <= older_than_ms) return false;
      if (c.pixels) {
        SDL_DestroyTexture(c.pixels);
        scaled_bytes_ -= int64_t(c.part.w) * c.part.h * 4;
      }
      return true;
    });
  }

  // Draws the region frame's part of a scaled picture from its kept copy; false when the draw
  // does not qualify (it is then drawn whole). The mesh must be upright quads SDL copies as
  // rectangles, in one colour, not overlapping one another, big beside the regions it meets.
  bool DrawFromScaledCopy(uint64_t version, SDL_Texture* t, const Mesh& mesh, SDL_BlendMode mode) {
    const std::vector<int>& ix = mesh.indices;
    if (ix.empty() || ix.size() % 6 != 0 || ix.size() > 6 * 16) return false;
    const SDL_Color col = vertices_[0].color;
    for (const SDL_Vertex& v : vertices_)
      if (v.color.r != col.r || v.color.g != col.g || v.color.b != col.b || v.color.a != col.a)
        return false;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    std::vector<SDL_Rect> cells;
    for (size_t q = 0; q < ix.size(); q += 6) {
      QuadSpan s;
      if (!UprightQuad(ix, q, s)) return false;
      // Where SDL puts the copy: corner and size each cut to whole pixels.
      const SDL_Rect cell{int(s.x0), int(s.y0), int(s.x1 - s.x0), int(s.y1 - s.y0)};
      for (const SDL_Rect& o : cells)
        if (SDL_HasIntersection(&o, &cell)) return false;
      cells.push_back(cell);
      x0 = std::min(x0, s.x0), x1 = std::max(x1, s.x1);
      y0 = std::min(y0, s.y0), y1 = std::max(y1, s.y1);
    }
    // The copy spans the quads with a margin, within the output: a quad then reaches past the
    // copy's edge exactly where it reaches past the output's, and SDL takes the same path.
    const CanvasMapping& m = Mapping();
    constexpr int kMargin = 2;
    const int bx0 = std::max(0, int(std::floor(x0)) - kMargin), by0 = std::max(0, int(std::floor(y0)) - kMargin);
    const int bx1 = std::min(m.output_w, int(std::ceil(x1)) + kMargin);
    const int by1 = std::min(m.output_h, int(std::ceil(y1)) + kMargin);
    if (bx1 <= bx0 || by1 <= by0) return false;
    const SDL_Rect box{bx0, by0, bx1 - bx0, by1 - by0};
    const int64_t pixels = int64_t(box.w) * box.h;
    if (pixels < kScaledCopyMinPixels) return false;
    if (pixels > kScaledCopySmallPixels) {
      int64_t met = 0;
      for (const RectI& g : copy_regions_) {
        const SDL_Rect rg{g.x, g.y, g.w, g.h};
        SDL_Rect a{};
        if (SDL_IntersectRect(&rg, &box, &a)) met += int64_t(a.w) * a.h;
      }
      if (met * 4 > pixels) return false;  // much of a big one is drawn anyway
    }

    ScaledCopy* kept = nullptr;
    for (ScaledCopy& c : scaled_) {
      if (c.version != version || c.level != t || !SDL_RectEquals(&c.clip, &clip_) ||
          c.indices != ix || c.vertices.size() != vertices_.size())
        continue;
      bool same = true;
      for (size_t i = 0; i < vertices_.size() && same; ++i)
        same = c.vertices[i].position.x == vertices_[i].position.x &&
               c.vertices[i].position.y == vertices_[i].position.y &&
               c.vertices[i].tex_coord.x == vertices_[i].tex_coord.x &&
               c.vertices[i].tex_coord.y == vertices_[i].tex_coord.y;
      if (same) {
        kept = &c;
        break;
      }
    }
    if (!kept) {
      // Made only for a draw the last region frame made the same: a picture drawn once at
      // a place or size (the pulsing picture itself) costs as much whole as its copy would.
      const uint64_t seen = DrawSignature(version, t, ix);
      seen_now_.push_back(seen);
      if (std::find(seen_last_.begin(), seen_last_.end(), seen) == seen_last_.end()) return false;
      ScaledCopy c;
      c.version = version;
      c.level = t;
      c.clip = clip_;
      c.vertices = vertices_;
      for (SDL_Vertex& v : c.vertices) v.color = {255, 255, 255, 255};
      c.indices = ix;
      c.box = box;
      scaled_.push_back(std::move(c));
      kept = &scaled_.back();
    }
    kept->used_ms = SDL_GetTicks64();
    // The part of the stretched picture this frame copies.
    SDL_Rect need{};
    bool any = false;
    for (const RectI& g : copy_regions_) {
      const SDL_Rect rg{g.x, g.y, g.w, g.h};
      SDL_Rect a{}, b{};
      if (!SDL_IntersectRect(&rg, &clip_, &a) || !SDL_IntersectRect(&a, &box, &b)) continue;
      if (any) SDL_UnionRect(&need, &b, &need);
      else need = b, any = true;
    }
    if (!any) return true;  // nothing of it inside the regions
    SDL_Rect inside{};
    if (!kept->pixels || !SDL_IntersectRect(&need, &kept->part, &inside) || !SDL_RectEquals(&inside, &need)) {
      SDL_Rect part{need.x - kScaledPartMargin, need.y - kScaledPartMargin, need.w + 2 * kScaledPartMargin,
                    need.h + 2 * kScaledPartMargin};
      if (kept->pixels) {
        SDL_UnionRect(&part, &kept->part, &part);
        SDL_DestroyTexture(kept->pixels);
        kept->pixels = nullptr;
        scaled_bytes_ -= int64_t(kept->part.w) * kept->part.h * 4;
      }
      SDL_IntersectRect(&part, &box, &part);
      if (scaled_bytes_ + int64_t(part.w) * part.h * 4 > kScaledCopyBudget) return false;
      kept->part = part;
      kept->pixels = MakeScaledCopy(*kept, t);
      SDL_SetTextureBlendMode(t, mode);
      if (!kept->pixels) return false;
      scaled_bytes_ += int64_t(part.w) * part.h * 4;
    }
    SDL_Renderer* r = sdl();
    SDL_SetTextureColorMod(kept->pixels, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(kept->pixels, col.a);
    SDL_SetTextureBlendMode(kept->pixels, mode);
    for (const RectI& g : copy_regions_) {
      const SDL_Rect rg{g.x, g.y, g.w, g.h};
      SDL_Rect a{}, b{};
      if (!SDL_IntersectRect(&rg, &clip_, &a) || !SDL_IntersectRect(&a, &box, &b)) continue;
      const SDL_Rect src{b.x - kept->part.x, b.y - kept->part.y, b.w, b.h};
      SDL_RenderCopy(r, kept->pixels, &src, &b);
    }
    ++scaled_draws_;
    return true;
  }

  // What makes a scaled copy the same: the picture, the clip, the quads and their texels.
  uint64_t DrawSignature(uint64_t version, SDL_Texture* t, const std::vector<int>& ix) const {
    Fnv h;
    auto mix = [&h](const void* p, size_t n) { h.Mix(p, n); };
    mix(&version, sizeof version);
    mix(&t, sizeof t);
    mix(&clip_, sizeof clip_);
    mix(ix.data(), ix.size() * sizeof(int));
    for (const SDL_Vertex& v : vertices_) {
      mix(&v.position, sizeof v.position);
      mix(&v.tex_coord, sizeof v.tex_coord);
    }
    return h.value;
  }

  // The picture as SDL stretches it for a whole frame, unblended, on a clear picture: the quads
  // and the clip moved by the copy's corner (whole pixels, so SDL cuts them as before). Only the
  // copy's kept part stays; the whole stretch is let go at once.
  SDL_Texture* MakeScaledCopy(const ScaledCopy& c, SDL_Texture* t) {
    SDL_Renderer* r = sdl();
    SDL_Texture* whole =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, c.box.w, c.box.h);
    SDL_Texture* out = nullptr;
    if (whole && SDL_SetRenderTarget(r, whole) == 0) {
      SDL_RenderSetClipRect(r, nullptr);
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
      SDL_RenderClear(r);
      const SDL_Rect clip{c.clip.x - c.box.x, c.clip.y - c.box.y, c.clip.w, c.clip.h};
      SDL_RenderSetClipRect(r, &clip);
      std::vector<SDL_Vertex> moved = c.vertices;
      for (SDL_Vertex& v : moved) {
        v.position.x -= float(c.box.x);
        v.position.y -= float(c.box.y);
      }
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
      SDL_RenderGeometry(r, t, moved.data(), int(moved.size()), c.indices.data(), int(c.indices.size()));
      out = SDL_RectEquals(&c.part, &c.box)
                ? whole
                : SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, c.part.w, c.part.h);
      if (out && out != whole && SDL_SetRenderTarget(r, out) == 0) {
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetTextureBlendMode(whole, SDL_BLENDMODE_NONE);
        const SDL_Rect from{c.part.x - c.box.x, c.part.y - c.box.y, c.part.w, c.part.h};
        const SDL_Rect to{0, 0, c.part.w, c.part.h};
        SDL_RenderCopy(r, whole, &from, &to);
      } else if (out && out != whole) {
        SDL_DestroyTexture(out);
        out = nullptr;
      }
    }
    if (whole && whole != out) SDL_DestroyTexture(whole);
    SDL_SetRenderTarget(r, scratch_);
    SDL_RenderSetClipRect(r, &clip_);
    return out;
  }

  void DoGeometry(Texture* tex, const Mesh& mesh, BlendMode blend) override {
    SDL_Texture* t = nullptr;
    if (tex) {
      t = static_cast<SdlTexture*>(tex)->Level(TexelsPerPixel(*tex, mesh));
      if (!t) return;
    } else if (blend == BlendMode::Additive) {
      // SDL's software renderer turns untextured axis-aligned quads into rect fills and drops
      // the additive mode on the way; a white texel tinted by the vertex colours adds properly.
      t = WhiteTexel();
    }
    const SDL_BlendMode mode =
        blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    MapVertices(mesh);
    if (IsQuadGrid(mesh)) SnapQuadGrid(mesh, t);
    if (t)
      SDL_SetTextureBlendMode(t, mode);
    else
      SDL_SetRenderDrawBlendMode(sdl(), mode);
    const bool cut = in_regions_ && CutsExactly(t, mesh);
    if (in_regions_ && !cut && t && tex &&
        DrawFromScaledCopy(static_cast<SdlTexture*>(tex)->version(), t, mesh, mode))
      return;
    if (in_regions_ && !cut) {
      float bottom = 0;
      for (const SDL_Vertex& v : vertices_) bottom = std::max(bottom, v.position.y);
      DeepenScratch(bottom);
    }
    if (cut) {
      SDL_Rect box{region_box_.x, region_box_.y, region_box_.w, region_box_.h}, both{};
      if (!SDL_IntersectRect(&box, &clip_, &both)) return;
      SDL_RenderSetClipRect(sdl(), &both);
    }
    SDL_RenderGeometry(sdl(), t, vertices_.data(), int(vertices_.size()),
                       mesh.indices.empty() ? nullptr : mesh.indices.data(),
                       int(mesh.indices.size()));
    if (cut) SDL_RenderSetClipRect(sdl(), &clip_);
  }

  // True for an indexed mesh of two or more upright quads, two triangles each (a nine-slice, a
  // row of tiles): the meshes whose quads share edges.
  static bool IsQuadGrid(const Mesh& mesh) {
    const std::vector<int>& ix = mesh.indices;
    if (ix.size() < 12 || ix.size() % 6 != 0) return false;
    for (size_t q = 0; q < ix.size(); q += 6) {
      // Two triangles (a b c) (a c d) or (a b c) (c d a) over four corners.
      int corners[4] = {ix[q], ix[q + 1], ix[q + 2], -1};
      for (size_t k = q + 3; k < q + 6; ++k)
        if (ix[k] != corners[0] && ix[k] != corners[1] && ix[k] != corners[2]) {
          if (corners[3] != -1) return false;
          corners[3] = ix[k];
        }
      if (corners[3] == -1) return false;
      float xs[2] = {mesh.vertices[size_t(corners[0])].pos.x, 0};
      float ys[2] = {mesh.vertices[size_t(corners[0])].pos.y, 0};
      int nx = 1, ny = 1;
      for (int c = 1; c < 4; ++c) {
        const PointF p = mesh.vertices[size_t(corners[c])].pos;
        if (p.x != xs[0] && (nx == 1 || p.x != xs[1])) {
          if (nx == 2) return false;
          xs[nx++] = p.x;
        }
        if (p.y != ys[0] && (ny == 1 || p.y != ys[1])) {
          if (ny == 2) return false;
          ys[ny++] = p.y;
        }
      }
    }
    return true;
  }

  // SDL's software renderer copies each upright quad as a rectangle, cutting its corner and its
  // size down to whole pixels one quad at a time (and its source rectangle to whole texels). Two
  // quads that share an edge at a fraction then part by a pixel (a seam), and a source edge that
  // lands a hair under its texel (float error) hands a texel of one slice to its neighbour. So
  // every edge a quad starts on goes to the pixel SDL would start it on, a quad's far edge to
  // where its neighbour starts (or, at the outside, where SDL would have ended it), and every
  // source edge that means a whole texel safely onto it.
  void SnapQuadGrid(const Mesh& mesh, SDL_Texture* t) {
    std::map<float, float> xs, ys;  // edge -> snapped edge
    std::map<float, float> x_ends, y_ends;  // far edge -> the start of its quad
    for (size_t q = 0; q < mesh.indices.size(); q += 6) {
      float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
      for (size_t k = q; k < q + 6; ++k) {
        const SDL_FPoint p = vertices_[size_t(mesh.indices[k])].position;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
      xs[x0] = std::trunc(x0);
      ys[y0] = std::trunc(y0);
      x_ends[x1] = x0;
      y_ends[y1] = y0;
    }
    auto snap = [](float v, const std::map<float, float>& starts,
                   const std::map<float, float>& ends) {
      if (auto it = starts.find(v); it != starts.end()) return it->second;
      if (auto it = ends.find(v); it != ends.end())
        return std::trunc(it->second) + std::trunc(v - it->second);
      return v;
    };
    int tw = 0, th = 0;
    if (t) SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    for (SDL_Vertex& v : vertices_) {
      v.position.x = snap(v.position.x, xs, x_ends);
      v.position.y = snap(v.position.y, ys, y_ends);
      if (tw > 0 && th > 0) {
        v.tex_coord.x = OnTexel(v.tex_coord.x, tw);
        v.tex_coord.y = OnTexel(v.tex_coord.y, th);
      }
    }
  }

  // A uv that means texel edge n (within float error) nudged so that uv * size is n or a hair
  // above, never below: SDL truncates it. 0 and 1 stay exact, so uvs never leave 0..1.
  static float OnTexel(float uv, int size) {
    const float f = uv * float(size);
    const float n = std::round(f);
    if (std::fabs(f - n) > kTexelSlack || n <= 0 || n >= float(size)) return uv;
    float out = n / float(size);
    while (out * float(size) < n) out = std::nextafter(out, 2.f);
    return out;
  }

  static constexpr float kTexelSlack = 1.f / 256;

  // How many texels one output pixel covers along the first triangle's shorter-sampled edge;
  // 1 when the mesh gives no usable edge.
  float TexelsPerPixel(const Texture& tex, const Mesh& mesh) const {
    if (mesh.vertices.size() < 3) return 1;
    auto index = [&](size_t i) { return mesh.indices.empty() ? i : size_t(mesh.indices[i]); };
    const float scale = Mapping().scale;
    float ratio = 1e9f;
    for (size_t e = 0; e < 2; ++e) {
      const Vertex& a = mesh.vertices[index(e)];
      const Vertex& b = mesh.vertices[index(e + 1)];
      const float px = std::hypot(b.pos.x - a.pos.x, b.pos.y - a.pos.y) * scale;
      const float tx = std::hypot((b.uv.x - a.uv.x) * float(tex.width()),
                                  (b.uv.y - a.uv.y) * float(tex.height()));
      if (px <= 0 || tx <= 0) return 1;
      ratio = std::min(ratio, tx / px);
    }
    return ratio;
  }

  SDL_Texture* WhiteTexel() {
    if (!white_) {
      white_ = SDL_CreateTexture(sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
      const uint32_t white = 0xFFFFFFFF;
      if (white_) SDL_UpdateTexture(white_, nullptr, &white, 4);
    }
    return white_;
  }

  std::shared_ptr<Device> device_;

 private:
  SDL_Texture* white_ = nullptr;  // freed with the SDL renderer
  SDL_Texture* scratch_ = nullptr;  // region frames' picture, freed with the SDL renderer
  int scratch_w_ = 0, scratch_h_ = 0;
  uint64_t deep_used_ms_ = 0;  // when a region frame last needed most of the scratch's depth
  int output_w_ = 0, output_h_ = 0;  // the output size the scratch and kept copies are for
  bool in_regions_ = false;
  RectI region_box_;  // around the regions of the frame under way
  std::vector<RectI> copy_regions_;  // where kept scaled pictures are copied in this frame
  std::vector<ScaledCopy> scaled_;
  int64_t scaled_bytes_ = 0;
  // Scaled draws of this region frame and the last one that had no kept copy.
  std::vector<uint64_t> seen_now_, seen_last_;
  // Pixels region frames kept to put back later (SaveRegionPixels), by slot.
  struct KeptPixels {
    SDL_Texture* pixels = nullptr;
    SDL_Rect rect{};
  };
  std::map<int, KeptPixels> kept_pixels_;
  int64_t kept_bytes_ = 0;
  uint64_t scaled_draws_ = 0;
  SDL_Rect clip_{};   // the clip as last set
  std::vector<SDL_Rect> rects_;
  std::vector<SDL_Vertex> vertices_;
};

Bitmap FromXrgb(const uint8_t* pixels, int pitch, int w, int h) {
  Bitmap out(w, h);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(pixels + size_t(y) * pitch);
    for (int x = 0; x < w; ++x) {
      uint8_t* p = out.at(x, y);
      p[0] = uint8_t(row[x] >> 16);
      p[1] = uint8_t(row[x] >> 8);
      p[2] = uint8_t(row[x]);
      p[3] = 255;
    }
  }
  return out;
}

class SoftwareRenderer final : public SdlRenderer {
 public:
  static std::unique_ptr<Renderer> Create(int w, int h) {
    if (w <= 0 || h <= 0) {
      Log::Error("render: software surface needs a positive size, got " + std::to_string(w) + "x" +
                 std::to_string(h));
      return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!s) {
      Log::Error(std::string("render: cannot create a software surface: ") + SDL_GetError());
      return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
      Log::Error(std::string("render: cannot create the software renderer: ") + SDL_GetError());
      SDL_FreeSurface(s);
      return nullptr;
    }
    return std::unique_ptr<Renderer>(new SoftwareRenderer(s, r));
  }
  ~SoftwareRenderer() override {
    if (device_) SDL_DestroyRenderer(device_->renderer);
    device_.reset();
    SDL_FreeSurface(surface_);
  }

  RendererKind kind() const override { return RendererKind::Software; }

  Bitmap ReadPixels() override {
    SDL_RenderFlush(sdl());
    SDL_LockSurface(surface_);
    Bitmap out = FromXrgb(static_cast<const uint8_t*>(surface_->pixels), surface_->pitch,
                          surface_->w, surface_->h);
    SDL_UnlockSurface(surface_);
    return out;
  }

 protected:
  void QueryOutputSize(int& w, int& h) override {
    w = surface_->w;
    h = surface_->h;
  }
  void DoPresent() override { SDL_RenderPresent(sdl()); }
  uint32_t OutputFormat() const override { return surface_->format->format; }
  bool RegionsKept() const override { return true; }

 private:
  SoftwareRenderer(SDL_Surface* s, SDL_Renderer* r) : surface_(s) {
    Attach(r);
    SetOutputSize(s->w, s->h);
  }
  SDL_Surface* surface_;
};

class WindowRenderer final : public SdlRenderer {
 public:
  static std::unique_ptr<Renderer> Create(int w, int h) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error(std::string("render: no display: ") + SDL_GetError());
      return nullptr;
    }
    // With no display SDL quietly falls back to its offscreen driver; only accept the
    // headless drivers when they were asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    const std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy") && !(wanted && name == wanted)) {
      Log::Error("render: no display: only the '" + name + "' video driver is available");
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return nullptr;
    }
    SDL_Window* window =
        SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
      Log::Error(std::string("render: no display: cannot open a window: ") + SDL_GetError());
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return nullptr;
    }
    SDL_Renderer* r = nullptr;
    if (Settings::Get().GetBool("render.accelerated", false)) {
      r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
      if (!r)
        Log::Warning(std::string("render: no accelerated renderer, using software: ") +
                     SDL_GetError());
    }
    if (!r) {
      // Left to itself SDL shows a software window through an OpenGL texture, which under a
      // software GL costs a core's worth of threads per frame: hand X the pixels directly.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
      Log::Error(std::string("render: cannot create a renderer for the window: ") + SDL_GetError());
      SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    Log::Info(std::string("render: window on video driver '") + name + "', renderer '" +
              (info.name ? info.name : "?") + "'");
    return std::unique_ptr<Renderer>(new WindowRenderer(window, r));
  }

  ~WindowRenderer() override {
    if (device_) SDL_DestroyRenderer(device_->renderer);
    device_.reset();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  RendererKind kind() const override { return RendererKind::Window; }
  uint32_t WindowId() const override { return SDL_GetWindowID(window_); }

  Bitmap ReadPixels() override {
    const int w = OutputWidth(), h = OutputHeight();
    if (w <= 0 || h <= 0) return {};
    std::vector<uint8_t> xrgb(size_t(w) * size_t(h) * 4);
    SDL_RenderSetClipRect(sdl(), nullptr);
    const int rc = SDL_RenderReadPixels(sdl(), nullptr, SDL_PIXELFORMAT_RGB888, xrgb.data(), w * 4);
    if (rc != 0) {
      Log::Error(std::string("render: cannot read the window's pixels: ") + SDL_GetError());
      return {};
    }
    return FromXrgb(xrgb.data(), w * 4, w, h);
  }

 protected:
  void QueryOutputSize(int& w, int& h) override {
    SDL_GetRendererOutputSize(sdl(), &w, &h);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SetWindowSize(ww, wh);
  }
  void DoPresent() override { SDL_RenderPresent(sdl()); }
  uint32_t OutputFormat() const override { return SDL_GetWindowPixelFormat(window_); }
  bool RegionsKept() const override { return software_; }
  // The software renderer draws into the window's surface: hand the window just the regions.
  void PresentRects(const std::vector<SDL_Rect>& rects) override {
    SDL_RenderFlush(sdl());
    if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size())) != 0)
      SDL_RenderPresent(sdl());
  }

 private:
  WindowRenderer(SDL_Window* window, SDL_Renderer* r) : window_(window) {
    Attach(r);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) && (info.flags & SDL_RENDERER_TARGETTEXTURE);
    int w = 0, h = 0;
    QueryOutputSize(w, h);
    SetOutputSize(w, h);
  }
  SDL_Window* window_;
  bool software_ = false;
};

}  // namespace

std::unique_ptr<Renderer> CreateSoftwareRenderer(int width_px, int height_px) {
  return SoftwareRenderer::Create(width_px, height_px);
}

std::unique_ptr<Renderer> CreateWindowRenderer(int width, int height) {
  return WindowRenderer::Create(width, height);
}

}  // namespace brelm::engine::render_detail

namespace brelm::engine {

std::unique_ptr<Renderer> CreateRenderer(RendererKind kind, int width_px, int height_px) {
  switch (kind) {
    case RendererKind::Null:
      return render_detail::CreateNullRenderer(width_px, height_px);
    case RendererKind::Software:
      return render_detail::CreateSoftwareRenderer(width_px, height_px);
    case RendererKind::Window:
      return render_detail::CreateWindowRenderer(width_px, height_px);
  }
  return nullptr;
}

}  // namespace brelm::engine
