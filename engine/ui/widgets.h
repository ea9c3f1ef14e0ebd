#pragma once
// Interactive widgets: buttons, toggles, scroll bars and scroll views.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"

namespace brelm::engine {

// Listener list in registration order; each AddListener gives a token for exact removal.
template <class... Args>
class UIEvent {
 public:
  using Fn = std::function<void(Args...)>;
  uint64_t AddListener(Fn fn) {
    uint64_t t = next_++;
    listeners_.emplace_back(t, std::move(fn));
    return t;
  }
  void RemoveListener(uint64_t token) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->first == token) {
        listeners_.erase(it);
        return;
      }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t Count() const { return listeners_.size(); }
  // Calls a snapshot, so listeners may add or remove listeners.
  void Invoke(Args... args) {
    auto snapshot = listeners_;
    for (auto& [t, fn] : snapshot)
      if (fn) fn(args...);
  }

 private:
  std::vector<std::pair<uint64_t, Fn>> listeners_;
  uint64_t next_ = 1;
};

// Something the pointer can press. Tints its target graphic by state.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler,
                   public IPointerEnterHandler, public IPointerExitHandler {
 public:
  Handle<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // Scales the object while pressed (1 = off); buttons of this game shrink a little.
  float pressedScale = 1.0f;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Also false when a canvas group above is not interactable.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void RemapReferences(const std::function<Object*(const Object*)>& map) override;
  void CopySelectable(const Selectable& from);
  void ApplyState();
  bool interactable_ = true;
  bool pressed_ = false;
  bool hovered_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;
  std::string TypeName() const override { return "Button"; }
  std::unique_ptr<Component> Clone() const override;  // listeners are not copied
  void OnPointerClick(PointerEventData& e) override;
  // A programmatic tap (tests and the event system's tap).
  void Press();
};

class ToggleGroup;
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<bool> onValueChanged;
  Handle<Graphic> graphic;  // the check mark, shown while on
  Handle<ToggleGroup> group;

  std::string TypeName() const override { return "Toggle"; }
  std::unique_ptr<Component> Clone() const override;
  bool isOn() const { return is_on_; }
  void SetIsOn(bool on, bool notify = true);
  void OnPointerClick(PointerEventData& e) override;

 protected:
  void Awake() override;
  void RemapReferences(const std::function<Object*(const Object*)>& map) override;

 private:
  bool is_on_ = false;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  std::string TypeName() const override { return "ToggleGroup"; }
  std::unique_ptr<Component> Clone() const override;
  void NotifyToggleOn(Toggle* t);
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  bool AnyTogglesOn() const;

 private:
  std::vector<Handle<Toggle>> toggles_;
};

// A bar with a handle; value 0..1 along its direction.
class Scrollbar : public Selectable, public IDragHandler, public IBeginDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Direction direction = Direction::LeftToRight;
  Handle<RectTransform> handleRect;
  UIEvent<float> onValueChanged;

  std::string TypeName() const override { return "Scrollbar"; }
  std::unique_ptr<Component> Clone() const override;
  float value() const { return value_; }
  void SetValue(float v, bool notify = true);
  float size() const { return size_; }  // handle length as a share of the bar
  void SetSize(float s);
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 protected:
  void RemapReferences(const std::function<Object*(const Object*)>& map) override;
  void UpdateHandle();

 private:
  float value_ = 0;
  float size_ = 0.2f;
  Vec2 drag_offset_{};
};

// A scrolling viewport over a content rect, dragged by the pointer, with inertia and elastic
// edges. Normalised position: 0 = left / bottom, 1 = right / top.
class ScrollRect : public Component, public IInitializePotentialDragHandler,
                   public IBeginDragHandler, public IDragHandler, public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };
  Handle<RectTransform> content;
  Handle<RectTransform> viewport;  // null: this object's rect
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of velocity left after one second
  float scrollSensitivity = 1.0f;
  Handle<Scrollbar> horizontalScrollbar;
  Handle<Scrollbar> verticalScrollbar;
  UIEvent<Vec2> onValueChanged;

  std::string TypeName() const override { return "ScrollRect"; }
  std::unique_ptr<Component> Clone() const override;

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);
  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

  // Viewport and content bounds in the viewport's local space.
  Rect viewRect() const;
  Rect contentBounds() const;

 protected:
  void LateUpdate() override;
  void OnDisable() override;
  void RemapReferences(const std::function<Object*(const Object*)>& map) override;
  void CopyScrollRect(const ScrollRect& from);
  RectTransform* viewRectTransform() const;
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 p);
  void UpdateScrollbars();

  Vec2 velocity_{};
  bool dragging_ = false;
  Vec2 pointer_start_local_{};
  Vec2 content_start_{};
  Vec2 prev_position_{};
  Vec2 last_value_{-1, -1};
  // What a LateUpdate that found nothing to do saw: while it holds, the next has nothing either.
  struct Still {
    uint64_t content = 0, view = 0;  // chain versions
    MovementType movement = MovementType::Elastic;
    bool horizontal = false, vertical = false;
    bool operator==(const Still&) const = default;
  };
  Still StillNow(const RectTransform* c) const;
  Still still_{};
};

}  // namespace brelm::engine
