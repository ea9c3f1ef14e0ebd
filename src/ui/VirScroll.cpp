#include "src/ui/VirScroll.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "src/ui/ScrollListMath.h"

namespace brelm {

using engine::Log;
using M = ScrollListMath;

namespace {
template <class T>
void RemapOne(engine::Handle<T>& h, const std::function<engine::Object*(const engine::Object*)>& map) {
  if (T* t = h.Get())
    if (auto* m = map(t)) h = engine::Handle<T>(static_cast<T*>(m));
}
}  // namespace

std::unique_ptr<engine::Component> VirScroll::Clone() const {
  auto s = std::make_unique<VirScroll>();
  s->itemRenderer = itemRenderer;
  s->content = content;
  s->viewport = viewport;
  s->Item = Item;
  s->ItemSize = ItemSize;
  s->Spacing = Spacing;
  s->Padding = Padding;
  s->direction = direction;
  s->add_item_num_ = add_item_num_;
  s->UpdataNum = UpdataNum;
  s->SetEnabled(enabled());
  return s;
}

void VirScroll::RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) {
  RemapOne(content, map);
  RemapOne(viewport, map);
  RemapOne(Item, map);
}

void VirScroll::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "content"), content);
  ctx.BindRef(engine::TemplateContext::Field(fields, "viewport"), viewport);
  ctx.BindRef(engine::TemplateContext::Field(fields, "Item"), Item);
  std::string dir;
  if (ctx.Read(fields, "direction", dir)) {
    if (dir == "Horizontal") direction = Direction::Horizontal;
    else if (dir == "Vertical") direction = Direction::Vertical;
    else ctx.Warn("direction \"" + dir + "\" is neither Horizontal nor Vertical; kept Vertical");
  }
  M::ReadLayoutFields(fields, ctx, ItemSize, Spacing, Padding);
  ctx.Read(fields, "addItemNum", add_item_num_);
  ctx.Read(fields, "updataNum", UpdataNum);
}

void VirScroll::Awake() {
  if (gameObject()->parent()) list_ = engine::Handle<VirScroll>(gameObject()->GetComponentInParent<VirScroll>());
}

void VirScroll::Update() {
  if (IsStart && NowUpdata >= UpdataNum) {
    NowUpdata = 0;
    RunScrollRefresh();
  } else {
    ++NowUpdata;
  }
}

VirScroll::ItemInfo VirScroll::MakeInfo(engine::RectTransform* rt, int index) {
  ItemInfo info{engine::Handle<engine::RectTransform>(rt), index, {}, {}};
  if (engine::GameObject* icon = rt->gameObject()->GetChild(0)) {
    info.IconImg = engine::Handle<engine::Image>(icon->GetComponent<engine::Image>());
    info.IconRect = engine::Handle<engine::RectTransform>(icon->transform());
  }
  return info;
}

bool VirScroll::SetNumItems(int count) {
  if (!Padding) {
    Log::Error("VirtualScroll: Set Padding first!");
    return false;
  }
  if (!itemRenderer) {
    Log::Error("VirtualScroll: Set itemRenderer first!");
    return false;
  }
  if (count < 0) {
    Log::Warning("VirScroll: numItems " + std::to_string(count) + " is negative; using 0");
    count = 0;
  }
  num_items_ = count;
  CalcuglateCount();
  RefreshItem();
  return true;
}

