/*
 * A listener on the followed rectangle compares its position and size with the last ones seen and
 * runs the handlers that relations registered in Setup. A relation then adds the target's change
 * since its own snapshot, RelationXY or RelationSize, to its owner's anchoredPosition. The
 * snapshot is renewed only after both relation types are applied, otherwise the second would see
 * no change.
 */
#include "src/ui/UIRelation.h"

#include <algorithm>

namespace brelm {
namespace {

void Put(std::vector<std::pair<uint64_t, UIListenerRectChange::ChangeRect>>& list, uint64_t key,
         UIListenerRectChange::ChangeRect handler) {
  list.erase(std::remove_if(list.begin(), list.end(), [key](const auto& e) { return e.first == key; }), list.end());
  list.emplace_back(key, std::move(handler));
}

void Run(const std::vector<std::pair<uint64_t, UIListenerRectChange::ChangeRect>>& list) {
  // A handler may register another one while this runs, which could invalidate iterators into the
  // list itself.
  auto copy = list;
  for (auto& e : copy)
    if (e.second) e.second();
}

// This and OnY depend on the enum's order: horizontal relations first, then vertical ones, None
// last.
bool OnX(RelationType t) { return int(t) <= int(RelationType::Right_Right); }
bool OnY(RelationType t) { return int(t) >= int(RelationType::Top_Top) && t != RelationType::None; }

}  // namespace

// Takes the starting layout as the baseline, so the first Check does not report it as a change.
void UIListenerRectChange::Awake() {
  PosXY = gameObject()->transform()->anchoredPosition;
  SizeXY = gameObject()->transform()->size();
}

void UIListenerRectChange::AddChangeRectXY(uint64_t key, ChangeRect handler) { Put(OnChangeXY, key, std::move(handler)); }
void UIListenerRectChange::AddChangeRectSize(uint64_t key, ChangeRect handler) { Put(OnChangeSize, key, std::move(handler)); }

void UIListenerRectChange::Check() {
  engine::RectTransform* rt = gameObject()->transform();
  const engine::Vec2 pos = rt->anchoredPosition;
  if (pos.x != PosXY.x || pos.y != PosXY.y) {
    // Stored before the handlers run, so a nested Check does not report the same move again.
    PosXY = pos;
    Run(OnChangeXY);
  }
  const engine::Vec2 size = rt->size();
  const float dx = SizeXY.x - size.x, dy = SizeXY.y - size.y;
  // This is a squared distance, so changes under about 0.00001 units are ignored. SizeXY then
  // stays as it was, and tiny changes add up until they count.
  if (dx * dx + dy * dy >= 1e-10f) {
    SizeXY = size;
    Run(OnChangeSize);
  }
}

void UIRelation::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "Target"), Target);
  int a = int(RelationTypeXY1), b = int(RelationTypeXY2);
  ctx.Read(fields, "RelationTypeXY1", a);
  ctx.Read(fields, "RelationTypeXY2", b);
  // Out-of-range numbers go to the nearest end: -3 becomes Left_Left and 99 becomes None.
  RelationTypeXY1 = RelationType(std::clamp(a, 0, int(RelationType::None)));
  RelationTypeXY2 = RelationType(std::clamp(b, 0, int(RelationType::None)));
}

void UIRelation::Setup() {
  engine::RectTransform* target = Target.Get();
  if (!target) return;
  auto* listener = target->gameObject()->GetComponent<UIListenerRectChange>();
  if (!listener) listener = target->gameObject()->AddComponent<UIListenerRectChange>();
  engine::Handle<UIRelation> self(this);
  // The component's own index is the key, so a repeated Setup replaces its handlers instead of
  // doubling them.
  const uint64_t key = Id().index;
  listener->AddChangeRectXY(key, [self] {
    if (UIRelation* r = self.Get()) r->OnXYChanged();
  });
  listener->AddChangeRectSize(key, [self] {
    if (UIRelation* r = self.Get()) r->OnSizeChanged();
  });
  RelationXY = target->anchoredPosition;
  RelationSize = target->size();
}

void UIRelation::OnXYChanged() {
  ApplyOnXYChanged(RelationTypeXY1);
  ApplyOnXYChanged(RelationTypeXY2);
  if (engine::RectTransform* t = Target.Get()) RelationXY = t->anchoredPosition;
}

void UIRelation::OnSizeChanged() {
  ApplyOnSizeChanged(RelationTypeXY1);
  ApplyOnSizeChanged(RelationTypeXY2);
  if (engine::RectTransform* t = Target.Get()) RelationSize = t->size();
}

void UIRelation::ApplyOnXYChanged(RelationType type) {
  engine::RectTransform* t = Target.Get();
  engine::RectTransform* owner = gameObject()->transform();
  if (!t) return;
  if (OnX(type)) owner->anchoredPosition.x += t->anchoredPosition.x - RelationXY.x;
  if (OnY(type)) owner->anchoredPosition.y += t->anchoredPosition.y - RelationXY.y;
}

// A resize spreads around the target's pivot, and the second half of the relation's name says
// which line is followed. Growing from 100 to 140 wide with pivot x 0.5 moves the left edge by
// -20, the right edge by +20 and the centre by 0; with pivot x 0 the centre moves by +20.
void UIRelation::ApplyOnSizeChanged(RelationType type) {
  engine::RectTransform* t = Target.Get();
  engine::RectTransform* owner = gameObject()->transform();
  if (!t) return;
  const engine::Vec2 size = t->size();
  const float dw = size.x - RelationSize.x, dh = size.y - RelationSize.y;
  const float px = t->pivot.x, py = t->pivot.y;
  using R = RelationType;
  switch (type) {
    case R::Left_Left: case R::Right_Left: owner->anchoredPosition.x += -dw * px; break;
    case R::Left_Center: case R::Center_Center: case R::Right_Center: owner->anchoredPosition.x += dw * (0.5f - px); break;
    case R::Left_Right: case R::Right_Right: owner->anchoredPosition.x += dw * (1 - px); break;
    case R::Top_Top: case R::Bottom_Top: owner->anchoredPosition.y += dh * (1 - py); break;
    case R::Top_Middle: case R::Middle_Middle: case R::Bottom_Middle: owner->anchoredPosition.y += dh * (0.5f - py); break;
    case R::Top_Bottom: case R::Bottom_Bottom: owner->anchoredPosition.y += -dh * py; break;
    case R::None: break;
  }
}

}  // namespace brelm
