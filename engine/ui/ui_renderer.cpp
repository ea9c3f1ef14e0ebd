#include "engine/ui/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>
#include <unordered_map>

#include "engine/platform/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/hash.h"
#include "engine/ui/hierarchy.h"
#include "engine/ui/screen.h"
#include "engine/ui/sprite_pixels.h"

namespace brelm::engine {
namespace {

// Axis-aligned box of a rect transform's rect on the design screen, y down.
RectF ScreenBox(RectTransform* rt) {
  Rect r = rt->rect();
  Vec2 c[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
  float minx = 1e30f, miny = 1e30f, maxx = -1e30f, maxy = -1e30f;
  float h = UiScreen::Height();
  for (Vec2 p : c) {
    Vec2 w = rt->LocalToWorld(p);
    minx = std::min(minx, w.x);
    maxx = std::max(maxx, w.x);
    miny = std::min(miny, h - w.y);
    maxy = std::max(maxy, h - w.y);
  }
  return {minx, miny, maxx - minx, maxy - miny};
}

// True when every vertex reaches the back-end at alpha byte 0 (as ToByte rounds it): such a mesh
// leaves every pixel as it was. Full-screen clear images (tap catchers, faded-out dims) are
// common, and the software renderer would still blend each of their pixels.
bool Transparent(const VertexHelper& vh, float tint_alpha, float alpha) {
  for (const auto& v : vh.vertices)
    if (!(std::clamp(v.color.a * tint_alpha * alpha, 0.f, 1.f) * 255.f < 0.5f)) return false;
  return true;
}

bool IsMask(GameObject* o, bool* show_graphic) {
  if (!(o->componentKinds() & kUiMask)) return false;
  for (auto& c : o->components()) {
    if (!(c->kindBits & kUiMask) || !c->enabled()) continue;
    if (auto* m = dynamic_cast<Mask*>(c.get())) {
      if (show_graphic) *show_graphic = m->showMaskGraphic;
      return true;
    }
    if (dynamic_cast<RectMask2D*>(c.get())) {
      if (show_graphic) *show_graphic = true;
      return true;
    }
  }
  return false;
}

TexturePtr GreyTexture(Renderer& r, const std::shared_ptr<Sprite>& sprite) {
  const Sprite& s = *sprite;
  if (s.greyTexture) return s.greyTexture;
  std::shared_ptr<const Bitmap> pixels = SpritePixels(sprite);
  if (!pixels || pixels->empty()) return nullptr;
  Bitmap grey = *pixels;
  for (size_t i = 0; i + 3 < grey.pixels.size(); i += 4) {
    auto l = uint8_t((grey.pixels[i] * 77 + grey.pixels[i + 1] * 150 + grey.pixels[i + 2] * 29) >> 8);
    grey.pixels[i] = grey.pixels[i + 1] = grey.pixels[i + 2] = l;
  }
  s.greyTexture = r.CreateTexture(grey);
  return s.greyTexture;
}

class DrawVisitor : public UiVisitor {
 public:
  // With `pieces` (this frame's, by key their place in drawing order) and `regions`, draws just
  // the graphics whose pixels meet one of the regions; with `cover`, nothing before that
  // graphic (it hides all of it). With `under`, regions put back kept pixels when the drawing
  // reaches their boundary and draw nothing before it, or keep what lies there then.
  DrawVisitor(Renderer& r, const PieceIndex* index = nullptr,
              const std::vector<UiPiece>* pieces = nullptr, const std::vector<RectI>* regions = nullptr,
              const uint64_t* cover = nullptr, std::vector<RegionUnderStep>* under = nullptr)
      : r_(r), index_(index), pieces_(pieces), regions_(regions), hidden_(cover != nullptr),
        cover_(cover ? *cover : 0), under_(under) {
    if (under_ && regions_) {
      from_.assign(regions_->size(), 0);
      for (const RegionUnderStep& u : *under_)
        if (u.restore) from_[u.region] = u.from;
    }
  }
  // The steps the drawing did not reach: what lies under them is all that was drawn.
  void Finish() {
    if (under_)
      for (RegionUnderStep& u : *under_) Step(u);
  }
  void BeginBatch(GameObject* root, int) override {
    for (GameObject* m : UiHierarchy::MaskAncestors(root)) {
      r_.PushClip(ScreenBox(m->transform()));
      ++batch_clips_;
    }
  }
  void EndBatch(GameObject*) override {
    while (batch_clips_ > 0) {
      r_.PopClip();
      --batch_clips_;
    }
  }
  bool Enter(GameObject* o) override {
    bool show = true;
    bool mask = IsMask(o, &show);
    stack_.push_back({mask, show});
    if (mask) r_.PushClip(ScreenBox(o->transform()));
    return true;
  }
  void Exit(GameObject* o) override {
    if (!stack_.empty() && stack_.back().mask) r_.PopClip();
    stack_.pop_back();
    (void)o;
  }
  void Visit(Graphic* g, int, int) override {
    auto& top = stack_.back();
    if (top.mask && !top.show) return;
    if (hidden_) {
      if ((uint64_t(g->Id().index) << 32 | g->Id().generation) != cover_) return;
      hidden_ = false;
    }
    if (index_ && !MeetsRegions(g)) return;
    DrawGraphic(g);
  }

 private:
  bool MeetsRegions(const Graphic* g) {
    // The drawing meets the pieces in the scan's order: the next one in line is tried first.
    const uint64_t key = uint64_t(g->Id().index) << 32 | g->Id().generation;
    size_t at = next_ < pieces_->size() && (*pieces_)[next_].key == key ? next_ : index_->Find(key);
    if (at == PieceIndex::kNone) return false;
    next_ = at + 1;
    if (under_)
      for (RegionUnderStep& u : *under_)
        if (!u.done && at >= u.from) Step(u);
    const RectI& box = (*pieces_)[at].box;
    for (size_t i = 0; i < regions_->size(); ++i)
      if (box.Overlaps((*regions_)[i]) && (from_.empty() || at >= from_[i])) return true;
    return false;
  }

  void Step(RegionUnderStep& u) {
    if (u.done) return;
    u.done = true;
    u.ok = u.restore ? r_.RestoreRegionPixels(u.slot, u.rect) : r_.SaveRegionPixels(u.slot, u.rect);
  }

  void DrawGraphic(Graphic* g) {
    float alpha = g->InheritedAlpha();
    if (alpha <= 0.0f) return;
    g->PrepareTextures(r_);
    vh_.Clear();
    g->OnPopulateMesh(vh_);
    if (vh_.vertices.empty()) return;
    Color tint = g->stateTint;
    if (Transparent(vh_, tint.a, alpha)) return;
    RectTransform* rt = g->transform();
    float h = UiScreen::Height();
    mesh_.Clear();
    mesh_.vertices.reserve(vh_.vertices.size());
    for (auto& v : vh_.vertices) {
      Vec2 w = rt->LocalToWorld(v.position);
      ColorF c{v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a * alpha};
      if (g->grey) {
        float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        c.r = c.g = c.b = l;
      }
      mesh_.vertices.push_back({{w.x, h - w.y}, c, {v.uv.x, v.uv.y}});
    }
    mesh_.indices = vh_.indices;
    TexturePtr tex = g->mainTexture();
    if (g->grey) {
      if (auto* img = dynamic_cast<Image*>(g); img && img->sprite)
        if (TexturePtr gt = GreyTexture(r_, img->sprite)) tex = gt;
    }
    r_.DrawMesh(tex, mesh_);
  }

  struct Level {
    bool mask = false;
    bool show = true;
  };
  Renderer& r_;
  const PieceIndex* index_;
  const std::vector<UiPiece>* pieces_;
  size_t next_ = 0;
  const std::vector<RectI>* regions_;
  bool hidden_;
  uint64_t cover_;
  std::vector<RegionUnderStep>* under_;
  std::vector<size_t> from_;  // per region: nothing before this place is drawn there
  std::vector<Level> stack_;
  int batch_clips_ = 0;
  VertexHelper vh_;
  Mesh mesh_;
};

// Visits what DrawVisitor would draw, in the same order and under the same clips, and notes
// for each graphic a hash of everything its pixels depend on and the output pixels it can touch.
class ScanVisitor : public UiVisitor {
 public:
  // `matches` gets, for each piece found, the index of the same graphic's piece in `before`
  // (kNone for a newcomer).
  static constexpr size_t kNone = size_t(-1);
  ScanVisitor(Renderer& r, const std::vector<UiPiece>& before, std::vector<UiPiece>& out,
              std::vector<size_t>& matches)
      : r_(r), before_(before), out_(out), matches_(matches) {
    const PointF d = r.DesignSize();
    clips_.reserve(8);
    stack_.reserve(32);
    clips_.push_back({0, 0, d.x, d.y});
  }
  void BeginBatch(GameObject* root, int sorting) override {
    batch_ = HashMix(uint64_t(sorting), root->Id().index);
    for (GameObject* m : UiHierarchy::MaskAncestors(root)) {
      Push(ScreenBox(m->transform()));
      ++batch_clips_;
    }
  }
  void EndBatch(GameObject*) override {
    for (; batch_clips_ > 0; --batch_clips_) clips_.pop_back();
  }
  bool Enter(GameObject* o) override {
    bool show = true;
    bool mask = IsMask(o, &show);
    // The canvas groups' alpha: an object without one has its parent's (the walk's level
    // above), so only objects holding a group walk up.
    float alpha = !stack_.empty() && !HasCanvasGroup(o) ? stack_.back().alpha
                                                        : Graphic::InheritedAlphaAt(o);
    stack_.push_back({mask, show, alpha});
    if (mask) Push(ScreenBox(o->transform()));
    return true;
  }
  void Exit(GameObject*) override {
    if (!stack_.empty() && stack_.back().mask) clips_.pop_back();
    stack_.pop_back();
  }
  void Visit(Graphic* g, int, int) override {
    auto& top = stack_.back();
    if (top.mask && !top.show) return;
    const float alpha = top.alpha;
    if (alpha <= 0.0f) return;
    g->PrepareTextures(r_);
    RectTransform* rt = g->transform();
    UiPiece piece{Key(g), 0, {}, rt->chainVersion(), 0};
    piece.look = g->DrawHash();
    const size_t at = Match(piece.key);
    if (at != kNone && before_[at].chain == piece.chain) {
      piece.place = before_[at].place;
    } else {
      const Vec2 o = rt->LocalToWorld({0, 0}), ax = rt->LocalToWorld({1, 0}),
                 ay = rt->LocalToWorld({0, 1});
      const Rect rc = rt->rect();
      uint64_t p = 0;
      for (float f : {o.x, o.y, ax.x, ax.y, ay.x, ay.y, rc.x, rc.y, rc.width, rc.height})
        p = HashFloat(p, f);
      piece.place = p;
    }
    if (at != kNone && before_[at].place == piece.place && before_[at].look == piece.look) {
      piece.shape = before_[at].shape;
    } else {
      piece.shape = ShapeKey(g);
      if (piece.shape == 0) piece.shape = piece.place;
    }
    const RectI clip = PixelClip();
    uint64_t h = HashMix(HashMix(piece.look, batch_), piece.shape);
    h = HashFloat(h, alpha);
    h = HashMix(HashMix(h, uint64_t(uint32_t(clip.x)) << 32 | uint32_t(clip.y)),
                uint64_t(uint32_t(clip.w)) << 32 | uint32_t(clip.h));
    h = HashMix(h, reinterpret_cast<uintptr_t>(g->mainTexture().get()));
    piece.hash = h;
    if (at != kNone && before_[at].hash == h) {
      // The hash holds the place, alpha, clip and texture that both of these follow from.
      piece.box = before_[at].box;
      piece.covers = before_[at].covers;
    } else {
      piece.box = MeshBox(g, clip, alpha);
      const Vec2 o = rt->LocalToWorld({0, 0}), ax = rt->LocalToWorld({1, 0}),
                 ay = rt->LocalToWorld({0, 1});
      piece.covers = Covers(g, o, ax, ay, rt->rect(), clip, alpha);
    }
    out_.push_back(piece);
    matches_.push_back(at);
  }

  static uint64_t Key(const Graphic* g) {
    return uint64_t(g->Id().index) << 32 | g->Id().generation;
  }

 private:
  void Push(const RectF& r) { clips_.push_back(RectF::Intersect(clips_.back(), r)); }

  // The last frame's piece of the same graphic. Frames mostly keep their order, so the next
  // piece in line is tried first and a lookup table is only built when that fails.
  size_t Match(uint64_t key) {
    if (next_ < before_.size() && before_[next_].key == key) return next_++;
    if (!table_built_) {
      table_.reserve(before_.size());
      for (size_t i = 0; i < before_.size(); ++i) table_.emplace(before_[i].key, i);
      table_built_ = true;
    }
    auto it = table_.find(key);
    if (it == table_.end()) return kNone;
    next_ = it->second + 1;
    return it->second;
  }

  // An opaque picture drawn upright over every output pixel, at full alpha and unclipped: what
  // was drawn before it cannot show. Only a plain picture is trusted with that.
  bool Covers(Graphic* g, Vec2 o, Vec2 ax, Vec2 ay, const Rect& rc, const RectI& clip,
              float alpha) const {
    if (typeid(*g) != typeid(Image)) return false;
    auto* img = static_cast<Image*>(g);
    if (!img->sprite || !img->sprite->opaque || !img->mainTexture()) return false;
    if (img->type != Image::Type::Simple || img->preserveAspect) return false;
    if (alpha < 1.0f || img->color.a < 1.0f || img->stateTint.a < 1.0f) return false;
    const CanvasMapping& m = r_.Mapping();
    if (clip.x != 0 || clip.y != 0 || clip.w != m.output_w || clip.h != m.output_h) return false;
    if (ax.y != o.y || ay.x != o.x || ax.x <= o.x || ay.y <= o.y) return false;
    RectTransform* rt = g->transform();
    const float h = UiScreen::Height();
    const Vec2 lo = rt->LocalToWorld({rc.x, rc.y});
    const Vec2 hi = rt->LocalToWorld({rc.x + rc.width, rc.y + rc.height});
    const PointF p0 = m.ToPixel({lo.x, h - hi.y}), p1 = m.ToPixel({hi.x, h - lo.y});
    return p0.x <= 0 && p0.y <= 0 && p1.x >= float(m.output_w) && p1.y >= float(m.output_h);
  }

  // The back-end's key of the pixels the graphic's mesh lands on (0: it cannot tell).
  uint64_t ShapeKey(Graphic* g) {
    vh_.Clear();
    g->OnPopulateMesh(vh_);
    if (vh_.vertices.empty()) return 0;
    RectTransform* rt = g->transform();
    const float h = UiScreen::Height();
    mesh_.Clear();
    mesh_.vertices.reserve(vh_.vertices.size());
    for (auto& v : vh_.vertices) {
      const Vec2 w = rt->LocalToWorld(v.position);
      mesh_.vertices.push_back({{w.x, h - w.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.uv.x, v.uv.y}});
    }
    mesh_.indices = vh_.indices;
    TexturePtr tex = g->mainTexture();
    return r_.GeometryKey(tex.get(), mesh_);
  }

  // The clip in output pixels, rounded as the renderer rounds it.
  RectI PixelClip() const {
    const CanvasMapping& m = r_.Mapping();
    const RectF c = clips_.back();
    const PointF p0 = m.ToPixel({c.x, c.y}), p1 = m.ToPixel({c.right(), c.bottom()});
    const int x0 = std::clamp(int(std::lround(p0.x)), 0, m.output_w);
    const int y0 = std::clamp(int(std::lround(p0.y)), 0, m.output_h);
    const int x1 = std::clamp(int(std::lround(p1.x)), 0, m.output_w);
    const int y1 = std::clamp(int(std::lround(p1.y)), 0, m.output_h);
    if (c.empty() || x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
  }

  // The pixels the graphic's mesh can touch: its bounds, widened for the back-end snapping
  // edges to whole pixels, within the clip; none for a mesh drawn fully transparent.
  RectI MeshBox(Graphic* g, const RectI& clip, float alpha) {
    if (clip.empty()) return {};
    vh_.Clear();
    g->OnPopulateMesh(vh_);
    if (vh_.vertices.empty() || Transparent(vh_, g->stateTint.a, alpha)) return {};
    RectTransform* rt = g->transform();
    const CanvasMapping& m = r_.Mapping();
    const float h = UiScreen::Height();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& v : vh_.vertices) {
      Vec2 w = rt->LocalToWorld(v.position);
      PointF p = m.ToPixel({w.x, h - w.y});
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    constexpr int kSlack = 2;
    const int bx0 = std::max(clip.x, int(std::floor(x0)) - kSlack);
    const int by0 = std::max(clip.y, int(std::floor(y0)) - kSlack);
    const int bx1 = std::min(clip.right(), int(std::ceil(x1)) + kSlack);
    const int by1 = std::min(clip.bottom(), int(std::ceil(y1)) + kSlack);
    if (bx1 <= bx0 || by1 <= by0) return {};
    return {bx0, by0, bx1 - bx0, by1 - by0};
  }

  static bool HasCanvasGroup(const GameObject* o) {
    if (!(o->componentKinds() & kUiCanvasGroup)) return false;
    for (auto& c : o->components())
      if ((c->kindBits & kUiCanvasGroup) && c->enabled()) return true;
    return false;
  }

  struct Level {
    bool mask = false;
    bool show = true;
    float alpha = 1;
  };
  Renderer& r_;
  const std::vector<UiPiece>& before_;
  std::vector<UiPiece>& out_;
  std::vector<size_t>& matches_;
  size_t next_ = 0;
  bool table_built_ = false;
  std::unordered_map<uint64_t, size_t> table_;
  std::vector<RectF> clips_;
  std::vector<Level> stack_;
  int batch_clips_ = 0;
  uint64_t batch_ = 0;
  VertexHelper vh_;
  Mesh mesh_;
};

uint64_t Area(const RectI& r) { return uint64_t(r.w) * uint64_t(r.h); }

RectI Union(const RectI& a, const RectI& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.right(), b.right()) - x0, std::max(a.bottom(), b.bottom()) - y0};
}

// Folds overlapping rectangles, and near ones whose union wastes little, into one.
std::vector<RectI> MergeRegions(std::vector<RectI> rects) {
  constexpr size_t kMaxRegions = 12;
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i)
      for (size_t j = i + 1; j < rects.size() && !merged; ++j) {
        const RectI u = Union(rects[i], rects[j]);
        if (rects[i].Overlaps(rects[j]) || Area(u) <= (Area(rects[i]) + Area(rects[j])) * 5 / 4) {
          rects[i] = u;
          rects.erase(rects.begin() + long(j));
          merged = true;
        }
      }
  }
  if (rects.size() > kMaxRegions) {
    RectI all = rects.front();
    for (const RectI& r : rects) all = Union(all, r);
    rects = {all};
  }
  return rects;
}

}  // namespace

