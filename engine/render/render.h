#pragma once
// The drawing interface the UI layer talks to, and its back-ends (software surface, SDL2 window,
// null).
//
// Coordinates: every draw call is in design units on a logical canvas 1080 units wide, origin at
// the canvas' top-left corner, x right, y DOWN. The canvas height follows the output's aspect
// ratio (1080 * height_px / width_px); on an output wider than 9:16 the canvas is 1080 x 1920 and
// sits pillarboxed in the middle, the bars filled with the letterbox colour. The UI layer (y up)
// converts with y_down = DesignSize().y - y_up.
//
// Frames: BeginFrame(clear) ... draw calls ... EndFrame(). Draw calls outside a frame are dropped.
// Frame skipping is free: when nothing changed, do not call BeginFrame/EndFrame at all; the
// previous picture stays (the window is not presented again, the software surface is untouched),
// and ReadPixels/SavePNG still return that picture.
//
// Textures are in source pixels; a texture is shared (TexturePtr) and may outlive the renderer
// (it then reads as empty and draws nothing). A null TexturePtr is valid everywhere and draws
// nothing.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/bitmap.h"

namespace brelm::engine {

// Design-unit geometry of the render layer (y down). Named apart from the object tree's Vec2 /
// Color / Rect, which are y up and live in engine/core.
struct PointF {
  float x = 0, y = 0;
  friend PointF operator+(PointF a, PointF b) { return {a.x + b.x, a.y + b.y}; }
  friend PointF operator-(PointF a, PointF b) { return {a.x - b.x, a.y - b.y}; }
  friend PointF operator*(PointF a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(PointF a, PointF b) = default;
};

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size
  float right() const { return x + w; }
  float bottom() const { return y + h; }
  bool empty() const { return w <= 0 || h <= 0; }
  friend bool operator==(const RectF& a, const RectF& b) = default;
  // The overlap of two rectangles; empty (w = h = 0) when they do not overlap.
  static RectF Intersect(const RectF& a, const RectF& b);
};

// Whole output pixels: top-left corner and size.
struct RectI {
  int x = 0, y = 0, w = 0, h = 0;
  int right() const { return x + w; }
  int bottom() const { return y + h; }
  bool empty() const { return w <= 0 || h <= 0; }
  bool Overlaps(const RectI& o) const {
    return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
  }
  friend bool operator==(const RectI& a, const RectI& b) = default;
};

// Straight (non-premultiplied) colour, each channel 0..1.
struct ColorF {
  float r = 1, g = 1, b = 1, a = 1;
  // 0xRRGGBB with a separate alpha.
  static constexpr ColorF Hex(uint32_t rgb, float alpha = 1) {
    return {float((rgb >> 16) & 0xFF) / 255.f, float((rgb >> 8) & 0xFF) / 255.f,
            float(rgb & 0xFF) / 255.f, alpha};
  }
  friend bool operator==(const ColorF& a, const ColorF& b) = default;
};

// Four corners in drawing order: top-left, top-right, bottom-right, bottom-left of the picture.
// Rotation and scale are the caller's maths; Rotated is a convenience for it.
struct Quad {
  PointF p[4];
  static Quad FromRect(const RectF& r);
  // Turned by `degrees` clockwise on screen (y down) about `pivot`.
  Quad Rotated(float degrees, PointF pivot) const;
  // The point at fractions (s, t) across the quad: s along top edge, t down the left edge.
  PointF At(float s, float t) const;
};

// One mesh vertex: position in design units, colour (multiplies the texture), uv in 0..1 of the
// whole texture.
struct Vertex {
  PointF pos;
  ColorF color;
  PointF uv;
};

struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<int> indices;  // triangles; empty means vertices are taken three at a time
  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

enum class BlendMode { Normal, Additive };

// Filled images. Horizontal fills from Left or Right, Vertical from Bottom or Top, Radial360
// sweeps from the centre starting at the edge named by `origin` (Bottom, Right, Top, Left).
enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class FillOrigin { Left, Right, Bottom, Top };
struct Fill {
  FillMethod method = FillMethod::Horizontal;
  FillOrigin origin = FillOrigin::Left;
  float amount = 1;       // 0..1, clamped
  bool clockwise = true;  // Radial360 only: as seen on screen
};

// Nine-slice borders in source pixels.
struct Borders {
  float left = 0, top = 0, right = 0, bottom = 0;
};

class Texture {
 public:
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Replaces the pixels (e.g. a text label changed); the size may change. False (and the old
  // picture kept) when the bitmap is empty or the renderer is gone.
  virtual bool Update(const Bitmap& bitmap) = 0;

 protected:
  Texture(int w, int h) : width_(w), height_(h) {}
  int width_ = 0;
  int height_ = 0;
};
using TexturePtr = std::shared_ptr<Texture>;

enum class RendererKind { Null, Software, Window };

// How the design canvas sits on the output (pixels): pixel = offset + design * scale.
struct CanvasMapping {
  int output_w = 0, output_h = 0;  // pixels
  float design_w = 0, design_h = 0;
  float scale = 1;                   // pixels per design unit
  float offset_x = 0, offset_y = 0;  // pixels, the pillarbox bar width on wide outputs
  static CanvasMapping For(int output_w, int output_h);
  PointF ToDesign(PointF pixel) const;
  PointF ToPixel(PointF design) const;
};

class Renderer {
 public:
  static constexpr float kDesignWidth = 1080;
  static constexpr float kDesignMinHeight = 1920;  // 9:16; wider outputs are pillarboxed

  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  virtual RendererKind kind() const = 0;

