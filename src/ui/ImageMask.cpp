/*
 * Draws a tinted quad with a rectangular hole around a target and decides which touches the
 * overlay takes. CalcBounds measures the target and the overlay in the overlay's local space, and
 * OnPopulateMesh builds the mesh from those stored corners, so a change needs CalcBounds first and
 * then SetVerticesDirty, as in SetTarget and Update. With realtimeRefresh on, Update does this
 * only when the Placement hash changes. Touch tests do not use the stored corners: they read the
 * target's present rect.
 */
#include "src/ui/ImageMask.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/core/frame_work.h"
#include "engine/ui/hash.h"

namespace brelm {

namespace {

// Grows [lo, hi] (mask-local) by the corners of `rt` and, when `deep`, of its active children.
void Extend(const engine::RectTransform* mask, const engine::RectTransform* rt, engine::Vec2& lo,
            engine::Vec2& hi) {
  const engine::Rect r = rt->rect();
  const engine::Vec2 corners[4] = {
      {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}};
  for (const engine::Vec2& c : corners) {
    // Going through world space brings targets with another parent, scale or pivot into the
    // overlay's coordinates.
    const engine::Vec2 p = mask->WorldToLocal(rt->LocalToWorld(c));
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  for (engine::GameObject* child : rt->gameObject()->children())
    if (child->activeSelf()) Extend(mask, child->transform(), lo, hi);
}

}  // namespace

// Only the settings are copied; outer_trans and the corners are worked out again in Awake.
std::unique_ptr<engine::Component> ImageMask::Clone() const {
  auto c = std::make_unique<ImageMask>();
  c->color = color;
  c->raycastTarget = raycastTarget;
  c->inner_trans = inner_trans;
  c->realtimeRefresh = realtimeRefresh;
  return c;
}

void ImageMask::RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) {
  // When the map has no counterpart for the target, the handle keeps pointing at the one it had.
  if (engine::Object* o = map(inner_trans.Get()))
    inner_trans = engine::Handle<engine::RectTransform>(static_cast<engine::RectTransform*>(o));
}

void ImageMask::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.Read(fields, "color", color);
  ctx.Read(fields, "raycastTarget", raycastTarget);
  ctx.Read(fields, "realtimeRefresh", realtimeRefresh);
  ctx.BindRef(engine::TemplateContext::Field(fields, "inner_trans"), inner_trans);
}

void ImageMask::Awake() {
  outer_trans = transform();
  CalcBounds();
}

void ImageMask::Update() {
  // The probe is set once and repeats the tests Update makes below, so both must change together.
  if (!engine::HasFrameWorkProbe(this))
    engine::SetFrameWorkProbe(this, [this] { return realtimeRefresh && Placement() != placed_; });
  if (!realtimeRefresh) return;
  const uint64_t placed = Placement();
  if (placed == placed_) return;  // a still target: the same hole
  placed_ = placed;
  CalcBounds();
  SetVerticesDirty();
}

uint64_t ImageMask::Placement() const {
  uint64_t h = engine::HashMix(engine::World::Get().structureVersion(), transform()->chainVersion());
  const engine::RectTransform* inner = inner_trans.Get();
  // Having no target gets a hash of its own, so losing the target also counts as a change.
  if (!inner) return engine::HashMix(h, 1);
  std::function<void(const engine::RectTransform*)> walk = [&](const engine::RectTransform* rt) {
    h = engine::HashMix(h, rt->chainVersion());
    // This walk must visit the same objects as Extend, or a child could alter the hole without
    // altering the hash.
    for (engine::GameObject* child : rt->gameObject()->children())
      if (child->activeSelf()) walk(child->transform());
  };
  walk(inner);
  return h;
}