void PieceIndex::Build(const std::vector<UiPiece>& pieces) {
  by_key_.clear();
  by_key_.reserve(pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) by_key_.emplace_back(pieces[i].key, i);
  std::sort(by_key_.begin(), by_key_.end());
}

size_t PieceIndex::Find(uint64_t key) const {
  auto it = std::lower_bound(by_key_.begin(), by_key_.end(), std::pair<uint64_t, size_t>{key, 0});
  return it != by_key_.end() && it->first == key ? it->second : kNone;
}

UiRenderer::UiRenderer(Renderer& renderer) : renderer_(renderer) {}

bool UiRenderer::Draw(bool force) {
  bool resized = renderer_.RefreshOutputSize();
  PointF design = renderer_.DesignSize();
  float safe = UiScreen::SafeAreaTop();
  UiScreen::Set(design.y, safe, renderer_.OutputWidth(), renderer_.OutputHeight());

  // Drawing reads every transform and changes none.
  RectTransform::ReadOnlyScope read_only;
  std::vector<UiPiece>& now = now_;
  std::vector<size_t>& matches = matches_;
  now.clear();
  matches.clear();
  {
    ScanVisitor scan(renderer_, pieces_, now, matches);
    UiHierarchy::Walk(scan);
  }
  const bool fresh = drawn_ == 0 || resized || UiScreen::version() != screen_version_ ||
                     !(clearColor == drawn_clear_) || redraw_whole_;
  const bool whole = force || fresh;
  if (fresh) DropUnder();
  redraw_whole_ = false;
  // The last picture over the whole output hides everything drawn before it (a loading screen
  // over the home screen being built): that is neither drawn nor a reason to draw.
  size_t cover = kNoCover;
  for (size_t i = now.size(); i-- > 0;)
    if (now[i].covers) {
      cover = i;
      break;
    }
  const bool same_cover = cover != kNoCover && cover_ != kNoCover && cover_ < pieces_.size() &&
                          pieces_[cover_].key == now[cover].key &&
                          pieces_[cover_].hash == now[cover].hash;
  std::vector<RectI>& dirty = dirty_;
  std::vector<bool>& changed = changed_;
  dirty.clear();
  changed.assign(now.size(), false);
  bool reordered = false;
  if (!whole) {
    // What appeared, went or changed dirties where it was and where it is. Pieces kept in
    // their order need nothing more; a change of order redraws everything.
    std::vector<bool>& kept = kept_;
    kept.assign(pieces_.size(), false);
    size_t last = 0;
    bool first = true;
    for (size_t i = 0; i < now.size(); ++i) {
      const UiPiece& p = now[i];
      const size_t at = matches[i];
      if (same_cover && i < cover) {
        // Hidden now: only where it showed last frame changes.
        if (at == ScanVisitor::kNone) continue;
        kept[at] = true;
        if (at > cover_ && !pieces_[at].box.empty()) dirty.push_back(pieces_[at].box);
        continue;
      }
      if (at == ScanVisitor::kNone) {
        if (!p.box.empty()) dirty.push_back(p.box);
        changed[i] = true;
        continue;
      }
      if (same_cover && at < cover_) {
        // Out from beneath the cover: new where it is now.
        kept[at] = true;
        if (!p.box.empty()) dirty.push_back(p.box);
        changed[i] = true;
        continue;
      }
      if (!first && at < last) reordered = true;
      last = at;
      first = false;
      kept[at] = true;
      const UiPiece& old = pieces_[at];
      if (old.hash == p.hash && old.box == p.box) continue;
      changed[i] = true;
      if (!old.box.empty()) dirty.push_back(old.box);
      if (!p.box.empty()) dirty.push_back(p.box);
    }
    for (size_t j = 0; j < pieces_.size(); ++j)
      if (!kept[j] && !pieces_[j].box.empty() && !(same_cover && j < cover_))
        dirty.push_back(pieces_[j].box);
    if (dirty.empty() && !reordered) {
      std::swap(pieces_, now);
      cover_ = cover;
      ++skipped_;
      drew_last_ = false;
      return false;
    }
  }
  std::vector<RectI> regions;
  if (!whole && !reordered) {
    regions = MergeRegions(dirty);
    uint64_t area = 0;
    for (const RectI& r : regions) area += Area(r);
    const uint64_t screen = uint64_t(renderer_.OutputWidth()) * uint64_t(renderer_.OutputHeight());
    if (area * 5 > screen * 3) regions.clear();  // most of the screen: one whole frame is cheaper
  }
  std::vector<RegionUnderStep> steps;
  if (!regions.empty()) {
    index_.Build(now);
    steps = PlanUnder(now, index_, changed, regions, cover);
  }
  bool by_regions = !regions.empty() && renderer_.BeginRegionFrame(clearColor, regions);
  const uint64_t cover_id = cover == kNoCover ? 0 : now[cover].key;
  const uint64_t* cover_key = cover == kNoCover ? nullptr : &cover_id;
  if (by_regions) {
    DrawVisitor v(renderer_, &index_, &now, &regions, cover_key, steps.empty() ? nullptr : &steps);
    UiHierarchy::Walk(v);
    v.Finish();
    ++region_frames_;
    KeepUnder(steps);
  } else {
    pending_under_.clear();
    if (regions.empty()) renderer_.BeginFrame(clearColor);
    DrawVisitor v(renderer_, nullptr, nullptr, nullptr, cover_key);
    UiHierarchy::Walk(v);
  }
  renderer_.EndFrame();
  ++drawn_;
  drew_last_ = true;
  screen_version_ = UiScreen::version();
  drawn_clear_ = clearColor;
  std::swap(pieces_, now);
  cover_ = cover;
  return true;
}

