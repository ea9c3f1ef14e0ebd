/*
 * Computes row positions, visible range and scroll targets for recycling lists, in which a pool of
 * rows is moved along to show a longer range of items. Item size plus spacing gives one step, and
 * positions, first index, fit count and scroll offset are all derived from it. Vertical rows sit
 * at negative coordinates while the content's own coordinate rises as the list scrolls; horizontal
 * lists have both signs the other way round. The class holds no state, so callers pass the layout
 * in. Code here that writes rect fields directly finishes with MarkChanged.
 */
#include "src/ui/ScrollListMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/platform/log.h"

namespace brelm {

namespace {
// Distance between the starts of two neighbouring rows: a size of 100 with spacing 10 gives 110.
float Step(bool vertical, engine::Vec2 size, float spacing) {
  return (vertical ? size.y : size.x) + spacing;
}
}  // namespace

float ScrollListMath::ItemPos(bool vertical, int index, engine::Vec2 itemSize, float spacing,
                              const engine::RectOffset& padding) {
  // With a step of 110 and a top padding of 20, index 3 of a vertical list lands at -(20 + 330) =
  // -350.
  float step = Step(vertical, itemSize, spacing);
  return vertical ? -(padding.top + index * step) : padding.left + index * step;
}

int ScrollListMath::FirstVisible(bool vertical, float contentAxisPos, engine::Vec2 itemSize,
                                 float spacing, const engine::RectOffset& padding) {
  float step = Step(vertical, itemSize, spacing);
  // A step of zero or less cannot be divided into a row index, so the list counts as unscrolled.
  if (step <= 0) return 0;
  // Leading padding scrolls away before row 0 does: a vertical content at 250 with padding 20 and
  // step 110 gives 230 / 110 = 2.09, so index 2 comes first.
  float scrolled = vertical ? contentAxisPos - padding.top : -contentAxisPos - padding.left;
  float f = std::floor(scrolled / step);
  // Written as a negation so that NaN also ends here and does not reach the int conversion below.
  if (!(f > 0)) return 0;
  // A content flung absurdly far stays a valid int.
  return f >= float(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(f);
}

int ScrollListMath::FitCount(bool vertical, float extent, engine::Vec2 itemSize, float spacing,
                             const engine::RectOffset& padding) {
  float step = Step(vertical, itemSize, spacing);
  if (step <= 0) return 0;
  float pads = vertical ? float(padding.top + padding.bottom) : float(padding.left + padding.right);
  // Rounding up counts a row that is only partly inside: extent 500 less 40 of padding over a step
  // of 110 is 4.18, so 5. A window stopped partway through a row can touch one more than this.
  float fit = std::ceil((extent - pads) / step);
  return fit > 0 ? int(fit) : 0;
}

void ScrollListMath::LayOutContent(bool v, float extent, engine::RectTransform* c,
                                   engine::RectTransform* tpl) {
  if (c) {
    if (v) {
      // Both anchors share the same y, so sizeDelta.y is the whole length and not an addition to
      // the parent's height. Only the scrolling axis is reset; the position and size across it
      // stay as they were.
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
    // With the pivot on the start edge, the coordinate from ItemPos is where the row begins,
    // whatever its size.
    tpl->pivot = v ? engine::Vec2{0.5f, 1} : engine::Vec2{0, 0.5f};
    tpl->anchorMin = tpl->anchorMax = tpl->pivot;
    tpl->MarkChanged();
  }
}

float ScrollListMath::ContentExtent(bool vertical, int n, engine::Vec2 itemSize, float spacing,
                                    const engine::RectOffset& padding) {
  float size = vertical ? itemSize.y : itemSize.x;
  float pads = vertical ? float(padding.top + padding.bottom) : float(padding.left + padding.right);
  // There is one gap fewer than rows: 3 rows of 100 with spacing 10 and 40 of padding need 300 +
  // 20 + 40 = 360.
  return n * size + (n - 1) * spacing + pads;
}

float ScrollListMath::ScrollOffset(bool vertical, int index, engine::Vec2 itemSize, float spacing,
                                   const engine::RectOffset& padding, float contentExtent,
                                   float viewportExtent) {
  float trailing = vertical ? float(padding.bottom) : float(padding.right);
  // The first term leaves out the leading padding, so a row stops that far inside the window. The
  // cap holds back the trailing padding: content 1000, viewport 400 and trailing 20 cap at 580, so
  // with a step of 110 index 3 gives 330 and index 8 gives 580 instead of 880.
  return std::min(Step(vertical, itemSize, spacing) * index,
                  contentExtent - viewportExtent - trailing);
}

bool ScrollListMath::Approximately(float a, float b) {
  // The tolerance grows with the values, about 0.001 near 1000. The tiny floor is needed because
  // the comparison is strict: without it two zeros would not count as equal.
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
  // Leaving the optional untouched keeps "no padding given" distinct from a padding of zeros.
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
  // Replaces the whole padding at once; sides set earlier are not merged with the ones read here.
  padding = r;
}

bool ScrollListMath::CheckNumItems(std::string_view list, bool hasPadding, bool hasRenderer,
                                   int& count) {
  if (!hasPadding) {
    engine::Log::Error("VirtualScroll: Set Padding first!");
    return false;
  }
  if (!hasRenderer) {
    engine::Log::Error("VirtualScroll: Set itemRenderer first!");
    return false;
  }
  if (count < 0) {
    engine::Log::Warning(std::string(list) + ": numItems " + std::to_string(count) +
                         " is negative; using 0");
    count = 0;
  }
  return true;
}

bool ScrollListMath::CheckIndex(int index, int numItems) {
  if (index < 0) {
    engine::Log::Error("ScrollToView: index < 0!");
    return false;
  }
  // In an empty list the limit is -1, so index 0 is refused as well.
  if (index > numItems - 1) {
    engine::Log::Error("ScrollToView: index > Max Value!");
    return false;
  }
  return true;
}

void ScrollListMath::IndexOut(int index) {
  engine::Log::Error("RefreshListIndex: index out:" + std::to_string(index));
}

void ScrollListMath::PlaceRow(engine::RectTransform* r, int index, const Geometry& g) {
  if (!r) return;
  float target = ItemPos(g.vertical, index, g.itemSize, g.spacing, g.padding);
  // The reference picks a single component, so the row's coordinate across the list is left alone.
  float& axis = g.vertical ? r->anchoredPosition.y : r->anchoredPosition.x;
  if (Approximately(axis, target)) return;
  axis = target;
  r->MarkChanged();
}

float ScrollListMath::ScrollTarget(int index, float add, const Geometry& g,
                                   engine::RectTransform* c, engine::RectTransform* view) {
  const bool v = g.vertical;
  float ce = v ? c->size().y : c->size().x;
  float ve = v ? view->size().y : view->size().x;
  // Both rects are used without a null check and must exist. The extra distance is added after the
  // cap, so it can carry the target past the content's end.
  float offset = ScrollOffset(v, index, g.itemSize, g.spacing, g.padding, ce, ve) + add;
  // Later rows come into view when vertical content moves up, a positive y, or horizontal content
  // moves left, a negative x.
  return v ? offset : -offset;
}

void ScrollListMath::MoveContent(engine::RectTransform* c, bool v, float target, float time,
                                 std::optional<engine::Ease> ease, bool stopRunning) {
  // A timed move replaces the one in progress; otherwise two tweens would write the same
  // coordinate.
  if (time > 0 || stopRunning) engine::Tweens::Kill(c);
  if (time > 0) {
    auto move = v ? engine::Tweens::AnchorPosY(c, target, time)
                  : engine::Tweens::AnchorPosX(c, target, time);
    if (ease) move.SetEase(*ease);
    move.SetSnapping(true);
    return;
  }
  (v ? c->anchoredPosition.y : c->anchoredPosition.x) = target;
  c->MarkChanged();
}

engine::RectTransform* ScrollListMath::NewRow(engine::RectTransform* tpl,
                                              engine::RectTransform* c, bool vertical) {
  // The copy takes over the template's pivot and anchors as they are now, so LayOutContent has to
  // run on the template before the pool is filled.
  engine::GameObject* copy = engine::Instantiate(tpl->gameObject(), c->gameObject());
  // Rows stay hidden until ShowAll or FollowContent shows them, which keeps unplaced copies out of
  // sight.
  copy->SetActive(false);
  engine::RectTransform* rt = copy->transform();
  rt->localScale = {1, 1, 1};
  // A horizontal row drops the template's offset on both axes, while a vertical one keeps the
  // template's x, since PlaceRow sets only y.
  if (!vertical) rt->anchoredPosition = {0, 0};
  rt->MarkChanged();
  return rt;
}

void ScrollListMath::MissingRowParts(std::string_view list, bool hasTemplate,
                                     const std::string& owner) {
  // When both parts are absent only "Item" is named, as the template is tested first.
  engine::Log::Error(std::string(list) + ": " + (hasTemplate ? "content" : "Item") +
                     " is missing; no rows made on " + owner);
}

}  // namespace brelm
