#pragma once
// The arithmetic both recycling lists share: where an index sits, which index is first in view,
// how many rows fit, how far to scroll for a row, and the template fields they both read.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/tween/tween.h"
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

  // A list's layout along its axis.
  struct Geometry {
    bool vertical = true;
    engine::Vec2 itemSize;
    float spacing = 0;
    engine::RectOffset padding;
  };

  // The checks before a list takes a row count: false (logged) without padding or a renderer;
  // a negative count becomes 0 (logged, naming `list`).
  static bool CheckNumItems(std::string_view list, bool hasPadding, bool hasRenderer, int& count);
  // A scroll request's index is in [0, numItems); false (logged) otherwise.
  static bool CheckIndex(int index, int numItems);
  // Puts a row at its index's place; a row already there is not written again.
  static void PlaceRow(engine::RectTransform* row, int index, const Geometry& g);
  // The content position that brings `index` to the window's start, plus `add`.
  static float ScrollTarget(int index, float add, const Geometry& g, engine::RectTransform* content,
                            engine::RectTransform* view);
  // Moves the content along the axis to `target`: over `time` seconds (with `ease` when given),
  // or at once when `time` is 0 (a running move is stopped first only when `stopRunning`).
  static void MoveContent(engine::RectTransform* content, bool vertical, float target, float time,
                          std::optional<engine::Ease> ease, bool stopRunning);

  // Grows or shrinks the pool to `want` rows, copies of `tpl` under `content` made by
  // `make(rect, index)`; without a template or content no row is made (logged).
  template <class Info, class Make>
  static void SizePool(std::vector<Info>& pool, size_t want, engine::RectTransform* tpl,
                       engine::RectTransform* content, bool vertical, std::string_view list,
                       const std::string& owner, Make make) {
    if (want > pool.size() && (!tpl || !content)) {
      MissingRowParts(list, tpl != nullptr, owner);
      want = pool.size();
    }
    while (pool.size() > want) {
      if (auto* r = pool.back().item.Get()) engine::Destroy(r->gameObject());
      pool.pop_back();
    }
    for (size_t m = pool.size(); m < want; ++m) pool.push_back(make(NewRow(tpl, content, vertical), int(m)));
  }
  // Shows, places and renders every row of the pool.
  template <class Info, class Render>
  static void ShowAll(std::vector<Info>& pool, const Geometry& g, Render render) {
    for (Info& info : pool) {
      engine::RectTransform* r = info.item.Get();
      if (!r) continue;
      if (!r->gameObject()->activeSelf()) r->gameObject()->SetActive(true);
      PlaceRow(r, info.index, g);
      render(info);
    }
  }
  // After the content moved: turns the pool so its first row is the first index in view, and
  // places and renders each row whose index changed.
  template <class Info, class Render>
  static void FollowContent(std::vector<Info>& pool, int numItems, float contentAxisPos,
                            const Geometry& g, Render render) {
    if (pool.empty()) return;
    int first = FirstVisible(g.vertical, contentAxisPos, g.itemSize, g.spacing, g.padding);
    int shown = pool.front().index;
    if (first == shown) return;
    RotatePool(pool, shown, first);
    if (first >= numItems) return;
    for (size_t k = 0; k < pool.size() && first + (long long)k < numItems; ++k) {
      Info& info = pool[k];
      engine::RectTransform* r = info.item.Get();
      if (!r) continue;
      if (!r->gameObject()->activeSelf()) r->gameObject()->SetActive(true);
      int index = first + int(k);
      if (info.index == index) continue;
      info.index = index;
      PlaceRow(r, index, g);
      render(info);
    }
  }
  // The pool's row showing `index`, or null.
  template <class Info>
  static const Info* FindRow(const std::vector<Info>& pool, int index) {
    for (const Info& info : pool)
      if (info.index == index) return &info;
    return nullptr;
  }
  // The error line of a refresh for an index no row shows.
  static void IndexOut(int index);

  // Reads "ItemSize", "Spacing" and "Padding" ({"left", "right", "top", "bottom"}).
  static void ReadLayoutFields(const engine::Json& fields, engine::TemplateContext& ctx,
                               engine::Vec2& itemSize, float& spacing,
                               std::optional<engine::RectOffset>& padding);

 private:
  static engine::RectTransform* NewRow(engine::RectTransform* tpl, engine::RectTransform* content,
                                       bool vertical);
  static void MissingRowParts(std::string_view list, bool hasTemplate, const std::string& owner);
};

}  // namespace brelm
