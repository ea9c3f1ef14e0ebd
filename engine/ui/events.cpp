/*
 * Turns pointer, wheel and back key input into calls on handler components in the UI tree.
 * PointerDown finds the front-most hit and stores a press target and a drag target in data_;
 * PointerMove may turn that press into a drag, and PointerUp ends both and clears them. The drag
 * keeps going to its stored target wherever the pointer moves, while a click also needs the
 * release to land on the same handler. Handlers receive data_ by reference, so what one of them
 * writes there steers the steps that follow.
 */
#include "engine/ui/events.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/hierarchy.h"

namespace brelm::engine {

void ExecuteEvents::InvokeGuarded(const std::function<void()>& fn) { Guard("ui event", fn); }

EventSystem& EventSystem::Get() {
  static EventSystem es;
  return es;
}

namespace {

// Whether `g` takes a touch at `pos`: its rect, the masks and canvas groups above it and every
// touch filter on the way up.
bool PassesFilters(Graphic* g, Vec2 pos) {
  RectTransform* rt = g->transform();
  Vec2 local = rt->WorldToLocal(pos);
  if (!rt->rect().Contains(local)) return false;
  // Once a group ignores its parents, later CanvasGroups on the walk are skipped, but masks and
  // touch filters further up still have their say.
  bool groups_apply = true;
  for (GameObject* o = g->gameObject(); o; o = o->parent()) {
    for (auto& c : o->components()) {
      if (!c->enabled()) continue;
      if (auto* cg = dynamic_cast<CanvasGroup*>(c.get())) {
        if (!groups_apply) continue;
        if (!cg->blocksRaycasts) return false;
        if (cg->ignoreParentGroups) groups_apply = false;
        continue;
      }
      // A mask on the graphic's own object is left out because the same rect was already tested
      // before the loop.
      if (o != g->gameObject() && (dynamic_cast<RectMask2D*>(c.get()) || dynamic_cast<Mask*>(c.get()))) {
        RectTransform* mrt = o->transform();
        if (!mrt->rect().Contains(mrt->WorldToLocal(pos))) return false;
        continue;
      }
      if (auto* f = dynamic_cast<ICanvasRaycastFilter*>(c.get())) {
        if (!f->IsRaycastLocationValid(pos)) return false;
      }
    }
  }
  return true;
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 pos) const {
  std::vector<RaycastResult> hits;
  UiHierarchy::ForEachGraphicInDrawOrder([&](Graphic* g, int sorting, int depth) {
    if (!g->raycastTarget) return;
    if (!PassesFilters(g, pos)) return;
    RaycastResult r;
    r.gameObject = g->gameObject();
    r.graphic = g;
    r.screenPosition = pos;
    r.sortingOrder = sorting;
    r.depth = depth;
    hits.push_back(r);
  });
  // Higher sorting order comes first, then higher depth; hits equal in both keep the order in
  // which they were visited.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.depth > b.depth;
  });
  return hits;
}

// With nothing under the point this gives a default result, whose gameObject is null and whose
// valid() is false.
RaycastResult EventSystem::Raycast(Vec2 pos) const {
  auto all = RaycastAll(pos);
  return all.empty() ? RaycastResult{} : all.front();
}

// Sends exits from the old object upwards, then enters from the new one upwards, leaving out
// ancestors they share. With B and C both under A, moving from B to C exits B and enters C, and A
// hears nothing. Moving from B to its parent A only exits B. A null hit exits the whole old chain.
// pointerEnter still names the old object while these handlers run.
void EventSystem::UpdateEnterExit(GameObject* hit) {
  GameObject* old = data_.pointerEnter.Get();
  if (old == hit) return;
  // Exit the old chain up to the common ancestor, enter the new one.
  auto is_ancestor_or_self = [](GameObject* a, GameObject* of) {
    for (GameObject* o = of; o; o = o->parent())
      if (o == a) return true;
    return false;
  };
  for (GameObject* o = old; o && !(hit && is_ancestor_or_self(o, hit)); o = o->parent())
    ExecuteEvents::Execute<IPointerExitHandler>(o, data_, &IPointerExitHandler::OnPointerExit);
  for (GameObject* o = hit; o && !(old && is_ancestor_or_self(o, old)); o = o->parent())
    ExecuteEvents::Execute<IPointerEnterHandler>(o, data_, &IPointerEnterHandler::OnPointerEnter);
  data_.pointerEnter = Handle<GameObject>(hit);
}