namespace {

bool Contains(const RectI& outer, const RectI& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
         inner.bottom() <= outer.bottom();
}

// A region widened on each side by a sixth of its size: what a pulse grows into.
RectI Grown(const RectI& r, int w, int h) {
  const int m = std::max(8, std::max(r.w, r.h) / 6);
  const int x0 = std::max(0, r.x - m), y0 = std::max(0, r.y - m);
  const int x1 = std::min(w, r.right() + m), y1 = std::min(h, r.bottom() + m);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool SamePieces(const std::vector<UiPiece>& a, const std::vector<UiPiece>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].key != b[i].key || a[i].hash != b[i].hash || !(a[i].box == b[i].box)) return false;
  return true;
}

// Kept pictures: at most this many, each let go after this many drawn frames unused; worth
// keeping only over at least this many pieces.
constexpr size_t kMaxUnder = 8;
constexpr uint64_t kUnderKeepFrames = 30;
constexpr size_t kMinBeneath = 2;
constexpr int64_t kUnderBudgetBytes = 8ll << 20;  // all kept pictures together

}  // namespace

std::vector<RegionUnderStep> UiRenderer::PlanUnder(const std::vector<UiPiece>& now,
                                                   const PieceIndex& index,
                                                   const std::vector<bool>& changed,
                                                   std::vector<RectI>& regions, size_t cover) {
  std::vector<RegionUnderStep> steps;
  pending_under_.clear();
  if (!renderer_.KeepsRegionPixels()) return steps;
  const uint64_t frame = drawn_ + 1;
  const uint64_t cover_key = cover == kNoCover ? 0 : now[cover].key;
  const size_t first = cover == kNoCover ? 0 : cover;  // nothing before the cover is drawn
  auto beneath = [&](size_t upto, const RectI& rect) {
    std::vector<UiPiece> out;
    for (size_t i = first; i < upto && i < now.size(); ++i)
      if (now[i].box.Overlaps(rect)) out.push_back(now[i]);
    return out;
  };
  auto first_changed = [&](const RectI& rect) {
    for (size_t i = first; i < now.size(); ++i)
      if (changed[i] && now[i].box.Overlaps(rect)) return i;
    return now.size();
  };
  std::vector<std::pair<uint64_t, RectI>> changes;
  for (size_t j = 0; j < regions.size(); ++j) {
    const RectI region = regions[j];
    // The kept picture valid here that reaches furthest up the stack.
    Under* best = nullptr;
    size_t best_at = 0;
    for (Under& u : under_) {
      if (u.cover != cover_key || !Contains(u.rect, region)) continue;
      const size_t at = index.Find(u.boundary);
      if (at == PieceIndex::kNone || (best && at <= best_at) || !SamePieces(beneath(at, u.rect), u.beneath))
        continue;
      best = &u;
      best_at = at;
    }
    const size_t b = first_changed(region);
    if (b < now.size()) changes.push_back({now[b].key, region});
    // A new picture when what changes here changed in place last frame too, and lies well
    // above the kept picture if there is one (that was kept while more changed here).
    bool keep = b < now.size() && KeepsAgain(now[b].key, region);
    if (keep && best) {
      size_t between = 0;
      for (size_t i = best_at; i < b; ++i) between += now[i].box.Overlaps(region);
      keep = between >= kMinBeneath;
    }
    if (keep && !best && under_.size() + pending_under_.size() >= kMaxUnder) keep = false;
    RectI wide;
    size_t from = 0;
    std::vector<UiPiece> under;
    if (keep) {
      // Over a margin the change may grow into, when no other region lies there.
      wide = Grown(region, renderer_.OutputWidth(), renderer_.OutputHeight());
      int64_t bytes = renderer_.KeptRegionBytes() + int64_t(wide.w) * wide.h * 4;
      for (const Under& p : pending_under_) bytes += int64_t(p.rect.w) * p.rect.h * 4;
      keep = !wide.empty() && bytes <= kUnderBudgetBytes;
      for (size_t k = 0; k < regions.size() && keep; ++k) keep = k == j || !wide.Overlaps(regions[k]);
    }
    if (keep) {
      from = first_changed(wide);
      under = beneath(from, wide);
      keep = under.size() >= kMinBeneath;
    }
    if (keep) {
      regions[j] = wide;
      Under kept{next_slot_++, now[from].key, cover_key, wide, std::move(under), frame};
      steps.push_back({from, j, false, kept.slot, wide});
      pending_under_.push_back(std::move(kept));
    } else if (best) {
      steps.push_back({best_at, j, true, best->slot, region});
      best->used = frame;
    }
  }
  last_changes_ = std::move(changes);
  return steps;
}