  // ---- textures
  // Uploads a copy of the bitmap; null for an empty bitmap.
  virtual TexturePtr CreateTexture(const Bitmap& bitmap) = 0;
  // PNG or JPEG bytes. A corrupt image logs one error line naming `name` and gives null.
  TexturePtr LoadTexture(std::span<const uint8_t> bytes, std::string_view name);
  TexturePtr LoadTextureFile(const std::filesystem::path& path);

  // ---- output and the design canvas
  int OutputWidth() const { return mapping_.output_w; }
  int OutputHeight() const { return mapping_.output_h; }
  const CanvasMapping& Mapping() const { return mapping_; }
  PointF DesignSize() const { return {mapping_.design_w, mapping_.design_h}; }
  float Scale() const { return mapping_.scale; }
  // Output pixels (the drawable) to design units, y down. Points in the bars fall outside
  // 0..1080.
  PointF PixelToDesign(PointF pixel) const { return mapping_.ToDesign(pixel); }
  // Window coordinates as SDL reports them in mouse events (which differ from drawable pixels
  // on high-DPI screens) to design units. No logical size is set on the SDL renderer, so SDL
  // leaves event coordinates alone and this is the only conversion.
  PointF WindowToDesign(PointF window) const;
  // SDL window id for the event layer's polling (0 when there is no window).
  virtual uint32_t WindowId() const { return 0; }
  // Picks up a new output size (the window was resized or moved to another screen); true when
  // it changed, and the UI should then redraw. Call it each frame before deciding to skip one;
  // BeginFrame calls it too.
  bool RefreshOutputSize();
  void SetLetterboxColor(ColorF c) { letterbox_ = c; }

