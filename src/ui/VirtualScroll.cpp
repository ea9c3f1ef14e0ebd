/*
 * Drives a scroll view whose few row objects are reused for a list of num_items_ entries. Awake
 * fixes the axis and binds list_; SetNumItems sizes the content and the pool, hooks the scroll
 * event and fills the rows. From then on onValueChanged leads through ListenerChange and
 * RunScrollRefresh to RefreshAxis, which lets FollowContent update the pool and call Render. The
 * sums are left to ScrollListMath, and the refresh paths share pool_ and Geo(). itemRenderer and
 * Padding come first, then SetNumItems.
 */
#include "src/ui/VirtualScroll.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "src/ui/ScrollListMath.h"

namespace brelm {

using engine::Log;
using M = ScrollListMath;

// The axis, list_, the pool and the count are left out: Awake works out the first two for the
// copy, and its own SetNumItems sets the rest.
std::unique_ptr<engine::Component> VirtualScroll::Clone() const {
  auto s = std::make_unique<VirtualScroll>();
  s->CopyScrollRect(*this);
  s->itemRenderer = itemRenderer;
  s->Item = Item;
  s->ItemSize = ItemSize;
  s->Spacing = Spacing;
  s->Padding = Padding;
  s->add_item_num_ = add_item_num_;
  return s;
}

// The base class handles its own references first. Item keeps its old target when the map gives no
// counterpart, and the cast relies on the map returning an object of the same type.
void VirtualScroll::RemapReferences(
    const std::function<engine::Object*(const engine::Object*)>& map) {
  ScrollRect::RemapReferences(map);
  if (auto* o = Item.Get())
    if (auto* m = map(o)) Item = engine::Handle<engine::RectTransform>(static_cast<engine::RectTransform*>(m));
}

void VirtualScroll::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  // The inherited fields go through the reader registered under "ScrollRect"; with none registered
  // they are skipped and only the list's own fields are read.
  if (auto* base = engine::TemplateFieldReaders::Get().Find("ScrollRect")) (*base)(*this, fields, ctx);
  ctx.BindRef(engine::TemplateContext::Field(fields, "Item"), Item);
  M::ReadLayoutFields(fields, ctx, ItemSize, Spacing, Padding);
  ctx.Read(fields, "addItemNum", add_item_num_);
}

void VirtualScroll::Awake() {
  // The axis is taken once from horizontal, so changing that flag after Awake does not turn the
  // list.
  direction_ = horizontal ? Direction::Horizontal : Direction::Vertical;
  // A list at the root of a tree has nothing to bind to and never refreshes on scrolling.
  if (gameObject()->parent()) list_ = engine::Handle<VirtualScroll>(gameObject()->GetComponentInParent<VirtualScroll>());
}

bool VirtualScroll::SetNumItems(int count) {
  if (!M::CheckNumItems(kTypeName, Padding.has_value(), bool(itemRenderer), count)) return false;
  num_items_ = count;
  CalcuglateCount();
  RefreshItem();
  return true;
}

void VirtualScroll::CalcuglateCount() {
  engine::RectTransform* c = content.Get();
  engine::RectTransform* tpl = Item.Get();
  const bool v = isVertical();
  const float extent = M::ContentExtent(v, num_items_, ItemSize, Spacing, *Padding);
  M::LayOutContent(v, extent, c, tpl);
  engine::Vec2 own = transform()->size();
  int fit = M::FitCount(v, v ? own.y : own.x, ItemSize, Spacing, *Padding);
  size_t want = size_t(std::min(num_items_, fit + add_item_num_));
  M::SizePool(pool_, want, tpl, c, v, kTypeName, gameObject()->name(),
              [](engine::RectTransform* rt, int m) {
                return ItemInfo{engine::Handle<engine::RectTransform>(rt), m};
              });
  // SetNumItems may run many times, and without this every call would add another listener and
  // another refresh per event. It also drops listeners others have put on onValueChanged, so those
  // must be added afterwards.
  onValueChanged.RemoveAllListeners();
  // A handle and not a bare this, so an event arriving after the list is destroyed finds null and
  // does nothing.
  engine::Handle<VirtualScroll> self(this);
  onValueChanged.AddListener([self](engine::Vec2 p) {
    if (auto* s = self.Get()) s->ListenerChange(p);
  });
}

void VirtualScroll::RefreshList() { RefreshItem(); }

void VirtualScroll::RefreshItem() { M::ShowAll(pool_, Geo(), [this](const ItemInfo& i) { Render(i); }); }

void VirtualScroll::Render(const ItemInfo& info) {
  if (itemRenderer)
    if (auto* r = info.item.Get()) itemRenderer(info.index, r->gameObject());
}

void VirtualScroll::RunScrollRefresh() {
  if (VirtualScroll* list = list_.Get()) list->RefreshAxis();
}

void VirtualScroll::RefreshAxis() {
  engine::RectTransform* c = content.Get();
  if (!c || !Padding) return;
  M::FollowContent(pool_, num_items_, isVertical() ? c->anchoredPosition.y : c->anchoredPosition.x,
                   Geo(), [this](const ItemInfo& i) { Render(i); });
}

bool VirtualScroll::RefreshListIndex(int index) {
  if (const ItemInfo* info = M::FindRow(pool_, index)) {
    Render(*info);
    return true;
  }
  M::IndexOut(index);
  return false;
}

// Null both for an index with no pooled row and for a row whose object is gone.
engine::GameObject* VirtualScroll::GetListAt(int index) const {
  const ItemInfo* info = M::FindRow(pool_, index);
  engine::RectTransform* r = info ? info->item.Get() : nullptr;
  return r ? r->gameObject() : nullptr;
}

bool VirtualScroll::ScrollToView(ScrollTo scrollTo, bool anim) {
  switch (scrollTo) {
    case ScrollTo::First: return ScrollToView(0, anim);
    case ScrollTo::Last: return ScrollToView(num_items_ - 1, anim);
  }
  Log::Error("ScrollToView: ScrollTo is null!");
  return false;
}

bool VirtualScroll::ScrollToView(int index, bool anim) {
  engine::RectTransform* c = content.Get();
  if (!M::CheckIndex(index, num_items_) || !c) return false;
  M::MoveContent(c, isVertical(), Target(index, 0), anim ? kScrollSeconds : 0, std::nullopt, true);
  return true;
}

bool VirtualScroll::ScrollToView(int index, float time, engine::Ease ease, float addHight) {
  engine::RectTransform* c = content.Get();
  if (!M::CheckIndex(index, num_items_) || !c) return false;
  M::MoveContent(c, isVertical(), Target(index, addHight), time, ease, true);
  return true;
}

float VirtualScroll::Target(int index, float add) const {
  return M::ScrollTarget(index, add, Geo(), content.Get(), viewport.Get() ? viewport.Get() : transform());
}

}  // namespace brelm
