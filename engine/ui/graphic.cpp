/*
 * Builds the meshes of UI graphics and answers what they inherit from the objects above them, such
 * as canvas order and group alpha. Image first works out its rect and the sprite's texture
 * coordinates, then emits quads or a fan according to its type. Its texture is made separately in
 * PrepareTextures, so a mesh can be built before the texture exists. DrawHash condenses the
 * drawing inputs into one number, and parking lets an image put off its texture until its
 * transform chain or the screen height changes.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/sprite_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/render.h"
#include "engine/ui/hash.h"
#include "engine/ui/hierarchy.h"
#include "engine/ui/screen.h"

namespace brelm::engine {

// p0 is the lower-left corner and p1 the upper-right; uv0 belongs to p0 and uv1 to p1, and the
// other two corners mix them.
void VertexHelper::AddQuad(Vec2 p0, Vec2 p1, Color color, Vec2 uv0, Vec2 uv1) {
  // Upper-left, upper-right, lower-right, lower-left as two triangles sharing the diagonal: the
  // order the software renderer recognises as a plain rectangle blit.
  int a = AddVert({p0.x, p1.y}, color, {uv0.x, uv1.y});
  int b = AddVert({p1.x, p1.y}, color, {uv1.x, uv1.y});
  int c = AddVert({p1.x, p0.y}, color, {uv1.x, uv0.y});
  int d = AddVert({p0.x, p0.y}, color, {uv0.x, uv0.y});
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

// ---- Canvas / CanvasGroup ----

std::unique_ptr<Component> Canvas::Clone() const {
  auto c = std::make_unique<Canvas>();
  c->sortingOrder = sortingOrder;
  c->overrideSorting = overrideSorting;
  return c;
}

bool Canvas::isRootCanvas() const {
  for (GameObject* o = gameObject()->parent(); o; o = o->parent())
    if ((o->componentKinds() & kUiCanvas) && o->GetComponent<Canvas>()) return false;
  return true;
}

// Each canvas found on the way up replaces the last, so the topmost wins; with none above, the
// canvas is its own root.
Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (GameObject* o = gameObject()->parent(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

// A nested canvas without overrideSorting takes the effective order of the nearest canvas above,
// not the root's. Under a root of order 5, a canvas overriding with 10 passes 10 on to a plain
// canvas inside it.
int Canvas::effectiveSortingOrder() const {
  if (isRootCanvas() || overrideSorting) return sortingOrder;
  for (GameObject* o = gameObject()->parent(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) return c->effectiveSortingOrder();
  return sortingOrder;
}

std::unique_ptr<Component> SortingGroup::Clone() const {
  auto c = std::make_unique<SortingGroup>();
  c->sortingOrder = sortingOrder;
  return c;
}

std::unique_ptr<Component> CanvasGroup::Clone() const {
  auto c = std::make_unique<CanvasGroup>();
  c->alpha = alpha;
  c->interactable = interactable;
  c->blocksRaycasts = blocksRaycasts;
  c->ignoreParentGroups = ignoreParentGroups;
  return c;
}

// ---- Graphic ----

Graphic::Graphic() { kindBits |= kUiGraphic; }

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  Rect r = transform()->rect();
  vh.AddQuad({r.x, r.y}, {r.x + r.width, r.y + r.height}, color);
}

bool Graphic::IsRaycastLocationValid(Vec2) { return true; }

// A drawing input that neither changes mesh_version_ nor is mixed in here leaves the hash as it
// was, so subclasses add their own inputs on top.
uint64_t Graphic::DrawHash() const {
  uint64_t h = mesh_version_;
  for (float f : {color.r, color.g, color.b, color.a, stateTint.r, stateTint.g, stateTint.b, stateTint.a})
    h = HashFloat(h, f);
  return HashMix(h, grey ? 1 : 0);
}

float Graphic::InheritedAlphaAt(const GameObject* at) {
  float a = 1.0f;
  for (const GameObject* o = at; o; o = o->parent()) {
    if (!(o->componentKinds() & kUiCanvasGroup)) continue;
    for (auto& c : o->components()) {
      // The kind bit is what makes the static_cast below valid.
      if (!(c->kindBits & kUiCanvasGroup) || !c->enabled()) continue;
      auto* g = static_cast<CanvasGroup*>(c.get());
      a *= g->alpha;
      if (g->ignoreParentGroups) return a;
    }
  }
  return a;
}

// The duration is ignored: the alpha changes at once.
void Graphic::CrossFadeAlpha(float alpha, float) {
  color.a = alpha;
  SetVerticesDirty();
}

void Graphic::RemapReferences(const std::function<Object*(const Object*)>&) {}

// ---- Image ----

std::unique_ptr<Component> Image::Clone() const {
  // A new setting has to be added here too, or clones lose it. stateTint and the parked state are
  // not carried over.
  auto c = std::make_unique<Image>();
  c->color = color;
  c->raycastTarget = raycastTarget;
  c->grey = grey;
  c->sprite = sprite;
  c->type = type;
  c->fillMethod = fillMethod;
  c->fillOrigin = fillOrigin;
  c->fillAmount = fillAmount;
  c->fillClockwise = fillClockwise;
  c->preserveAspect = preserveAspect;
  c->fillCenter = fillCenter;
  c->alphaHitTestMinimumThreshold = alphaHitTestMinimumThreshold;
  return c;
}

std::shared_ptr<Texture> Image::mainTexture() const { return sprite ? sprite->texture : nullptr; }

void Image::PrepareTextures(Renderer& renderer) {
  if (!sprite || sprite->texture) return;
  // A parked image skips decoding while its chain version and the screen height match those noted
  // by ParkOffCanvas. After a change it goes on to make the texture without testing OffCanvas
  // again; that is up to the caller.
  if (parked_) {
    if (transform()->chainVersion() == parked_chain_ && UiScreen::Height() == parked_height_) return;
    parked_ = false;
  }
  // A sprite whose texture was released (ReleaseUnusedSpriteTextures) decodes its file again.
  std::shared_ptr<const Bitmap> pixels = SpritePixels(sprite);
  // The texture stays null here, so the next call tries again.
  if (!pixels || pixels->empty()) return;
  sprite->texture = renderer.CreateTexture(*pixels);
  // The texture holds the picture now; a sprite that can decode its file again lets go.
  if (sprite->texture && CanDecodeAgain(sprite)) sprite->pixels.reset();
}

uint64_t Image::DrawHash() const {
  uint64_t h = Graphic::DrawHash();
  h = HashMix(h, reinterpret_cast<uintptr_t>(sprite.get()));
  // The weights keep combinations of small enum values apart: type 1 alone adds 7, while fill
  // method 1 alone adds 131.
  h = HashMix(h, uint64_t(type) * 7 + uint64_t(fillMethod) * 131 + uint64_t(fillOrigin) * 1031);
  h = HashFloat(h, fillAmount);
  // Each flag has its own bit: clockwise with a filled centre but no kept aspect gives 1 + 4 = 5.
  return HashMix(h, (fillClockwise ? 1 : 0) | (preserveAspect ? 2 : 0) | (fillCenter ? 4 : 0));
}

bool Image::OffCanvas() const {
  // The mesh stays inside the rect whatever the type, and the canvas always clips.
  RectTransform* rt = const_cast<Image*>(this)->transform();
  const Rect r = rt->rect();
  // Takes the bounding box of all four corners, because rotation or a negative scale can make any
  // of them the outermost. The test errs towards visible: a rotated image whose box overlaps the
  // screen counts as on it, even if the image itself does not. Merely touching an edge counts as
  // off.
  float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
  for (Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x, r.y + r.height},
                      Vec2{r.x + r.width, r.y + r.height}}) {
    const Vec2 w = rt->LocalToWorld(corner);
    x0 = std::min(x0, w.x), x1 = std::max(x1, w.x);
    y0 = std::min(y0, w.y), y1 = std::max(y1, w.y);
  }
  return x0 >= UiScreen::Width() || x1 <= 0 || y0 >= UiScreen::Height() || y1 <= 0;
}

// Only notes the current state; PrepareTextures compares against it later.
void Image::ParkOffCanvas() {
  parked_ = true;
  parked_chain_ = transform()->chainVersion();
  parked_height_ = UiScreen::Height();
}

void Image::SetNativeSize() {
  if (!sprite) return;
  transform()->sizeDelta = sprite->size();
  transform()->MarkChanged();
  SetVerticesDirty();
}

namespace {

struct UvBox {
  float u0, v0, u1, v1;  // u0,v1 = lower-left in texture space (v down)
};

// v grows downwards in the texture, so v0, the picture's bottom edge, is larger than v1. A sprite
// at y 32, 16 high, in a texture 64 high gets v0 = 0.75 and v1 = 0.5.
UvBox SpriteUv(const Sprite& s, float tex_w, float tex_h) {
  return {s.rect.x / tex_w, (s.rect.y + s.rect.height) / tex_h, (s.rect.x + s.rect.width) / tex_w,
          s.rect.y / tex_h};
}

// Radial fill: a fan around `center` from the start angle through `amount` of a full turn,
// clipped to the quad by sampling the rect's border. Good enough for timers and progress rings.
void AddRadialFill(VertexHelper& vh, Rect r, UvBox uv, Color col, float amount, int origin,
                   bool clockwise, float turn) {
  Vec2 center{r.x + r.width / 2, r.y + r.height / 2};
  // Origins (for 360): 0 bottom, 1 right, 2 top, 3 left; angles counter-clockwise from +x.
  static const float kStart[4] = {-90.f, 0.f, 90.f, 180.f};
  float start = kStart[std::clamp(origin, 0, 3)];
  // `turn` is the part of a circle that a full amount covers. Half of a 180-degree fill sweeps 360
  // * 0.5 * 0.5 = 90 degrees, which the next lines split into 15 triangles of 6 degrees.
  float sweep = 360.0f * turn * std::clamp(amount, 0.f, 1.f);
  if (sweep <= 0) return;
  int steps = std::max(2, int(std::ceil(sweep / 6.0f)));
  auto point_at = [&](float deg) {
    float rad = deg * 3.14159265f / 180.f;
    float dx = std::cos(rad), dy = std::sin(rad);
    // Project the ray onto the rect border.
    float tx = dx != 0 ? (r.width / 2) / std::fabs(dx) : 1e9f;
    float ty = dy != 0 ? (r.height / 2) / std::fabs(dy) : 1e9f;
    // The nearer border is the one the ray meets first. A ray with no x or no y part gets a huge
    // distance for that axis instead of a division by zero, so the other axis decides.
    float t = std::min(tx, ty);
    return Vec2{center.x + dx * t, center.y + dy * t};
  };
  // Maps a point by its place in the rect, so the picture stays still while the fan uncovers it.
  auto uv_of = [&](Vec2 p) {
    float fx = r.width > 0 ? (p.x - r.x) / r.width : 0;
    float fy = r.height > 0 ? (p.y - r.y) / r.height : 0;
    return Vec2{uv.u0 + (uv.u1 - uv.u0) * fx, uv.v0 + (uv.v1 - uv.v0) * fy};
  };
  int c = vh.AddVert(center, col, uv_of(center));
  float dir = clockwise ? -1.f : 1.f;
  int prev = -1;
  // Runs to `steps` inclusive, since n triangles need n + 1 border points; the first point has no
  // predecessor and makes no triangle.
  for (int i = 0; i <= steps; ++i) {
    float deg = start + dir * sweep * float(i) / float(steps);
    Vec2 p = point_at(deg);
    int idx = vh.AddVert(p, col, uv_of(p));
    if (prev >= 0) vh.AddTriangle(c, prev, idx);
    prev = idx;
  }
}

}  // namespace

void Image::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  Rect r = transform()->rect();
  UvBox uv{0, 1, 1, 0};
  float tw = 1, th = 1;
  // If the sprite has no texture size, the far edge of its rect stands in for it, which also keeps
  // the divisor above zero for a rect at a non-negative position.
  if (sprite && sprite->rect.width > 0 && sprite->rect.height > 0) {
    // Texture size is read through the sprite: rect is in texture pixels.
    tw = sprite->textureWidth > 0 ? sprite->textureWidth : sprite->rect.x + sprite->rect.width;
    th = sprite->textureHeight > 0 ? sprite->textureHeight : sprite->rect.y + sprite->rect.height;
    uv = SpriteUv(*sprite, tw, th);
  }
  // Shrinks one side and centres the result. A 200x100 sprite in a 100x100 rect has aspect 2
  // against 1, so the height becomes 50 and y moves up by 25.
  if (preserveAspect && sprite && sprite->rect.height > 0 && r.height > 0) {
    float sa = sprite->rect.width / sprite->rect.height, ra = r.width / r.height;
    if (sa > ra) {
      float h = r.width / sa;
      r.y += (r.height - h) / 2;
      r.height = h;
    } else {
      float w = r.height * sa;
      r.x += (r.width - w) / 2;
      r.width = w;
    }
  }
  Color col = color;
  switch (type) {
    case Type::Sliced: {
      if (!sprite) break;
      // Borders are in sprite pixels and become rect units here; the texture coordinates below go
      // on using the pixel values.
      float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1;
      float bl = sprite->border.x / ppu, bb = sprite->border.y / ppu;
      float br = sprite->border.z / ppu, bt = sprite->border.w / ppu;
      // Shrink borders proportionally when the rect is smaller than both borders.
      if (bl + br > r.width && bl + br > 0) {
        // Borders of 30 and 30 in a width of 40 become 20 and 20, leaving no middle column. The
        // texture coordinates are not scaled, so corners are squeezed rather than cropped.
        float k = r.width / (bl + br);
        bl *= k;
        br *= k;
      }
      if (bb + bt > r.height && bb + bt > 0) {
        float k = r.height / (bb + bt);
        bb *= k;
        bt *= k;
      }
      float xs[4] = {r.x, r.x + bl, r.x + r.width - br, r.x + r.width};
      float ys[4] = {r.y, r.y + bb, r.y + r.height - bt, r.y + r.height};
      float us[4] = {uv.u0, uv.u0 + sprite->border.x / tw, uv.u1 - sprite->border.z / tw, uv.u1};
      // The signs are opposite to those for u because v falls from bottom to top.
      float vs[4] = {uv.v0, uv.v0 - sprite->border.y / th, uv.v1 + sprite->border.w / th, uv.v1};
      for (int yi = 0; yi < 3; ++yi)
        for (int xi = 0; xi < 3; ++xi) {
          if (xi == 1 && yi == 1 && !fillCenter) continue;
          // Drops empty cells, such as the sides of a sprite without borders.
          if (xs[xi + 1] - xs[xi] <= 0 || ys[yi + 1] - ys[yi] <= 0) continue;
          vh.AddQuad({xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}, col, {us[xi], vs[yi]},
                     {us[xi + 1], vs[yi + 1]});
        }
      return;
    }
    case Type::Filled: {
      float a = std::clamp(fillAmount, 0.f, 1.f);
      if (a <= 0) return;
      // Quad and texture range are cut by the same share, so the picture is uncovered and not
      // squeezed. At 0.25 of a width of 200, origin 0 shows the left 50 units; any other origin
      // shows the right 50, with u from 0.75 to 1 for a full texture.
      if (fillMethod == FillMethod::Horizontal) {
        float w = r.width * a;
        if (fillOrigin == 0)
          vh.AddQuad({r.x, r.y}, {r.x + w, r.y + r.height}, col, {uv.u0, uv.v0},
                     {uv.u0 + (uv.u1 - uv.u0) * a, uv.v1});
        else
          vh.AddQuad({r.x + r.width - w, r.y}, {r.x + r.width, r.y + r.height}, col,
                     {uv.u1 - (uv.u1 - uv.u0) * a, uv.v0}, {uv.u1, uv.v1});
        return;
      }
      // Origin 0 fills from the bottom, any other from the top.
      if (fillMethod == FillMethod::Vertical) {
        float h = r.height * a;
        if (fillOrigin == 0)
          vh.AddQuad({r.x, r.y}, {r.x + r.width, r.y + h}, col, {uv.u0, uv.v0},
                     {uv.u1, uv.v0 + (uv.v1 - uv.v0) * a});
        else
          vh.AddQuad({r.x, r.y + r.height - h}, {r.x + r.width, r.y + r.height}, col,
                     {uv.u0, uv.v1 - (uv.v1 - uv.v0) * a}, {uv.u1, uv.v1});
        return;
      }
      float turn = fillMethod == FillMethod::Radial90 ? 0.25f
                   : fillMethod == FillMethod::Radial180 ? 0.5f
                                                          : 1.0f;
      if (a >= 1.0f && turn >= 1.0f) break;  // a full disc is the plain quad
      AddRadialFill(vh, r, uv, col, a, fillOrigin, fillClockwise, turn);
      return;
    }
    case Type::Tiled:
    case Type::Simple:
      break;
  }
  // Also reached by a sliced image without a sprite and by a complete 360-degree fill.
  vh.AddQuad({r.x, r.y}, {r.x + r.width, r.y + r.height}, col, {uv.u0, uv.v0}, {uv.u1, uv.v1});
}

std::unique_ptr<Component> Mask::Clone() const {
  auto c = std::make_unique<Mask>();
  c->showMaskGraphic = showMaskGraphic;
  return c;
}

std::unique_ptr<Component> RectMask2D::Clone() const { return std::make_unique<RectMask2D>(); }

}  // namespace brelm::engine