  // ---- frame
  // Starts a frame: picks up a new output size, clears the canvas to `clear` (alpha ignored)
  // and the bars to the letterbox colour, and resets the clip stack.
  void BeginFrame(ColorF clear);
  // Starts a frame that redraws only `regions` (output pixels, clamped to the output). Draw
  // calls go to a scratch picture cleared inside the regions as BeginFrame clears, and EndFrame
  // copies just the regions onto the kept picture and presents them. Draw calls are not cut to
  // the regions, so they sample exactly as in a whole frame: a region comes out pixel for pixel
  // as a whole frame's, provided every draw that touches it is made. A back-end without a
  // scratch picture (null) or a changed output size draws a whole frame instead; false then.
  bool BeginRegionFrame(ColorF clear, std::vector<RectI> regions);
  // Ends the frame and presents it (window). Without a BeginFrame, does nothing.
  void EndFrame();
  bool InFrame() const { return in_frame_; }
  // A back-end may keep a scaled picture that region frames draw again and again as it was
  // scaled, and copy the regions' part of it (same pixels). Draws taken so since it was made,
  // and the bytes the kept pictures hold; 0 where nothing is kept.
  virtual uint64_t ScaledCopyDraws() const { return 0; }
  virtual int64_t ScaledCopyBytes() const { return 0; }
  // Bytes of the scratch picture region frames draw into; 0 where there is none.
  virtual int64_t RegionScratchBytes() const { return 0; }
  // A region frame may keep what the scratch holds inside `rect` at one moment of its drawing
  // (what lies under a graphic that changes frame after frame in place), and a later region
  // frame may put part of it back, over whatever was drawn there so far, instead of drawing
  // all that again. Output pixels, whole within the scratch; false where it cannot (no scratch,
  // outside a region frame, nothing kept under `slot` covering `rect`).
  virtual bool KeepsRegionPixels() const { return false; }
  virtual bool SaveRegionPixels(int slot, const RectI& rect) {
    (void)slot, (void)rect;
    return false;
  }
  virtual bool RestoreRegionPixels(int slot, const RectI& rect) {
    (void)slot, (void)rect;
    return false;
  }
  virtual void DropRegionPixels(int slot) { (void)slot; }
  virtual int64_t KeptRegionBytes() const { return 0; }
  // A key of the pixels a draw of `mesh` (design units, as DrawMesh takes it) would touch and
  // how it would sample `tex`, where the back-end puts geometry on whole pixels: two meshes
  // with one key (and the same picture, colours and clip) draw the same pixels. 0 when the
  // back-end cannot tell; the caller then goes by the mesh's exact place.
  virtual uint64_t GeometryKey(const Texture* tex, const Mesh& mesh) {
    (void)tex, (void)mesh;
    return 0;
  }
  // The picture of the last frame, whole output, opaque RGBA. Empty for the null back-end.
  virtual Bitmap ReadPixels() = 0;
  bool SavePNG(const std::filesystem::path& path);

  // ---- draw calls (design units)
  // `src` is in texture pixels; an empty src means the whole texture. The tint multiplies the
  // texture; `alpha` multiplies the tint's alpha.
  void DrawQuad(const TexturePtr& tex, const Quad& q, RectF src = {}, ColorF tint = {},
                float alpha = 1, BlendMode blend = BlendMode::Normal);
  void DrawImage(const TexturePtr& tex, const RectF& dst, ColorF tint = {}, float alpha = 1,
                 BlendMode blend = BlendMode::Normal) {
    DrawQuad(tex, Quad::FromRect(dst), {}, tint, alpha, blend);
  }
  void FillQuad(const Quad& q, ColorF color, BlendMode blend = BlendMode::Normal);
  void FillRect(const RectF& r, ColorF color, BlendMode blend = BlendMode::Normal) {
    FillQuad(Quad::FromRect(r), color, blend);
  }
  // A triangle mesh; `tex` may be null (colours only).
  void DrawMesh(const TexturePtr& tex, const Mesh& mesh, BlendMode blend = BlendMode::Normal);
  // Nine quads: corners keep their size (border pixels * `units_per_pixel` design units), edges
  // stretch along one axis, the centre along both. Borders shrink evenly when the quad is too
  // small for them.
  void DrawNineSlice(const TexturePtr& tex, const Quad& q, const Borders& borders, RectF src = {},
                     ColorF tint = {}, float alpha = 1, float units_per_pixel = 1,
                     BlendMode blend = BlendMode::Normal);
  // A filled image: the part of the picture given by `fill`, drawn as a mesh.
  void DrawFilled(const TexturePtr& tex, const Quad& q, const Fill& fill, RectF src = {},
                  ColorF tint = {}, float alpha = 1, BlendMode blend = BlendMode::Normal);

