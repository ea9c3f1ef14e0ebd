#include "src/ui/ScrollListMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brelm {

namespace {
float Step(bool vertical, engine::Vec2 size, float spacing) {
  return (vertical ? size.y : size.x) + spacing;
}
}  // namespace

float ScrollListMath::ItemPos(bool vertical, int index, engine::Vec2 itemSize, float spacing,
                              const engine::RectOffset& padding) {
  float step = Step(vertical, itemSize, spacing);
  return vertical ? -(padding.top + index * step) : padding.left + index * step;
}

int ScrollListMath::FirstVisible(bool vertical, float contentAxisPos, engine::Vec2 itemSize,
                                 float spacing, const engine::RectOffset& padding) {
  float step = Step(vertical, itemSize, spacing);
  if (step <= 0) return 0;
  float scrolled = vertical ? contentAxisPos - padding.top : -contentAxisPos - padding.left;
  float f = std::floor(scrolled / step);
  if (!(f > 0)) return 0;
  // A content flung absurdly far stays a valid int.
  return f >= float(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(f);
}

int ScrollListMath::FitCount(bool vertical, float extent, engine::Vec2 itemSize, float spacing,
                             const engine::RectOffset& padding) {
  float step = Step(vertical, itemSize, spacing);
  if (step <= 0) return 0;
  float pads = vertical ? float(padding.top + padding.bottom) : float(padding.left + padding.right);
  float fit = std::ceil((extent - pads) / step);
  return fit > 0 ? int(fit) : 0;
}

void ScrollListMath::LayOutContent(bool v, float extent, engine::RectTransform* c,
                                   engine::RectTransform* tpl) {
  if (c) {
    if (v) {
      c->anchorMin = {0, 1};
      c->anchorMax = {1, 1};
      c->anchoredPosition.y = 0;
      c->sizeDelta.y = extent;
    } else {
      c->anchorMin = {0, 0};
      c->anchorMax = {0, 1};
      c->anchoredPosition.x = 0;
      c->sizeDelta.x = extent;
    }
    c->MarkChanged();
  }
  if (tpl) {
    tpl->pivot = v ? engine::Vec2{0.5f, 1} : engine::Vec2{0, 0.5f};
    tpl->anchorMin = tpl->anchorMax = tpl->pivot;
    tpl->MarkChanged();
  }
}

float ScrollListMath::ContentExtent(bool vertical, int n, engine::Vec2 itemSize, float spacing,
                                    const engine::RectOffset& padding) {
  float size = vertical ? itemSize.y : itemSize.x;
  float pads = vertical ? float(padding.top + padding.bottom) : float(padding.left + padding.right);
  return n * size + (n - 1) * spacing + pads;
}

float ScrollListMath::ScrollOffset(bool vertical, int index, engine::Vec2 itemSize, float spacing,
                                   const engine::RectOffset& padding, float contentExtent,
                                   float viewportExtent) {
  float trailing = vertical ? float(padding.bottom) : float(padding.right);
  return std::min(Step(vertical, itemSize, spacing) * index,
                  contentExtent - viewportExtent - trailing);
}

bool ScrollListMath::Approximately(float a, float b) {
  float tol = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                       8 * std::numeric_limits<float>::denorm_min());
  return std::fabs(b - a) < tol;
}

void ScrollListMath::ReadLayoutFields(const engine::Json& fields, engine::TemplateContext& ctx,
                                      engine::Vec2& itemSize, float& spacing,
                                      std::optional<engine::RectOffset>& padding) {
  ctx.Read(fields, "ItemSize", itemSize);
  ctx.Read(fields, "Spacing", spacing);
  const engine::Json& p = engine::TemplateContext::Field(fields, "Padding");
  if (p.is_null()) return;
  if (!p.is_object()) {
    ctx.Warn("Padding is not an object of left, right, top, bottom");
    return;
  }
  engine::RectOffset r;
  ctx.Read(p, "left", r.left);
  ctx.Read(p, "right", r.right);
  ctx.Read(p, "top", r.top);
  ctx.Read(p, "bottom", r.bottom);
  padding = r;
}

}  // namespace brelm
