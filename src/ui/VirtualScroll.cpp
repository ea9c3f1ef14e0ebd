#include "src/ui/VirtualScroll.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "src/ui/ScrollListMath.h"

namespace brelm {

using engine::Log;
using M = ScrollListMath;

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

void VirtualScroll::RemapReferences(
    const std::function<engine::Object*(const engine::Object*)>& map) {
  ScrollRect::RemapReferences(map);
  if (auto* o = Item.Get())
    if (auto* m = map(o)) Item = engine::Handle<engine::RectTransform>(static_cast<engine::RectTransform*>(m));
}

void VirtualScroll::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  if (auto* base = engine::TemplateFieldReaders::Get().Find("ScrollRect")) (*base)(*this, fields, ctx);
  ctx.BindRef(engine::TemplateContext::Field(fields, "Item"), Item);
  M::ReadLayoutFields(fields, ctx, ItemSize, Spacing, Padding);
  ctx.Read(fields, "addItemNum", add_item_num_);
}

void VirtualScroll::Awake() {
  direction_ = horizontal ? Direction::Horizontal : Direction::Vertical;
  // A list at the root of a tree has nothing to bind to and never refreshes on scrolling.
  if (gameObject()->parent()) list_ = engine::Handle<VirtualScroll>(gameObject()->GetComponentInParent<VirtualScroll>());
}

bool VirtualScroll::SetNumItems(int count) {
  if (!Padding) {
    Log::Error("VirtualScroll: Set Padding first!");
    return false;
  }
  if (!itemRenderer) {
    Log::Error("VirtualScroll: Set itemRenderer first!");
    return false;
  }
  if (count < 0) {
    Log::Warning("VirtualScroll: numItems " + std::to_string(count) + " is negative; using 0");
    count = 0;
  }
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
  if (want > pool_.size() && (!tpl || !c)) {
    Log::Error(std::string("VirtualScroll: ") + (tpl ? "content" : "Item") +
               " is missing; no rows made on " + gameObject()->name());
    want = pool_.size();
  }
  while (pool_.size() > want) {
    if (auto* r = pool_.back().item.Get()) engine::Destroy(r->gameObject());
    pool_.pop_back();
  }
  for (size_t m = pool_.size(); m < want; ++m) {
    engine::GameObject* copy = engine::Instantiate(tpl->gameObject(), c->gameObject());
    copy->SetActive(false);
    engine::RectTransform* rt = copy->transform();
    rt->localScale = {1, 1, 1};
    if (!v) rt->anchoredPosition = {0, 0};
    rt->MarkChanged();
    pool_.push_back({engine::Handle<engine::RectTransform>(rt), int(m)});
  }
  onValueChanged.RemoveAllListeners();
  engine::Handle<VirtualScroll> self(this);
  onValueChanged.AddListener([self](engine::Vec2 p) {
    if (auto* s = self.Get()) s->ListenerChange(p);
  });
}

void VirtualScroll::RefreshList() { RefreshItem(); }

void VirtualScroll::RefreshItem() {
  for (auto& info : pool_) {
    engine::RectTransform* r = info.item.Get();
    if (!r) continue;
    if (!r->gameObject()->activeSelf()) r->gameObject()->SetActive(true);
    CalibrationPos(info);
    if (itemRenderer) itemRenderer(info.index, r->gameObject());
  }
}

void VirtualScroll::CalibrationPos(ItemInfo& info) {
  engine::RectTransform* r = info.item.Get();
  if (!r) return;
  const bool v = isVertical();
  float target = M::ItemPos(v, info.index, ItemSize, Spacing, Padding.value_or(engine::RectOffset{}));
  float& axis = v ? r->anchoredPosition.y : r->anchoredPosition.x;
  if (M::Approximately(axis, target)) return;
  axis = target;
  r->MarkChanged();
}

void VirtualScroll::RunScrollRefresh() {
  if (VirtualScroll* list = list_.Get()) list->RefreshAxis();
}

