#pragma once
// The arithmetic both recycling lists share: where an index sits, which index is first in view,
// how many rows fit, how far to scroll for a row, and the template fields they both read.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/ui/layout.h"

namespace brelm {

class ScrollListMath {
 public:
  // Axis coordinate of index i: vertical lists grow down from the top, horizontal ones right.
  static float ItemPos(bool vertical, int index, engine::Vec2 itemSize, float spacing,
                       const engine::RectOffset& padding);
  // First index in view for the content's axis coordinate; never below 0.
  static int FirstVisible(bool vertical, float contentAxisPos, engine::Vec2 itemSize,
                          float spacing, const engine::RectOffset& padding);
  // Rows that fit in `extent` (ceiling); 0 when a row has no size along the axis.
  static int FitCount(bool vertical, float extent, engine::Vec2 itemSize, float spacing,
                      const engine::RectOffset& padding);
  // Content extent along the axis for n rows.
  // Stretches the content across the list and sets its length along the axis to `extent`, and
  // pins the row template's pivot and anchors to the list's start edge. Either may be null.
  static void LayOutContent(bool vertical, float extent, engine::RectTransform* content,
                            engine::RectTransform* rowTemplate);
  static float ContentExtent(bool vertical, int n, engine::Vec2 itemSize, float spacing,
                             const engine::RectOffset& padding);
  // Scroll offset that brings `index` to the start of the window, capped at the content's end
  // (no lower cap: a short content gives a negative offset).
  static float ScrollOffset(bool vertical, int index, engine::Vec2 itemSize, float spacing,
                            const engine::RectOffset& padding, float contentExtent,
                            float viewportExtent);
  // Float equality with a relative tolerance, so a row already in place is not written again.
  static bool Approximately(float a, float b);

  // Turns the pool so its first entry is meant for index `first`, given that entry 0 shows
  // `shown`: whole entries move from one end to the other, at most once each.
  template <class Entry>
  static void RotatePool(std::vector<Entry>& pool, int shown, int first) {
    if (pool.empty() || first == shown) return;
    long long wanted = (long long)first - shown;
    long long moves = std::min<long long>(wanted < 0 ? -wanted : wanted, (long long)pool.size());
    if (wanted < 0)
      std::rotate(pool.rbegin(), pool.rbegin() + moves, pool.rend());
    else
      std::rotate(pool.begin(), pool.begin() + moves, pool.end());
  }

  // Reads "ItemSize", "Spacing" and "Padding" ({"left", "right", "top", "bottom"}).
  static void ReadLayoutFields(const engine::Json& fields, engine::TemplateContext& ctx,
                               engine::Vec2& itemSize, float& spacing,
                               std::optional<engine::RectOffset>& padding);
};

}  // namespace brelm