void EventSystem::PointerDown(Vec2 pos) {
  if (!enabled) return;
  if (down_) PointerUp(data_.position);  // a lost release: end the old press first
  // Iterates over a copy, so a listener can add or remove listeners while it runs. The listeners
  // come before the hit test, so whatever they close can no longer be hit by this touch.
  for (auto& [t, fn] : std::vector(touch_listeners_)) Guard("touch listener", [&] { fn(pos); });
  data_.delta = {pos.x - data_.position.x, pos.y - data_.position.y};
  data_.position = pos;
  data_.pressPosition = pos;
  data_.used = false;
  data_.dragging = false;
  // Set again for each press; a drag target can clear it in OnInitializePotentialDrag to start
  // dragging on the first move, whatever the distance.
  data_.useDragThreshold = true;
  data_.scrollDelta = {};
  down_ = true;
  RaycastResult hit = Raycast(pos);
  data_.pointerCurrentRaycast = hit;
  data_.pointerPressRaycast = hit;
  UpdateEnterExit(hit.gameObject);

  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      hit.gameObject, data_, &IPointerDownHandler::OnPointerDown);
  // Without a down handler, the nearest click handler becomes the press target, so that it still
  // gets the up and click.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.gameObject);
  double now = Time::realtimeSinceStartup();
  if (pressed && pressed == data_.pointerPress.Get() && now - data_.clickTime < 0.3)
    ++data_.clickCount;
  else
    data_.clickCount = 1;
  data_.clickTime = now;
  data_.eligibleForClick = true;
  data_.pointerPress = Handle<GameObject>(pressed);
  data_.rawPointerPress = Handle<GameObject>(hit.gameObject);
  // Searched from the hit object, independently of the press target: a button can hold the press
  // while a list above it holds the drag.
  GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit.gameObject);
  data_.pointerDrag = Handle<GameObject>(drag);
  if (drag)
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, data_, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::PointerMove(Vec2 pos) {
  if (!enabled) return;
  data_.delta = {pos.x - data_.position.x, pos.y - data_.position.y};
  data_.position = pos;
  RaycastResult hit = Raycast(pos);
  data_.pointerCurrentRaycast = hit;
  UpdateEnterExit(hit.gameObject);
  if (!down_) return;
  GameObject* drag = data_.pointerDrag.Get();
  if (!drag) return;
  if (!data_.dragging) {
    float dx = pos.x - data_.pressPosition.x, dy = pos.y - data_.pressPosition.y;
    // The distance is measured from the press position, not from the last move. With the default
    // threshold of 20, an offset of (12, 16) is exactly 20 and starts the drag; (12, 15) is about
    // 19.2 and does not.
    if (!data_.useDragThreshold || std::sqrt(dx * dx + dy * dy) >= dragThreshold) {
      ExecuteEvents::Execute<IBeginDragHandler>(drag, data_, &IBeginDragHandler::OnBeginDrag);
      data_.dragging = true;
    }
  }
  if (data_.dragging) {
    // A drag cancels the pending tap of another object.
    GameObject* press = data_.pointerPress.Get();
    // Clearing pointerPress makes this happen once per drag. When one object is both press and
    // drag target, its press stays alive.
    if (press && press != drag) {
      ExecuteEvents::Execute<IPointerUpHandler>(press, data_, &IPointerUpHandler::OnPointerUp);
      data_.eligibleForClick = false;
      data_.pointerPress = {};
      data_.rawPointerPress = {};
    }
    // Read again, since the handlers just called could have changed pointerDrag.
    if (GameObject* d = data_.pointerDrag.Get())
      ExecuteEvents::Execute<IDragHandler>(d, data_, &IDragHandler::OnDrag);
  }
}

void EventSystem::PointerUp(Vec2 pos) {
  if (!down_) return;
  // Must run while down_ is still true, so that the last stretch of movement counts as dragging
  // and can still cancel the click.
  if (pos.x != data_.position.x || pos.y != data_.position.y) PointerMove(pos);
  down_ = false;
  RaycastResult hit = Raycast(pos);
  data_.pointerCurrentRaycast = hit;
  GameObject* press = data_.pointerPress.Get();
  if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, data_, &IPointerUpHandler::OnPointerUp);
  GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.gameObject);
  if (press && press == click && data_.eligibleForClick)
    ExecuteEvents::Execute<IPointerClickHandler>(press, data_, &IPointerClickHandler::OnPointerClick);
  if (GameObject* drag = data_.pointerDrag.Get(); drag && data_.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(drag, data_, &IEndDragHandler::OnEndDrag);
  data_.eligibleForClick = false;
  data_.pointerPress = {};
  data_.rawPointerPress = {};
  data_.pointerDrag = {};
  data_.dragging = false;
}

void EventSystem::Scroll(Vec2 pos, Vec2 delta) {
  if (!enabled) return;
  data_.position = pos;
  data_.scrollDelta = delta;
  RaycastResult hit = Raycast(pos);
  data_.pointerCurrentRaycast = hit;
  ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit.gameObject, data_, &IScrollHandler::OnScroll);
  // Cleared so that later events do not carry an old wheel movement.
  data_.scrollDelta = {};
}

void EventSystem::BackKey() {
  if (!enabled || back_handlers_.empty()) return;
  // Only the latest handler runs. It is copied first because it may remove itself, which would
  // destroy the stored function during its own call.
  auto fn = back_handlers_.back().second;
  Guard("back key", fn);
}

uint64_t EventSystem::AddBackKeyHandler(std::function<void()> fn) {
  // Both handler lists draw tokens from this one counter. Reset leaves it alone, so a token from
  // before a reset cannot remove a handler added afterwards.
  uint64_t t = next_token_++;
  back_handlers_.emplace_back(t, std::move(fn));
  return t;
}

void EventSystem::RemoveBackKeyHandler(uint64_t token) {
  std::erase_if(back_handlers_, [&](auto& p) { return p.first == token; });
}

uint64_t EventSystem::AddAnyTouchListener(std::function<void(Vec2)> fn) {
  uint64_t t = next_token_++;
  touch_listeners_.emplace_back(t, std::move(fn));
  return t;
}

void EventSystem::RemoveAnyTouchListener(uint64_t token) {
  std::erase_if(touch_listeners_, [&](auto& p) { return p.first == token; });
}

// Forgets the pointer state without sending up, exit or end-drag events; dragThreshold and
// multiTouchEnabled keep their values.
void EventSystem::Reset() {
  data_ = PointerEventData{};
  down_ = false;
  enabled = true;
  back_handlers_.clear();
  touch_listeners_.clear();
}

}  // namespace brelm::engine
