#pragma once
// The UI event system: one pointer (mouse acts as touch, multi-touch off), front-to-back hit
// tests over every canvas, and the events tap, pointer down/up, enter/exit, begin-drag, drag,
// end-drag and scroll. Handlers are interfaces a component implements; ExecuteEvents passes an
// event to the handlers of any object, which is how one view hands a drag to another.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/core.h"

namespace brelm::engine {

class Graphic;

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Vec2 screenPosition{};
  int sortingOrder = 0;
  int depth = 0;  // drawing order inside its canvas; higher is in front
  bool valid() const { return gameObject != nullptr; }
};

// Positions are in design units of the canvas (x right, y up, origin at the screen's lower left).
struct PointerEventData {
  int pointerId = 0;
  Vec2 position{};
  Vec2 delta{};          // movement since the previous event of this pointer
  Vec2 pressPosition{};
  Vec2 scrollDelta{};    // wheel: y > 0 scrolls content down (towards the top)
  double clickTime = 0;
  int clickCount = 0;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  bool used = false;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Handle<GameObject> pointerEnter;
  Handle<GameObject> pointerPress;     // object that took the down (and receives up/click)
  Handle<GameObject> rawPointerPress;  // object hit at the down
  Handle<GameObject> pointerDrag;      // object that takes the drag events
  void Use() { used = true; }
};

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IInitializePotentialDragHandler { virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData& e) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };
// The phone's back key (Escape on the desktop), sent to the object that registered for it.
struct IBackKeyHandler { virtual ~IBackKeyHandler() = default; virtual void OnBackKey() = 0; };
// A touch filter: a graphic (or a component above it) that decides which touches it takes.
struct ICanvasRaycastFilter {
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vec2 screenPoint) = 0;
};

class ExecuteEvents {
 public:
  // Calls `fn` on every enabled component of `target` implementing H; true when any did.
  template <class H>
  static bool Execute(GameObject* target, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
    if (!target || !target->activeInHierarchy()) return false;
    std::vector<H*> handlers;
    for (auto& c : target->components())
      if (c->enabled())
        if (auto* h = dynamic_cast<H*>(c.get())) handlers.push_back(h);
    for (H* h : handlers) InvokeGuarded([&] { (h->*fn)(e); });
    return !handlers.empty();
  }
  // The object itself or its nearest ancestor that has an enabled H handler; null when none.
  template <class H>
  static GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent())
      if (CanHandle<H>(o)) return o;
    return nullptr;
  }
  // Executes on the first object up the hierarchy that handles H; returns it (or null).
  template <class H>
  static GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& e,
                                      void (H::*fn)(PointerEventData&)) {
    GameObject* target = GetEventHandler<H>(start);
    if (target) Execute<H>(target, e, fn);
    return target;
  }
  template <class H>
  static bool CanHandle(GameObject* o) {
    if (!o || !o->activeInHierarchy()) return false;
    for (auto& c : o->components())
      if (c->enabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
  }

 private:
  static void InvokeGuarded(const std::function<void()>& fn);
};

class EventSystem {
 public:
  static EventSystem& Get();

  // Pointer input in design units. Queued input is processed by Process() once per frame (the
  // loop's pre-frame hook); the Dispatch* calls act at once (tests and the queue use them).
  void PointerDown(Vec2 pos);
  void PointerMove(Vec2 pos);
  void PointerUp(Vec2 pos);
  void Scroll(Vec2 pos, Vec2 delta);
  void BackKey();

  // Every hit under `pos`, front to back.
  std::vector<RaycastResult> RaycastAll(Vec2 pos) const;
  RaycastResult Raycast(Vec2 pos) const;

  // Movement (design units) before a press turns into a drag.
  float dragThreshold = 20.0f;
  // Off by default: only the first finger counts.
  bool multiTouchEnabled = false;
  // Turns all pointer input off (loading screens); queued events are dropped while off.
  bool enabled = true;

  bool IsPointerDown() const { return down_; }
  const PointerEventData& pointer() const { return data_; }
  // Objects that take the back key, most recent first.
  uint64_t AddBackKeyHandler(std::function<void()> fn);
  void RemoveBackKeyHandler(uint64_t token);
  // Called for every touch (pointer down) before hit-testing: "closes on the next touch" widgets.
  uint64_t AddAnyTouchListener(std::function<void(Vec2)> fn);
  void RemoveAnyTouchListener(uint64_t token);

  void Reset();

 private:
  EventSystem() = default;
  void UpdateEnterExit(GameObject* hit);
  PointerEventData data_;
  bool down_ = false;
  std::vector<std::pair<uint64_t, std::function<void()>>> back_handlers_;
  std::vector<std::pair<uint64_t, std::function<void(Vec2)>>> touch_listeners_;
  uint64_t next_token_ = 1;
};

}  // namespace brelm::engine