  // ---- clipping (design units, axis aligned). Each push intersects with the one below; pops
  // past the bottom are ignored with a warning. The design area always clips.
  void PushClip(const RectF& r);
  void PopClip();
  size_t ClipDepth() const { return clips_.size(); }
  // The current clip in design units (the whole canvas when the stack is empty).
  RectF CurrentClip() const;

 protected:
  Renderer() = default;
  void SetOutputSize(int w, int h);
  // Window back-end: the window's size in screen coordinates, for WindowToDesign.
  void SetWindowSize(int w, int h) {
    window_w_ = w;
    window_h_ = h;
  }

  // Back-end hooks. DoGeometry gets the mesh in design units (map it with Mapping()); colours
  // already include alpha.
  virtual void QueryOutputSize(int& w, int& h) = 0;
  virtual void DoClear(ColorF canvas, ColorF bars) = 0;
  virtual void DoClip(int x, int y, int w, int h) = 0;  // output pixels
  virtual void DoGeometry(Texture* tex, const Mesh& mesh, BlendMode blend) = 0;
  virtual void DoPresent() = 0;
  // Region frames: point drawing at a scratch picture and clear the regions there (false when
  // not supported); then copy the regions to the output and present them.
  virtual bool DoBeginRegions(const std::vector<RectI>& regions, ColorF canvas, ColorF bars) {
    (void)regions, (void)canvas, (void)bars;
    return false;
  }
  virtual void DoPresentRegions(const std::vector<RectI>& regions) { (void)regions; }

 private:
  void Submit(Texture* tex, const Mesh& design_mesh, BlendMode blend);
  void ApplyClip();

  CanvasMapping mapping_;
  ColorF letterbox_{0, 0, 0, 1};
  std::vector<RectF> clips_;
  bool in_frame_ = false;
  bool clip_empty_ = false;
  std::vector<RectI> regions_;  // of the region frame under way; empty in a whole frame
  Mesh scratch_;
  int window_w_ = 0, window_h_ = 0;  // window points; 0 = same as output pixels
};

// Creates a back-end. `width_px` x `height_px` is the surface size (software), the window's
// size in screen coordinates (window) or the pretend output (null). Window: null when there is
// no display (one error line says why). The setting "render.accelerated" (default false) asks
// the window for an accelerated renderer; the software one is used otherwise and as fallback.
std::unique_ptr<Renderer> CreateRenderer(RendererKind kind, int width_px, int height_px);

// ---- image files without a renderer (tools, tests, golden images)
// Decodes PNG or JPEG into straight RGBA; empty bitmap (and one error line naming `name`) when
// corrupt.
Bitmap DecodeImage(std::span<const uint8_t> bytes, std::string_view name);
Bitmap LoadImageFile(const std::filesystem::path& path);
// Writes RGBA as PNG, creating the folders. False (and one error line) on failure.
bool SaveImagePNG(const Bitmap& bitmap, const std::filesystem::path& path);

// ---- mesh builders used by the draw calls; exposed for the UI's own meshes and for tests
// Two triangles for the quad with `uv` (0..1) spanning the picture.
void AppendQuad(Mesh& out, const Quad& q, const RectF& uv, ColorF color);
void AppendNineSlice(Mesh& out, const Quad& q, const Borders& border_units, const RectF& uv,
                     const Borders& border_uv, ColorF color);
void AppendFilled(Mesh& out, const Quad& q, const RectF& uv, const Fill& fill, ColorF color);

}  // namespace brelm::engine