// True when the piece changed within reach of `region` in the last region frame too.
bool UiRenderer::KeepsAgain(uint64_t key, const RectI& region) const {
  for (const auto& [k, was] : last_changes_)
    if (k == key && Contains(Grown(was, renderer_.OutputWidth(), renderer_.OutputHeight()), region)) return true;
  return false;
}

void UiRenderer::KeepUnder(const std::vector<RegionUnderStep>& steps) {
  for (const RegionUnderStep& s : steps) {
    if (s.restore) {
      ++under_restores_;
      if (s.ok) continue;
      Log::Warning("render: kept pixels could not be put back; drawing the next frame whole");
      redraw_whole_ = true;
      continue;
    }
    for (Under& p : pending_under_) {
      if (p.slot != s.slot) continue;
      if (!s.ok) break;
      // The newest picture replaces the older ones of the same change that it meets, and any
      // it holds whole. Pictures of neighbouring changes may overlap: three pulses side by side
      // would otherwise push each other out every frame.
      std::erase_if(under_, [&](const Under& u) {
        if (!(u.boundary == p.boundary && u.rect.Overlaps(p.rect)) && !Contains(p.rect, u.rect))
          return false;
        renderer_.DropRegionPixels(u.slot);
        return true;
      });
      under_.push_back(std::move(p));
      break;
    }
  }
  pending_under_.clear();
  const uint64_t frame = drawn_ + 1;
  std::erase_if(under_, [&](const Under& u) {
    if (u.used + kUnderKeepFrames >= frame) return false;
    renderer_.DropRegionPixels(u.slot);
    return true;
  });
  if (redraw_whole_) DropUnder();
}

void UiRenderer::DropUnder() {
  for (const Under& u : under_) renderer_.DropRegionPixels(u.slot);
  under_.clear();
  last_changes_.clear();
}

}  // namespace brelm::engine
