/*
 * Measures and places UI children. Rebuild gathers the active fitters and groups under a root,
 * sizes the fitters from the deepest up, lets the groups place their children from the top down,
 * and repeats both when there are fitters. Preferred sizes flow upwards: PreferredWidth and
 * PreferredHeight ask an object's components, and a group answers by measuring its own children.
 * Final sizes flow downwards, since a nested group reads the size its parent just gave it.
 * Transforms are written in Place and Fit, which skip values that did not change. The lists of
 * what to run are kept per root in static state.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/ui/graphic.h"

namespace brelm::engine {
namespace {

// Lengths in units along one axis, except flexible, which is a weight for sharing free space.
// After Sizes, preferred is at least min.
struct ChildSizes {
  float min = 0, preferred = 0, flexible = 0;
};

// What a component is for layout, asked by a cast once and kept in its kind bits: the pass
// runs every frame over every group's children.
uint32_t LayoutKind(const Component* c) {
  if (!(c->kindBits & kUiLayoutChecked)) {
    // The checked bit is set even when both casts fail, so a component that is neither kind is not
    // cast again on the next frame.
    uint32_t k = kUiLayoutChecked;
    if (dynamic_cast<const LayoutElement*>(c)) k |= kUiLayoutElement;
    if (dynamic_cast<const ILayoutSource*>(c)) k |= kUiLayoutSource;
    const_cast<Component*>(c)->kindBits |= k;
  }
  return c->kindBits;
}

// Gives the first element even when it is disabled, so callers test enabled() themselves. The
// static cast is sound because the kind bit was set by a successful dynamic cast.
const LayoutElement* ElementOf(const GameObject* o) {
  for (auto& c : o->components())
    if (LayoutKind(c.get()) & kUiLayoutElement) return static_cast<const LayoutElement*>(c.get());
  return nullptr;
}

// A disabled LayoutElement cannot take its object out of the layout; its ignoreLayout counts while
// it is enabled.
bool Ignored(const GameObject* c) {
  if (!c->activeSelf()) return true;
  auto* le = ElementOf(c);
  return le && le->enabled() && le->ignoreLayout;
}

// Placing and measuring both start from this list, so a hidden child takes neither a slot nor a
// gap in either of them.
std::vector<GameObject*> LayoutChildren(const GameObject* o) {
  std::vector<GameObject*> out;
  for (GameObject* c : o->children())
    if (!Ignored(c)) out.push_back(c);
  return out;
}

// Sizes of a child along one axis (0 = x, 1 = y). Without control, the child's own size counts.
ChildSizes Sizes(const GameObject* c, int axis, bool controlled) {
  ChildSizes s;
  RectTransform* rt = c->transform();
  float current = axis == 0 ? rt->size().x : rt->size().y;
  if (!controlled) {
    s.min = s.preferred = current;
  } else {
    s.preferred = axis == 0 ? LayoutSystem::PreferredWidth(c) : LayoutSystem::PreferredHeight(c);
    s.min = 0;
  }
  // Negative values in the element mean "not set" and leave the measured size; 0 is a real value.
  if (auto* le = ElementOf(c); le && le->enabled()) {
    float mn = axis == 0 ? le->minWidth : le->minHeight;
    float pr = axis == 0 ? le->preferredWidth : le->preferredHeight;
    float fl = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
    if (mn >= 0) s.min = mn;
    // A preferred size applies under control alone, but a minimum applies either way: an
    // uncontrolled child 40 wide with minWidth 60 ends up with preferred 60, and LayoutLinear then
    // places it 60 wide.
    if (pr >= 0 && controlled) s.preferred = pr;
    if (fl >= 0) s.flexible = fl;
  }
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

float AlignFactor(TextAnchor a, int axis) {
  int i = static_cast<int>(a);
  if (axis == 0) return float(i % 3) * 0.5f;  // left, center, right
  return float(i / 3) * 0.5f;                 // upper, middle, lower (from the top)
}

// Places `c` with its left/top edge at (x, y) from the parent's top-left, size (w, h).
void Place(GameObject* c, float x, float y, float w, float h) {
  RectTransform* rt = c->transform();
  // Both anchors go to the parent's top-left corner, where y grows upwards, hence the minus sign.
  // With y = 10, h = 40 and pivot.y = 0.5 the pivot lies 10 + 20 below the top, so the anchored y
  // is -30.
  Vec2 amin{0, 1}, amax{0, 1};
  Vec2 pos{x + w * rt->pivot.x, -(y + h * (1 - rt->pivot.y))};
  Vec2 size{w, h};
  // Layout runs every frame, so a child already in place must not be marked changed, or everything
  // that depends on its transform would be worked out again.
  if (!(rt->anchorMin == amin) || !(rt->anchorMax == amax) || !(rt->anchoredPosition == pos) ||
      !(rt->sizeDelta == size)) {
    rt->anchorMin = amin;
    rt->anchorMax = amax;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    rt->MarkChanged();
  }
}

// One axis of a horizontal or vertical group: along = the stacking axis.
void LayoutLinear(LayoutGroup& g, bool horizontal) {
  GameObject* o = g.gameObject();
  auto kids = LayoutChildren(o);
  // Reversing the list is enough: the first slot, at the left or top, then goes to the last child.
  if (g.reverseArrangement) std::reverse(kids.begin(), kids.end());
  Vec2 size = o->transform()->size();
  int along = horizontal ? 0 : 1;
  bool ctrl_along = horizontal ? g.childControlWidth : g.childControlHeight;
  bool ctrl_cross = horizontal ? g.childControlHeight : g.childControlWidth;
  bool expand_along = horizontal ? g.childForceExpandWidth : g.childForceExpandHeight;
  bool expand_cross = horizontal ? g.childForceExpandHeight : g.childForceExpandWidth;
  float pad_start = horizontal ? float(g.padding.left) : float(g.padding.top);
  float pad_end = horizontal ? float(g.padding.right) : float(g.padding.bottom);
  float cross_start = horizontal ? float(g.padding.top) : float(g.padding.left);
  float cross_end = horizontal ? float(g.padding.bottom) : float(g.padding.right);
  float avail = (horizontal ? size.x : size.y) - pad_start - pad_end;
  float cross_avail = (horizontal ? size.y : size.x) - cross_start - cross_end;

  std::vector<ChildSizes> s;
  float total = 0, flex = 0;
  for (auto* c : kids) {
    s.push_back(Sizes(c, along, ctrl_along));
    // Forced expansion gives a weight of at least 1; a child whose element asks for 3 keeps 3 and
    // gets three times the share.
    if (expand_along) s.back().flexible = std::max(s.back().flexible, 1.0f);
    total += s.back().preferred;
    flex += s.back().flexible;
  }
  // One gap fewer than children. The empty check matters because size() is unsigned and 0 - 1
  // would wrap to a huge number.
  if (!kids.empty()) total += g.spacing * float(kids.size() - 1);
  // When the children need more than the room, nothing is left to share and they keep their
  // preferred lengths, running past the end padding.
  float extra = std::max(0.0f, avail - total);
  float pos = pad_start;
  // Without anything flexible the block is aligned; otherwise the slots take the free space.
  if (flex <= 0) pos += extra * AlignFactor(g.childAlignment, along);
  for (size_t i = 0; i < kids.size(); ++i) {
    float len = s[i].preferred;
    float slot = len;
    if (flex > 0 && extra > 0) {
      // Example: width 300, padding 10 on both sides, spacing 10, children of 50 and 100 with
      // weights 1 and 2. Room is 280, total 160, extra 120, so the shares are 40 and 80 and the
      // slots 90 and 180. They start at 10 and 110, and the last ends at 290, right at the
      // padding.
      float share = extra * s[i].flexible / flex;
      // A controlled child grows to fill its slot. Otherwise just the slot grows, and the child
      // keeps its length and is aligned inside it.
      if (ctrl_along) len += share;
      slot += share;
    }
    RectTransform* rt = kids[i]->transform();
    float cur_cross = horizontal ? rt->size().y : rt->size().x;
    float cross_len = cur_cross;
    // Across the stack, a controlled child fills the room when expansion is forced, else takes its
    // preferred size cut to the room. An uncontrolled one keeps its current size.
    if (ctrl_cross)
      cross_len = expand_cross ? cross_avail
                               : std::min(cross_avail, horizontal ? LayoutSystem::PreferredHeight(kids[i])
                                                                  : LayoutSystem::PreferredWidth(kids[i]));
    float cross_pos = cross_start + (cross_avail - cross_len) * AlignFactor(g.childAlignment, 1 - along);
    float along_pos = pos + (slot - len) * AlignFactor(g.childAlignment, along);
    if (horizontal)
      Place(kids[i], along_pos, cross_pos, len, cross_len);
    else
      Place(kids[i], cross_pos, along_pos, cross_len, len);
    // Steps by the slot, not by the child's length, so the space shared out around an uncontrolled
    // child is kept.
    pos += slot + g.spacing;
  }
}

// Lengths add up along the stacking axis, while across it the largest child decides. Children of
// 50 and 100 with spacing 10 and padding 20 in total give 180 along and 120 across. Control is
// looked up by axis, not by direction: an uncontrolled child counts with its current size, a
// controlled one is asked for its preferred size, which goes down into nested groups.
float LinearPreferred(const LayoutGroup& g, bool horizontal, int axis) {
  auto kids = LayoutChildren(g.gameObject());
  int along = horizontal ? 0 : 1;
  bool ctrl = axis == 0 ? g.childControlWidth : g.childControlHeight;
  float pad = axis == 0 ? float(g.padding.left + g.padding.right) : float(g.padding.top + g.padding.bottom);
  float v = 0;
  for (auto* c : kids) {
    float p = Sizes(c, axis, ctrl).preferred;
    if (axis == along)
      v += p;
    else
      v = std::max(v, p);
  }
  if (axis == along && !kids.empty()) v += g.spacing * float(kids.size() - 1);
  return v + pad;
}

}  // namespace

// Copies the settings shared by the groups, enabled flag included; each Clone adds what its own
// class has on top.
void LayoutGroup::CopyLayout(const LayoutGroup& o) {
  padding = o.padding;
  spacing = o.spacing;
  childAlignment = o.childAlignment;
  childControlWidth = o.childControlWidth;
  childControlHeight = o.childControlHeight;
  childForceExpandWidth = o.childForceExpandWidth;
  childForceExpandHeight = o.childForceExpandHeight;
  reverseArrangement = o.reverseArrangement;
  SetEnabled(o.enabled());
}

std::unique_ptr<Component> LayoutElement::Clone() const {
  auto c = std::make_unique<LayoutElement>();
  c->ignoreLayout = ignoreLayout;
  c->minWidth = minWidth;
  c->minHeight = minHeight;
  c->preferredWidth = preferredWidth;
  c->preferredHeight = preferredHeight;
  c->flexibleWidth = flexibleWidth;
  c->flexibleHeight = flexibleHeight;
  return c;
}

std::unique_ptr<Component> HorizontalLayoutGroup::Clone() const {
  auto c = std::make_unique<HorizontalLayoutGroup>();
  c->CopyLayout(*this);
  return c;
}
void HorizontalLayoutGroup::SetLayout() { LayoutLinear(*this, true); }
float HorizontalLayoutGroup::preferredWidth() const { return LinearPreferred(*this, true, 0); }
float HorizontalLayoutGroup::preferredHeight() const { return LinearPreferred(*this, true, 1); }

std::unique_ptr<Component> VerticalLayoutGroup::Clone() const {
  auto c = std::make_unique<VerticalLayoutGroup>();
  c->CopyLayout(*this);
  return c;
}
void VerticalLayoutGroup::SetLayout() { LayoutLinear(*this, false); }
float VerticalLayoutGroup::preferredWidth() const { return LinearPreferred(*this, false, 0); }
float VerticalLayoutGroup::preferredHeight() const { return LinearPreferred(*this, false, 1); }

std::unique_ptr<Component> GridLayoutGroup::Clone() const {
  auto c = std::make_unique<GridLayoutGroup>();
  c->CopyLayout(*this);
  c->cellSize = cellSize;
  c->spacing2 = spacing2;
  c->constraint = constraint;
  c->constraintCount = constraintCount;
  return c;
}

int GridLayoutGroup::ColumnCount() const {
  int n = int(LayoutChildren(gameObject()).size());
  if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
  if (constraint == Constraint::FixedRowCount) {
    int rows = std::max(1, constraintCount);
    // Rounds up so that all children fit in the given rows: 7 children in 3 rows need (7 + 2) / 3
    // = 3 columns.
    return std::max(1, (n + rows - 1) / rows);
  }
  float w = transform()->size().x - float(padding.left + padding.right);
  // A row of n cells has n - 1 gaps, so one gap is added to the width before dividing: width 320,
  // cells of 100 and gaps of 10 give 330 / 110 = 3. The small addend keeps float rounding from
  // losing a column that fits exactly.
  int cols = int(std::floor((w + spacing2.x + 0.001f) / (cellSize.x + spacing2.x)));
  return std::max(1, cols);
}

void GridLayoutGroup::SetLayout() {
  auto kids = LayoutChildren(gameObject());
  // Without children cols would be 0 below, and the row count divides by it.
  if (kids.empty()) return;
  // Limited to the columns in use, so two children in a grid with room for five are aligned as a
  // block two cells wide.
  int cols = std::min<int>(ColumnCount(), int(kids.size()));
  int rows = (int(kids.size()) + cols - 1) / cols;
  Vec2 size = transform()->size();
  float block_w = float(cols) * cellSize.x + float(cols - 1) * spacing2.x;
  float block_h = float(rows) * cellSize.y + float(rows - 1) * spacing2.y;
  float availw = size.x - float(padding.left + padding.right);
  float availh = size.y - float(padding.top + padding.bottom);
  // The whole block is aligned, not each row: a short last row still starts at the first column. A
  // block larger than the room gives a negative rest, so a centred one sticks out equally on both
  // sides.
  float x0 = float(padding.left) + (availw - block_w) * AlignFactor(childAlignment, 0);
  float y0 = float(padding.top) + (availh - block_h) * AlignFactor(childAlignment, 1);
  for (size_t i = 0; i < kids.size(); ++i) {
    int col = int(i) % cols, row = int(i) / cols;
    Place(kids[i], x0 + float(col) * (cellSize.x + spacing2.x), y0 + float(row) * (cellSize.y + spacing2.y),
          cellSize.x, cellSize.y);
  }
}

float GridLayoutGroup::preferredWidth() const {
  int n = int(LayoutChildren(gameObject()).size());
  // A flexible grid asks for a roughly square shape, 7 children giving 3 columns, instead of
  // deriving it from its current width. An empty grid still asks for one cell of width.
  int cols = constraint == Constraint::Flexible ? std::max(1, int(std::ceil(std::sqrt(float(n)))))
                                                 : std::min(ColumnCount(), std::max(1, n));
  return float(padding.left + padding.right) + float(cols) * cellSize.x + float(std::max(0, cols - 1)) * spacing2.x;
}

float GridLayoutGroup::preferredHeight() const {
  int n = int(LayoutChildren(gameObject()).size());
  if (n == 0) return float(padding.top + padding.bottom);
  // In a flexible grid the columns follow from the current width, so the height is right only once
  // the width is set.
  int cols = std::min(ColumnCount(), n);
  int rows = (n + cols - 1) / cols;
  return float(padding.top + padding.bottom) + float(rows) * cellSize.y + float(rows - 1) * spacing2.y;
}

std::unique_ptr<Component> ContentSizeFitter::Clone() const {
  auto c = std::make_unique<ContentSizeFitter>();
  c->horizontalFit = horizontalFit;
  c->verticalFit = verticalFit;
  return c;
}

// Measures the components on its own object, such as a text or a group. An unconstrained axis
// keeps its old delta, so it cannot cause a write by itself.
void ContentSizeFitter::Fit() {
  RectTransform* rt = transform();
  Vec2 sd = rt->sizeDelta;
  const GameObject* o = gameObject();
  if (horizontalFit != FitMode::Unconstrained)
    sd.x = horizontalFit == FitMode::PreferredSize ? LayoutSystem::PreferredWidth(o) : 0;
  if (verticalFit != FitMode::Unconstrained)
    sd.y = verticalFit == FitMode::PreferredSize ? LayoutSystem::PreferredHeight(o) : 0;
  // Fitting works on the size delta; anchors that stretch add the parent's size on top.
  if (!(sd == rt->sizeDelta)) {
    rt->sizeDelta = sd;
    rt->MarkChanged();
  }
}

float LayoutSystem::PreferredWidth(const GameObject* o) {
  // -1 stands for "no source answered" and becomes 0 at the end. Among enabled sources the largest
  // wins, but a set LayoutElement value replaces it even when smaller: sources of 80 and 120 give
  // 120, with an element of 60 they give 60.
  float best = -1;
  for (auto& c : o->components())
    if (c->enabled() && (LayoutKind(c.get()) & kUiLayoutSource))
      if (auto* s = dynamic_cast<const ILayoutSource*>(c.get())) best = std::max(best, s->preferredWidth());
  if (auto* le = ElementOf(o); le && le->enabled() && le->preferredWidth >= 0)
    best = le->preferredWidth;
  return best < 0 ? 0 : best;
}

float LayoutSystem::PreferredHeight(const GameObject* o) {
  float best = -1;
  for (auto& c : o->components())
    if (c->enabled() && (LayoutKind(c.get()) & kUiLayoutSource))
      if (auto* s = dynamic_cast<const ILayoutSource*>(c.get())) best = std::max(best, s->preferredHeight());
  if (auto* le = ElementOf(o); le && le->enabled() && le->preferredHeight >= 0)
    best = le->preferredHeight;
  return best < 0 ? 0 : best;
}

namespace {
// The layout components under a root, found once per change of the tree: fitters children
// first, groups parents first. Enabled flags are read when they run.
struct LayoutLists {
  uint64_t version = 0;
  std::vector<ObjectId> fitters, groups;
};

// A fitter is added after those below it, because its preferred size may be built from theirs. An
// inactive object drops its whole subtree.
void CollectPost(GameObject* o, std::vector<ObjectId>& fitters) {
  if (!o->activeSelf()) return;
  for (GameObject* c : o->children()) CollectPost(c, fitters);
  if (auto* f = o->GetComponent<ContentSizeFitter>()) fitters.push_back(f->Id());
}
// A group is added before those below it, because they divide up the size it gives them.
void CollectGroups(GameObject* o, std::vector<ObjectId>& groups) {
  if (!o->activeSelf()) return;
  for (auto& c : o->components())
    if (dynamic_cast<LayoutGroup*>(c.get())) groups.push_back(c->Id());
  for (GameObject* c : o->children()) CollectGroups(c, groups);
}

const LayoutLists& ListsFor(GameObject* root) {
  static std::unordered_map<uint64_t, LayoutLists> cache;
  static uint64_t cache_version = 0;
  const uint64_t version = World::Get().structureVersion();
  if (cache_version != version) {
    cache.clear();  // roots come and go with the tree
    cache_version = version;
  }
  // The key packs index and generation, so a new object that reuses a slot does not find the old
  // one's lists.
  LayoutLists& l = cache[uint64_t(root->Id().index) << 32 | root->Id().generation];
  if (l.version != version) {
    l.fitters.clear();
    l.groups.clear();
    CollectPost(root, l.fitters);
    CollectGroups(root, l.groups);
    l.version = version;
  }
  return l;
}

template <class T>
void RunEach(const std::vector<ObjectId>& ids, void (T::*fn)()) {
  // Each id is resolved just before its call, so an object destroyed by an earlier call in the
  // loop is skipped. The cast holds because the lists were filled with components of this type.
  for (ObjectId id : ids)
    if (auto* c = static_cast<T*>(ResolveObject(id)); c && c->enabled()) (c->*fn)();
}
}  // namespace

void LayoutSystem::Rebuild(GameObject* root) {
  if (!root) return;
  // Layout writes transforms only through Place and Fit, which mark them: sizes read again and
  // again down the groups are worked out once between writes.
  RectTransform::SettersOnlyScope kept;
  // Copies: a fitter or group that changes the tree must not pull the lists from under us.
  const LayoutLists lists = ListsFor(root);
  // Fitters go first so that the groups place children by their fitted sizes.
  RunEach(lists.fitters, &ContentSizeFitter::Fit);
  RunEach(lists.groups, &LayoutGroup::SetLayout);
  // Fitters whose size depends on children placed by a group: one more pass settles them.
  if (!lists.fitters.empty()) {
    // Example: a wrapped text is fitted at its old width, then a group gives it a new one. This
    // pass measures its height at the new width, and the groups run again to move its siblings.
    RunEach(lists.fitters, &ContentSizeFitter::Fit);
    RunEach(lists.groups, &LayoutGroup::SetLayout);
  }
}

void LayoutSystem::RunAll() {
  for (GameObject* root : World::Get().Roots()) Rebuild(root);
}

}  // namespace brelm::engine
