#include "engine/ui/ui_renderer.h"

#include <algorithm>
#include <cstring>

#include "engine/ui/graphic.h"
#include "engine/ui/hash.h"
#include "engine/ui/hierarchy.h"
#include "engine/ui/screen.h"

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

bool IsMask(GameObject* o, bool* show_graphic) {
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

uint64_t HashTransform(uint64_t h, RectTransform* rt) {
  const float f[] = {rt->anchorMin.x, rt->anchorMin.y, rt->anchorMax.x, rt->anchorMax.y,
                     rt->pivot.x, rt->pivot.y, rt->anchoredPosition.x, rt->anchoredPosition.y,
                     rt->sizeDelta.x, rt->sizeDelta.y, rt->localScale.x, rt->localScale.y,
                     rt->localRotationZ};
  for (float v : f) h = HashFloat(h, v);
  return h;
}

TexturePtr GreyTexture(Renderer& r, const Sprite& s) {
  if (s.greyTexture) return s.greyTexture;
  if (!s.pixels || s.pixels->empty()) return nullptr;
  Bitmap grey = *s.pixels;
  for (size_t i = 0; i + 3 < grey.pixels.size(); i += 4) {
    auto l = uint8_t((grey.pixels[i] * 77 + grey.pixels[i + 1] * 150 + grey.pixels[i + 2] * 29) >> 8);
    grey.pixels[i] = grey.pixels[i + 1] = grey.pixels[i + 2] = l;
  }
  s.greyTexture = r.CreateTexture(grey);
  return s.greyTexture;
}

class DrawVisitor : public UiVisitor {
 public:
  explicit DrawVisitor(Renderer& r) : r_(r) {}
  void BeginBatch(Canvas* canvas, int) override {
    for (GameObject* m : UiHierarchy::MaskAncestors(canvas->gameObject())) {
      r_.PushClip(ScreenBox(m->transform()));
      ++batch_clips_;
    }
  }
  void EndBatch(Canvas*) override {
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
    if (!(top.mask && !top.show)) DrawGraphic(g);
  }

 private:
  void DrawGraphic(Graphic* g) {
    float alpha = g->InheritedAlpha();
    if (alpha <= 0.0f) return;
    g->PrepareTextures(r_);
    vh_.Clear();
    g->OnPopulateMesh(vh_);
    if (vh_.vertices.empty()) return;
    RectTransform* rt = g->transform();
    float h = UiScreen::Height();
    Color tint = g->stateTint;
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
        if (TexturePtr gt = GreyTexture(r_, *img->sprite)) tex = gt;
    }
    r_.DrawMesh(tex, mesh_);
  }

  struct Level {
    bool mask = false;
    bool show = true;
  };
  Renderer& r_;
  std::vector<Level> stack_;
  int batch_clips_ = 0;
  VertexHelper vh_;
  Mesh mesh_;
};

class HashVisitor : public UiVisitor {
 public:
  uint64_t h = 1469598103934665603ull;
  void BeginBatch(Canvas* c, int s) override { h = HashMix(h, (uint64_t(c->Id().index) << 32) ^ uint64_t(uint32_t(s))); }
  bool Enter(GameObject* o) override {
    h = HashMix(h, o->Id().index);
    h = HashTransform(h, o->transform());
    for (auto& c : o->components())
      if (c->kindBits & kUiCanvasGroup) {
        auto* cg = static_cast<CanvasGroup*>(c.get());
        h = HashFloat(h, cg->enabled() ? cg->alpha : -1.f);
      }
    return true;
  }
  void Exit(GameObject*) override { h = HashMix(h, 0xE1); }
  void Visit(Graphic* g, int, int d) override { h = HashMix(HashMix(h, uint64_t(d)), g->DrawHash()); }
};

}  // namespace

UiRenderer::UiRenderer(Renderer& renderer) : renderer_(renderer) {}

uint64_t UiRenderer::Signature() {
  HashVisitor v;
  UiHierarchy::Walk(v);
  return HashMix(v.h, UiScreen::version());
}

bool UiRenderer::Draw(bool force) {
  bool resized = renderer_.RefreshOutputSize();
  PointF design = renderer_.DesignSize();
  float safe = UiScreen::SafeAreaTop();
  UiScreen::Set(design.y, safe, renderer_.OutputWidth(), renderer_.OutputHeight());
  uint64_t sig = Signature();
  if (!force && drawn_ > 0 && sig == last_signature_ && !resized) {
    ++skipped_;
    return false;
  }
  renderer_.BeginFrame(clearColor);
  DrawVisitor v(renderer_);
  UiHierarchy::Walk(v);
  renderer_.EndFrame();
  ++drawn_;
  // Drawing itself may touch what the signature reads (a text building its picture marks its
  // mesh): take the signature of the tree as drawn, so an unchanged next frame is skipped.
  last_signature_ = Signature();
  return true;
}

}  // namespace brelm::engine