void VirScroll::CalcuglateCount() {
  engine::RectTransform* c = content.Get();
  engine::RectTransform* tpl = Item.Get();
  const bool v = isVertical();
  const float extent = M::ContentExtent(v, num_items_, ItemSize, Spacing, *Padding);
  M::LayOutContent(v, extent, c, tpl);
  if (v && c && c->gameObject()->childCount() > 0) {
    // The content's own rows: every child takes part, whatever the count.
    pool_.clear();
    int n = 0;
    for (engine::GameObject* child : c->gameObject()->children()) pool_.push_back(MakeInfo(child->transform(), n++));
  } else {
    engine::Vec2 own = transform()->size();
    int fit = M::FitCount(v, v ? own.y : own.x, ItemSize, Spacing, *Padding);
    size_t want = size_t(std::min(num_items_, fit + add_item_num_));
    if (want > pool_.size() && (!tpl || !c)) {
      Log::Error(std::string("VirScroll: ") + (tpl ? "content" : "Item") +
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
      pool_.push_back(MakeInfo(rt, int(m)));
    }
  }
  IsStart = true;
}

void VirScroll::Render(const ItemInfo& info) {
  if (itemRenderer) itemRenderer(info.index, info.IconImg.Get(), info.IconRect.Get());
}

void VirScroll::RefreshList() { RefreshItem(); }

void VirScroll::RefreshItem() {
  for (auto& info : pool_) {
    engine::RectTransform* r = info.item.Get();
    if (!r) continue;
    if (!r->gameObject()->activeSelf()) r->gameObject()->SetActive(true);
    CalibrationPos(info);
    Render(info);
  }
}

void VirScroll::CalibrationPos(ItemInfo& info) {
  engine::RectTransform* r = info.item.Get();
  if (!r) return;
  const bool v = isVertical();
  float target = M::ItemPos(v, info.index, ItemSize, Spacing, Padding.value_or(engine::RectOffset{}));
  float& axis = v ? r->anchoredPosition.y : r->anchoredPosition.x;
  if (M::Approximately(axis, target)) return;
  axis = target;
  r->MarkChanged();
}

void VirScroll::RunScrollRefresh() {
  if (VirScroll* list = list_.Get()) list->RefreshAxis();
}

void VirScroll::RefreshAxis() {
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
    Render(info);
  }
}

bool VirScroll::RefreshListIndex(int index) {
  for (auto& info : pool_)
    if (info.index == index) {
      Render(info);
      return true;
    }
  Log::Error("RefreshListIndex: index out:" + std::to_string(index));
  return false;
}

engine::GameObject* VirScroll::GetListAt(int index) const {
  for (auto& info : pool_)
    if (info.index == index)
      if (auto* r = info.item.Get()) return r->gameObject();
  return nullptr;
}

bool VirScroll::ScrollToView(ScrollTo scrollTo, bool anim) {
  switch (scrollTo) {
    case ScrollTo::First: return ScrollToView(0, anim);
    case ScrollTo::Last: return ScrollToView(num_items_ - 1, anim);
  }
  Log::Error("ScrollToView: ScrollTo is null!");
  return false;
}

bool VirScroll::CheckIndex(int index) const {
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

float VirScroll::ScrollTarget(int index, float add) const {
  const bool v = isVertical();
  engine::RectTransform* c = content.Get();
  engine::RectTransform* view = viewport.Get() ? viewport.Get() : transform();
  float ce = v ? c->size().y : c->size().x;
  float ve = v ? view->size().y : view->size().x;
  float offset = M::ScrollOffset(v, index, ItemSize, Spacing, Padding.value_or(engine::RectOffset{}), ce, ve) + add;
  return v ? offset : -offset;
}

bool VirScroll::ScrollToView(int index, bool anim) {
  if (!CheckIndex(index)) return false;
  engine::RectTransform* c = content.Get();
  if (!c) return false;
  float target = ScrollTarget(index, 0);
  if (anim) {
    engine::Tweens::Kill(c);
    (isVertical() ? engine::Tweens::AnchorPosY(c, target, 0.5f) : engine::Tweens::AnchorPosX(c, target, 0.5f))
        .SetSnapping(true);
  } else {
    // A running move of the content is left alone here; it goes on from the new position.
    (isVertical() ? c->anchoredPosition.y : c->anchoredPosition.x) = target;
    c->MarkChanged();
  }
  return true;
}

bool VirScroll::ScrollToView(int index, float time, engine::Ease ease, float addHight) {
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