void ImageMask::CalcBounds() {
  engine::RectTransform* inner = inner_trans.Get();
  if (!inner) return;
  engine::RectTransform* self = transform();
  constexpr float kBig = std::numeric_limits<float>::max();
  // The box starts inside out, so the first corner sets both ends. A target spanning x -50 to 50
  // with an active child reaching 70 gives a hole from -50 to 70.
  engine::Vec2 lo{kBig, kBig}, hi{-kBig, -kBig};
  Extend(self, inner, lo, hi);
  inner_lb = lo;
  inner_rt = hi;
  const engine::Rect own = self->rect();
  outer_lb = {own.x, own.y};
  outer_rt = {own.x + own.width, own.y + own.height};
}

void ImageMask::SetTarget(engine::RectTransform* target) {
  inner_trans = target;
  CalcBounds();
  // Needed for a null target too: CalcBounds then returns early and keeps the old corners, but the
  // mesh must be rebuilt as a plain quad.
  SetVerticesDirty();
}

void ImageMask::OnPopulateMesh(engine::VertexHelper& vh) {
  // A closed hole (a target scaled to nothing) draws as the plain quad: the same pixels
  // without the zero-area triangles.
  if (!inner_trans || inner_rt.x <= inner_lb.x || inner_rt.y <= inner_lb.y) {
    Graphic::OnPopulateMesh(vh);
    return;
  }
  vh.Clear();
  // Vertices 0 to 3 are the outer corners and 4 to 7 the inner ones, both running left-bottom,
  // left-top, right-top, right-bottom; the triangle indices below rely on this order.
  const engine::Vec2 pos[8] = {{outer_lb.x, outer_lb.y}, {outer_lb.x, outer_rt.y},
                               {outer_rt.x, outer_rt.y}, {outer_rt.x, outer_lb.y},
                               {inner_lb.x, inner_lb.y}, {inner_lb.x, inner_rt.y},
                               {inner_rt.x, inner_rt.y}, {inner_rt.x, inner_lb.y}};
  for (const engine::Vec2& p : pos) vh.AddVert(p, color);
  // Left, top, right and bottom bands; nothing inside the hole.
  vh.AddTriangle(0, 1, 4);
  vh.AddTriangle(1, 4, 5);
  vh.AddTriangle(1, 5, 2);
  vh.AddTriangle(2, 5, 6);
  vh.AddTriangle(2, 6, 3);
  vh.AddTriangle(6, 3, 7);
  vh.AddTriangle(4, 7, 3);
  vh.AddTriangle(0, 4, 3);
}

bool ImageMask::IsRaycastLocationValid(engine::Vec2 screenPoint) {
  engine::RectTransform* inner = inner_trans.Get();
  if (!inner) return true;
  // Tested in world space: a target scaled to nothing (the tutorials' closed hole) lets no
  // touch through, where its local space would not exist.
  const engine::Rect r = inner->rect();
  const engine::Vec2 a = inner->LocalToWorld({r.x, r.y});
  const engine::Vec2 b = inner->LocalToWorld({r.x + r.width, r.y + r.height});
  // A negative scale swaps the two corners, so they are sorted before the test.
  const engine::Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
  const engine::Vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
  if (hi.x - lo.x <= 0 || hi.y - lo.y <= 0) return true;
  // The edges belong to the hole, so a touch exactly on the border passes through.
  const bool inside = screenPoint.x >= lo.x && screenPoint.x <= hi.x && screenPoint.y >= lo.y &&
                      screenPoint.y <= hi.y;
  return !inside;
}

uint64_t ImageMask::DrawHash() const {
  uint64_t h = Graphic::DrawHash();
  for (float f : {inner_lb.x, inner_lb.y, inner_rt.x, inner_rt.y, outer_lb.x, outer_lb.y,
                  outer_rt.x, outer_rt.y})
    h = engine::HashFloat(h, f);
  // Clearing the target leaves the corners unchanged, so this flag is what makes the hash differ.
  return engine::HashMix(h, inner_trans ? 1 : 0);
}

}  // namespace brelm