void VirtualScroll::RefreshAxis() {
  engine::RectTransform* c = content.Get();
  if (!c || pool_.empty() || !Padding) return;
  const bool v = isVertical();
  int first = M::FirstVisible(v, v ? c->anchoredPosition.y : c->anchoredPosition.x, ItemSize,
                              Spacing, *Padding);
  int shown = pool_.front().index;
  if (first == shown) return;
  M::RotatePool(pool_, shown, first);
  if (first >= num_items_) return;
  for (size_t k = 0; k < pool_.size() && first + (long long)k < num_items_; ++k) {
    ItemInfo& info = pool_[k];
    engine::RectTransform* r = info.item.Get();
    if (!r) continue;
    if (!r->gameObject()->activeSelf()) r->gameObject()->SetActive(true);
    int index = first + int(k);
    if (info.index == index) continue;
    info.index = index;
    CalibrationPos(info);
    if (itemRenderer) itemRenderer(index, r->gameObject());
  }
}

bool VirtualScroll::RefreshListIndex(int index) {
  for (auto& info : pool_)
    if (info.index == index) {
      if (itemRenderer)
        if (auto* r = info.item.Get()) itemRenderer(index, r->gameObject());
      return true;
    }
  Log::Error("RefreshListIndex: index out:" + std::to_string(index));
  return false;
}

engine::GameObject* VirtualScroll::GetListAt(int index) const {
  for (auto& info : pool_)
    if (info.index == index)
      if (auto* r = info.item.Get()) return r->gameObject();
  return nullptr;
}

bool VirtualScroll::ScrollToView(ScrollTo scrollTo, bool anim) {
  switch (scrollTo) {
    case ScrollTo::First: return ScrollToView(0, anim);
    case ScrollTo::Last: return ScrollToView(num_items_ - 1, anim);
  }
  Log::Error("ScrollToView: ScrollTo is null!");
  return false;
}

bool VirtualScroll::CheckIndex(int index) const {
  if (index < 0) {
    Log::Error("ScrollToView: index < 0!");
    return false;
  }
  if (index > num_items_ - 1) {
    Log::Error("ScrollToView: index > Max Value!");
    return false;
  }
  return true;
}

float VirtualScroll::ScrollTarget(int index, float add) const {
  const bool v = isVertical();
  engine::RectTransform* c = content.Get();
  engine::RectTransform* view = viewport.Get() ? viewport.Get() : transform();
  float ce = v ? c->size().y : c->size().x;
  float ve = v ? view->size().y : view->size().x;
  float offset = M::ScrollOffset(v, index, ItemSize, Spacing, Padding.value_or(engine::RectOffset{}), ce, ve) + add;
  return v ? offset : -offset;
}

void VirtualScroll::SetAxis(float target) {
  engine::RectTransform* c = content.Get();
  (isVertical() ? c->anchoredPosition.y : c->anchoredPosition.x) = target;
  c->MarkChanged();
}

bool VirtualScroll::ScrollToView(int index, bool anim) {
  if (!CheckIndex(index)) return false;
  engine::RectTransform* c = content.Get();
  if (!c) return false;
  float target = ScrollTarget(index, 0);
  engine::Tweens::Kill(c);
  if (anim) {
    (isVertical() ? engine::Tweens::AnchorPosY(c, target, 0.5f) : engine::Tweens::AnchorPosX(c, target, 0.5f))
        .SetSnapping(true);
  } else {
    SetAxis(target);
  }
  return true;
}

bool VirtualScroll::ScrollToView(int index, float time, engine::Ease ease, float addHight) {
  if (!CheckIndex(index)) return false;
  engine::RectTransform* c = content.Get();
  if (!c) return false;
  float target = ScrollTarget(index, addHight);
  engine::Tweens::Kill(c);
  (isVertical() ? engine::Tweens::AnchorPosY(c, target, time) : engine::Tweens::AnchorPosX(c, target, time))
      .SetEase(ease)
      .SetSnapping(true);
  return true;
}

}  // namespace brelm
