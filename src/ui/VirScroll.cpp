/*
 * Fills a long list from a small pool of rows that follow the content's position. SetNumItems
 * checks the setup, lays out the content, builds the pool and shows it; after that Update reaches
 * RefreshAxis through list_ at intervals, and FollowContent works on the pooled rows and calls
 * Render for them. The arithmetic sits in ScrollListMath, fed by Geo(). Padding and itemRenderer
 * have to be set before SetNumItems, and Awake has to bind list_ before scrolling can refresh
 * anything.
 */
#include "src/ui/VirScroll.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "src/ui/ScrollListMath.h"

namespace brelm {

using engine::Log;
using M = ScrollListMath;

// Copies the setup only. The pool, the item count, IsStart and list_ keep their defaults, so a
// copy binds its own list in Awake and does not poll until its own SetNumItems.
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
  engine::RemapOrKeep(content, map);
  engine::RemapOrKeep(viewport, map);
  engine::RemapOrKeep(Item, map);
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

// With UpdataNum at 2 and NowUpdata at 0, two frames count up to 2, and the third refreshes and
// resets. The counter also runs before IsStart is set, so the first refresh may come on the very
// next Update.
void VirScroll::Update() {
  if (IsStart && NowUpdata >= UpdataNum) {
    NowUpdata = 0;
    RunScrollRefresh();
  } else {
    ++NowUpdata;
  }
}

// A row with no child keeps both icon handles empty, and a first child without an Image leaves
// IconImg empty, so the renderer has to expect null pointers.
VirScroll::ItemInfo VirScroll::MakeInfo(engine::RectTransform* rt, int index) {
  ItemInfo info{engine::Handle<engine::RectTransform>(rt), index, {}, {}};
  if (engine::GameObject* icon = rt->gameObject()->GetChild(0)) {
    info.IconImg = engine::Handle<engine::Image>(icon->GetComponent<engine::Image>());
    info.IconRect = engine::Handle<engine::RectTransform>(icon->transform());
  }
  return info;
}

bool VirScroll::SetNumItems(int count) {
  if (!M::CheckNumItems(kTypeName, Padding.has_value(), bool(itemRenderer), count)) return false;
  num_items_ = count;
  CalcuglateCount();
  RefreshItem();
  return true;
}

// Reads *Padding unchecked and so depends on SetNumItems having tested it first.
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
    // The pool is never asked to outgrow the list: if FitCount gives 6 and add_item_num_ is 2, 20
    // items want 8 rows, while 5 items want just 5.
    size_t want = size_t(std::min(num_items_, fit + add_item_num_));
    M::SizePool(pool_, want, tpl, c, v, kTypeName, gameObject()->name(), MakeInfo);
  }
  IsStart = true;
}

void VirScroll::Render(const ItemInfo& info) {
  if (itemRenderer) itemRenderer(info.index, info.IconImg.Get(), info.IconRect.Get());
}

void VirScroll::RefreshList() { RefreshItem(); }

void VirScroll::RefreshItem() {
  M::ShowAll(pool_, Geo(), [this](const ItemInfo& info) { Render(info); });
}

void VirScroll::RunScrollRefresh() {
  if (VirScroll* list = list_.Get()) list->RefreshAxis();
}

void VirScroll::RefreshAxis() {
  engine::RectTransform* c = content.Get();
  // Without the Padding test Geo() would quietly stand in zero padding for a missing one.
  if (!c || !Padding) return;
  M::FollowContent(pool_, num_items_, isVertical() ? c->anchoredPosition.y : c->anchoredPosition.x,
                   Geo(), [this](const ItemInfo& info) { Render(info); });
}

// Only a row held in the pool can be redrawn; any other index ends in IndexOut and false, even if
// it is below num_items_.
bool VirScroll::RefreshListIndex(int index) {
  if (const ItemInfo* info = M::FindRow(pool_, index)) {
    Render(*info);
    return true;
  }
  M::IndexOut(index);
  return false;
}

engine::GameObject* VirScroll::GetListAt(int index) const {
  const ItemInfo* info = M::FindRow(pool_, index);
  engine::RectTransform* r = info ? info->item.Get() : nullptr;
  return r ? r->gameObject() : nullptr;
}

bool VirScroll::ScrollToView(ScrollTo scrollTo, bool anim) {
  switch (scrollTo) {
    case ScrollTo::First: return ScrollToView(0, anim);
    // An empty list asks for -1 here, which is left to CheckIndex to judge.
    case ScrollTo::Last: return ScrollToView(num_items_ - 1, anim);
  }
  Log::Error("ScrollToView: ScrollTo is null!");
  return false;
}

bool VirScroll::ScrollToView(int index, bool anim) {
  engine::RectTransform* c = content.Get();
  if (!M::CheckIndex(index, num_items_) || !c) return false;
  // Without the animation a running move of the content is left alone; it goes on from there.
  M::MoveContent(c, isVertical(), Target(index, 0), anim ? kScrollSeconds : 0, std::nullopt, false);
  return true;
}

bool VirScroll::ScrollToView(int index, float time, engine::Ease ease, float addHight) {
  engine::RectTransform* c = content.Get();
  if (!M::CheckIndex(index, num_items_) || !c) return false;
  M::MoveContent(c, isVertical(), Target(index, addHight), time, ease, true);
  return true;
}

// The list's own rect stands in when no viewport is bound.
float VirScroll::Target(int index, float add) const {
  return M::ScrollTarget(index, add, Geo(), content.Get(), viewport.Get() ? viewport.Get() : transform());
}

}  // namespace brelm
