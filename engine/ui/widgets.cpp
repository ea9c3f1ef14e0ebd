/*
 * Turns pointer input into tints, clicks, toggle states, scrollbar values and moving content.
 * Buttons, toggles and scrollbars share the press state and interactable check of Selectable, and
 * ApplyState is what shows that state on screen. A scroll view takes its drag start in
 * OnBeginDrag, follows the pointer in OnDrag and leaves coasting, springing back and change events
 * to LateUpdate. Scroll positions are worked out from the content's bounds in the viewport's local
 * space, so CalculateOffset, normalizedPosition and the setters all start from contentBounds.
 * LateUpdate also pushes size and value to the linked scrollbars.
 */
#include "engine/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/frame_work.h"
#include "engine/loop/loop.h"

namespace brelm::engine {

// ---- Selectable ----

void Selectable::Awake() {
  // A target set beforehand wins; the object's own graphic is only the fallback, and ApplyState
  // copes with there being none.
  if (!targetGraphic) targetGraphic = Handle<Graphic>(gameObject()->GetComponent<Graphic>());
  ApplyState();
}

// Clears the press here because a release may not arrive while disabled, and the widget would come
// back looking pressed.
void Selectable::OnDisable() {
  pressed_ = false;
  hovered_ = false;
  ApplyState();
}

void Selectable::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  if (!on) pressed_ = false;
  ApplyState();
}

// Walks from this object up to the root, and one enabled group that is not interactable is enough
// to refuse. A group's own flag is tested before its ignoreParentGroups, so such a group can still
// block what is below it while hiding the groups above.
bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  for (GameObject* o = gameObject(); o; o = o->parent()) {
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) {
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) break;
    }
  }
  return true;
}

void Selectable::ApplyState() {
  Graphic* g = targetGraphic.Get();
  // Disabled wins over pressed, so a held widget that loses its group's permission takes the
  // disabled tint the next time this runs.
  Color tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
  // Vertices are marked dirty only on a real tint change, so repeated calls cause no needless
  // rebuild.
  if (g && !(g->stateTint == tint)) {
    g->stateTint = tint;
    g->SetVerticesDirty();
  }
  // With pressedScale other than 1 this method owns localScale and writes exactly 1 on release. At
  // the default of 1 the transform is left alone, so other code may scale it.
  if (pressedScale != 1.0f && transform()) {
    float s = pressed_ ? pressedScale : 1.0f;
    transform()->localScale = {s, s, 1};
    transform()->MarkChanged();
  }
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyState();
}

// Needs no interactable check, unlike the press: a widget switched off while held must still let
// go.
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) { hovered_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { hovered_ = false; }

void Selectable::RemapReferences(const std::function<Object*(const Object*)>& map) {
  RemapHandle(targetGraphic, map);
}

// Copies settings but not the pressed and hovered flags, so a clone starts released.
void Selectable::CopySelectable(const Selectable& f) {
  targetGraphic = f.targetGraphic;
  normalColor = f.normalColor;
  pressedColor = f.pressedColor;
  disabledColor = f.disabledColor;
  pressedScale = f.pressedScale;
  interactable_ = f.interactable_;
  SetEnabled(f.enabled());
}

// ---- Button ----

std::unique_ptr<Component> Button::Clone() const {
  auto b = std::make_unique<Button>();
  b->CopySelectable(*this);
  return b;
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

// Real clicks and programmatic taps both pass through here, so both obey the active and
// interactable checks.
void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

// ---- Toggle ----

std::unique_ptr<Component> Toggle::Clone() const {
  auto t = std::make_unique<Toggle>();
  t->CopySelectable(*this);
  t->graphic = graphic;
  t->group = group;
  // Set directly rather than through SetIsOn, so cloning neither fires an event nor switches off
  // others in the group; Awake brings the check mark into line.
  t->is_on_ = is_on_;
  return t;
}

void Toggle::Awake() {
  Selectable::Awake();
  if (ToggleGroup* g = group.Get()) g->Register(this);
  if (Graphic* mark = graphic.Get()) mark->gameObject()->SetActive(is_on_);
}

// The state is stored before the group is told, and the group then switches the others off through
// this same method. Those calls pass false, so they do not reach the group again and the recursion
// ends. The others' events therefore fire before this toggle's own, and they fire even when notify
// is false here.
void Toggle::SetIsOn(bool on, bool notify) {
  if (is_on_ == on) return;
  ToggleGroup* g = group.Get();
  is_on_ = on;
  if (Graphic* mark = graphic.Get()) mark->gameObject()->SetActive(on);
  if (on && g) g->NotifyToggleOn(this);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  ToggleGroup* g = group.Get();
  // In a group that forbids switching off, a click on the lit toggle does nothing, so a click
  // cannot leave the group empty. SetIsOn(false) from code is not held back.
  if (is_on_ && g && !g->allowSwitchOff) return;
  SetIsOn(!is_on_);
}

void Toggle::RemapReferences(const std::function<Object*(const Object*)>& map) {
  Selectable::RemapReferences(map);
  RemapHandle(graphic, map);
  RemapHandle(group, map);
}

// The member list is not copied; toggles add themselves in their Awake.
std::unique_ptr<Component> ToggleGroup::Clone() const {
  auto g = std::make_unique<ToggleGroup>();
  g->allowSwitchOff = allowSwitchOff;
  return g;
}

void ToggleGroup::Register(Toggle* t) {
  for (auto& h : toggles_)
    if (h.Get() == t) return;
  toggles_.push_back(Handle<Toggle>(t));
}

void ToggleGroup::Unregister(Toggle* t) {
  // Also sweeps out handles whose toggle is gone.
  std::erase_if(toggles_, [&](auto& h) { return h.Get() == t || !h; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
  // Loops over a copy because SetIsOn runs listeners, which may register or unregister toggles and
  // so invalidate iterators into the live list.
  for (auto& h : std::vector(toggles_))
    if (Toggle* t = h.Get(); t && t != on && t->isOn()) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
  for (auto& h : toggles_)
    if (Toggle* t = h.Get(); t && t->isOn()) return true;
  return false;
}

// ---- Scrollbar ----

std::unique_ptr<Component> Scrollbar::Clone() const {
  auto s = std::make_unique<Scrollbar>();
  s->CopySelectable(*this);
  s->direction = direction;
  s->handleRect = handleRect;
  s->value_ = value_;
  s->size_ = size_;
  return s;
}

void Scrollbar::RemapReferences(const std::function<Object*(const Object*)>& map) {
  Selectable::RemapReferences(map);
  RemapHandle(handleRect, map);
}

// Clamps before comparing, so pushing past an end that is already reached fires no event.
void Scrollbar::SetValue(float v, bool notify) {
  v = std::clamp(v, 0.f, 1.f);
  if (v == value_) return;
  value_ = v;
  UpdateHandle();
  if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
  s = std::clamp(s, 0.f, 1.f);
  if (s == size_) return;
  size_ = s;
  UpdateHandle();
}

// Places the handle through its anchors, as shares of the parent, and fills the cross axis. With
// value 0.25 and size 0.2 the free travel is 0.8, so the handle spans 0.2 to 0.4; in a reversed
// direction the value counts as 0.75 and it spans 0.6 to 0.8.
void Scrollbar::UpdateHandle() {
  RectTransform* h = handleRect.Get();
  if (!h) return;
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  float v = reversed ? 1 - value_ : value_;
  float start = v * (1 - size_);
  Vec2 mn = h->anchorMin, mx = h->anchorMax;
  if (horizontal) {
    mn = {start, 0};
    mx = {start + size_, 1};
  } else {
    mn = {0, start};
    mx = {1, start + size_};
  }
  h->anchorMin = mn;
  h->anchorMax = mx;
  h->MarkChanged();
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  if (!IsInteractable()) return;
  drag_offset_ = e.position;
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (!IsInteractable()) return;
  RectTransform* rt = transform();
  Rect r = rt->rect();
  Vec2 local = rt->WorldToLocal(e.position);
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  // The handle's centre can travel only the part of the bar the handle does not fill. On a bar 100
  // wide with size 0.2 that is 80, so a pointer 50 from the left gives (50 - 10) / 80 = 0.5.
  float len = (horizontal ? r.width : r.height) * (1 - size_);
  // A handle that fills the bar has no travel, and the division below would be by zero.
  if (len <= 0) return;
  float pos = horizontal ? (local.x - r.x - r.width * size_ / 2) : (local.y - r.y - r.height * size_ / 2);
  float v = pos / len;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  SetValue(reversed ? 1 - v : v);
}

// ---- ScrollRect ----

std::unique_ptr<Component> ScrollRect::Clone() const {
  auto s = std::make_unique<ScrollRect>();
  s->CopyScrollRect(*this);
  return s;
}

void ScrollRect::CopyScrollRect(const ScrollRect& f) {
  content = f.content;
  viewport = f.viewport;
  horizontal = f.horizontal;
  vertical = f.vertical;
  movementType = f.movementType;
  elasticity = f.elasticity;
  inertia = f.inertia;
  decelerationRate = f.decelerationRate;
  scrollSensitivity = f.scrollSensitivity;
  horizontalScrollbar = f.horizontalScrollbar;
  verticalScrollbar = f.verticalScrollbar;
  SetEnabled(f.enabled());
}

// Clone copies the handles as they are, still naming the source's objects; each one is passed
// through the map here.
void ScrollRect::RemapReferences(const std::function<Object*(const Object*)>& map) {
  RemapHandle(content, map);
  RemapHandle(viewport, map);
  RemapHandle(horizontalScrollbar, map);
  RemapHandle(verticalScrollbar, map);
}

RectTransform* ScrollRect::viewRectTransform() const {
  RectTransform* v = viewport.Get();
  return v ? v : transform();
}

Rect ScrollRect::viewRect() const { return viewRectTransform()->rect(); }

Rect ScrollRect::contentBounds() const {
  RectTransform* c = content.Get();
  if (!c) return {};
  RectTransform* view = viewRectTransform();
  Rect r = c->rect();
  // All four corners are converted because rotation or scale between content and view can make any
  // of them the extreme one.
  Vec2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  float minx = 1e30f, miny = 1e30f, maxx = -1e30f, maxy = -1e30f;
  for (Vec2 p : corners) {
    Vec2 w = c->LocalToWorld(p);
    Vec2 l = view->WorldToLocal(w);
    minx = std::min(minx, l.x);
    miny = std::min(miny, l.y);
    maxx = std::max(maxx, l.x);
    maxy = std::max(maxy, l.y);
  }
  // A content smaller than the view is treated as view-sized around its pivot, so it rests in place.
  Rect v = viewRect();
  float w = maxx - minx, h = maxy - miny;
  // Content 60 wide in a view 100 wide grows by 40: 20 on each side with pivot 0.5, or all to the
  // right with pivot 0. After this the bounds are at least as large as the view, which
  // CalculateOffset relies on.
  if (w < v.width) {
    float grow = v.width - w;
    minx -= grow * c->pivot.x;
    maxx += grow * (1 - c->pivot.x);
  }
  if (h < v.height) {
    float grow = v.height - h;
    miny -= grow * c->pivot.y;
    maxy += grow * (1 - c->pivot.y);
  }
  return {minx, miny, maxx - minx, maxy - miny};
}

// Returns the correction that closes a gap between content and view edge after moving the content
// by delta, or zero where the view stays covered. With a view from 0 to 100 and content that would
// span -150 to 90, the y offset is 10. Bounds are never narrower than the view, so one correction
// per axis is enough.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset{};
  if (movementType == MovementType::Unrestricted || !content) return offset;
  Rect b = contentBounds();
  Rect v = viewRect();
  float minx = b.x + delta.x, maxx = b.x + b.width + delta.x;
  float miny = b.y + delta.y, maxy = b.y + b.height + delta.y;
  if (horizontal) {
    if (minx > v.x) offset.x = v.x - minx;
    else if (maxx < v.x + v.width) offset.x = v.x + v.width - maxx;
  }
  if (vertical) {
    if (maxy < v.y + v.height) offset.y = v.y + v.height - maxy;
    else if (miny > v.y) offset.y = v.y - miny;
  }
  return offset;
}

namespace {
// Dampens a pull past the edge: the result grows ever more slowly and stays below view_size.
// Pulling 100 over in a view of 200 gives (1 - 1 / 1.275) * 200, about 43. The sign of over is
// kept.
float RubberDelta(float over, float view_size) {
  if (view_size <= 0) return 0;
  return (1 - 1 / ((std::fabs(over) * 0.55f / view_size) + 1)) * view_size * (over < 0 ? -1.f : 1.f);
}
// Moves toward target like a critically damped spring, carrying velocity between calls. The
// polynomial stands in for the exponential decay, which keeps large time steps stable. Callers
// must pass a positive dt, as the overshoot branch divides by it.
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float dt) {
  smooth_time = std::max(0.0001f, smooth_time);
  float omega = 2.0f / smooth_time;
  float x = omega * dt;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // Past the target the result snaps onto it, and since out then equals target the velocity
  // becomes zero, so the spring does not swing back.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}
}  // namespace

// An axis that may not scroll keeps its current position whatever the caller asks. An unchanged
// position returns before MarkChanged, so a resting view is not reported as moved.
void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (!horizontal) p.x = c->anchoredPosition.x;
  if (!vertical) p.y = c->anchoredPosition.y;
  if (p == c->anchoredPosition) return;
  c->anchoredPosition = p;
  c->MarkChanged();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  RectTransform* view = viewRectTransform();
  pointer_start_local_ = view->WorldToLocal(e.position);
  content_start_ = content->anchoredPosition;
  dragging_ = true;
}

// Works from the pointer and content positions saved at the start of the drag, not from the last
// event, so edge damping does not build up from event to event. Without a preceding OnBeginDrag,
// or after OnDisable, it does nothing.
void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !isActiveAndEnabled() || !content) return;
  RectTransform* view = viewRectTransform();
  Vec2 local = view->WorldToLocal(e.position);
  Vec2 pointer_delta = local - pointer_start_local_;
  Vec2 position = content_start_ + pointer_delta;
  // CalculateOffset measures from where the content is now, so the wanted position is turned into
  // a move first.
  Vec2 offset = CalculateOffset(position - content->anchoredPosition);
  position = position + offset;
  if (movementType == MovementType::Elastic) {
    Rect v = viewRect();
    // Adding offset put the content on the edge; this gives back the damped part of the pull.
    // Pulled 100 too far right in a view of 200, offset is -100 and the content rests about 43
    // past the edge.
    if (offset.x != 0) position.x = position.x - RubberDelta(offset.x, v.width);
    if (offset.y != 0) position.y = position.y - RubberDelta(offset.y, v.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  Vec2 delta = e.scrollDelta;
  // Content moves against the wheel: a positive y lowers it and brings its upper part into view.
  delta.y *= -1;
  // A view with one scrolling axis takes the stronger of the two wheel components, so a sideways
  // wheel still scrolls a vertical list.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vec2 position = content->anchoredPosition + delta * scrollSensitivity;
  // Elastic views are not corrected here; LateUpdate springs them back.
  if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - content->anchoredPosition);
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

// Holds the inputs that CalculateOffset and normalizedPosition depend on, so equal records mean
// equal results.
ScrollRect::Still ScrollRect::StillNow(const RectTransform* c) const {
  return {c->chainVersion(), viewRectTransform()->chainVersion(), movementType, horizontal,
          vertical};
}

void ScrollRect::LateUpdate() {
  // The probe is set once, on the first update, and tells whether the next one has work. Its tests
  // follow those of the code below, so a new reason to act there needs a matching test here.
  if (!HasFrameWorkProbe(this)) {
    // A still view has nothing to do until a drag, a moved content or a changed layout.
    SetFrameWorkProbe(this, [this] {
      RectTransform* moved = content.Get();
      if (!moved) return false;
      if (dragging_ || velocity_.x != 0 || velocity_.y != 0) return true;
      if (still_.content != 0 && still_ == StillNow(moved)) return false;
      if (!(moved->anchoredPosition == prev_position_)) return true;
      Vec2 offset = CalculateOffset({});
      if (offset.x != 0 || offset.y != 0) return true;
      return !(normalizedPosition() == last_value_);
    });
  }
  RectTransform* c = content.Get();
  if (!c) return;
  float dt = float(Time::deltaTime());
  if (dt <= 0) return;
  const bool resting = !dragging_ && velocity_.x == 0 && velocity_.y == 0;
  // Neither content nor view moved since a frame that found nothing to do: bounds, offset and
  // value are what they were then.
  if (resting && still_.content != 0 && still_ == StillNow(c)) return;
  Vec2 offset = CalculateOffset({});
  // While the pointer holds the content nothing else may move it; OnDrag has already placed it.
  if (!dragging_ && (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0)) {
    Vec2 position = c->anchoredPosition;
    float* pos_axes[2] = {&position.x, &position.y};
    float* vel_axes[2] = {&velocity_.x, &velocity_.y};
    float off_axes[2] = {offset.x, offset.y};
    for (int axis = 0; axis < 2; ++axis) {
      float& p = *pos_axes[axis];
      float& v = *vel_axes[axis];
      // The axes are handled apart, so one can spring back while the other coasts. A coast in an
      // elastic view may run past the edge, and on a later frame the spring takes over with the
      // velocity it still has.
      if (movementType == MovementType::Elastic && off_axes[axis] != 0) {
        float speed = v;
        p = SmoothDamp(p, p + off_axes[axis], speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        v = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135 a speed of
        // 1000 falls to 135 after one second. Speeds below 1 become exactly zero, which the
        // resting test needs.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        p += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      Vec2 o = CalculateOffset(position - c->anchoredPosition);
      position = position + o;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia) {
    // Tracks the drag speed for the coast after release, smoothed over frames: at dt 0.02 it moves
    // 20% toward the newest speed. The cap of 1 stops a long frame from overshooting it.
    Vec2 nv = (c->anchoredPosition - prev_position_) * (1.0f / dt);
    velocity_ = velocity_ + (nv - velocity_) * std::min(1.0f, dt * 10);
  }
  // Stored after all movement of this frame, so the next difference covers just what happened
  // since.
  prev_position_ = c->anchoredPosition;
  Vec2 value = normalizedPosition();
  const bool changed = !(value == last_value_);
  if (changed) {
    // Stored before the calls below because UpdateScrollbars reads it, and the bars are up to date
    // by the time listeners run.
    last_value_ = value;
    UpdateScrollbars();
    onValueChanged.Invoke(value);
  }
  const bool idle = resting && offset.x == 0 && offset.y == 0 && !changed;
  // A frame that did anything clears the record, whose content version of 0 means there is none,
  // so the next update does the full work.
  still_ = idle && content.Get() == c ? StillNow(c) : Still{};
}

// Gives the share of the hidden length that lies before the view. Content 300 wide whose left edge
// is 50 left of a view 100 wide gives 50 / 200 = 0.25. Elastic overshoot can take it outside 0 to
// 1. With nothing hidden there is no division, and the result is 0 or 1.
Vec2 ScrollRect::normalizedPosition() const {
  if (!content) return {};
  Rect b = contentBounds();
  Rect v = viewRect();
  Vec2 out{};
  float hx = b.width - v.width;
  out.x = hx <= 0 ? (v.x > b.x ? 1.f : 0.f) : (v.x - b.x) / hx;
  float hy = b.height - v.height;
  out.y = hy <= 0 ? (v.y > b.y ? 1.f : 0.f) : (v.y - b.y) / hy;
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  SetHorizontalNormalizedPosition(p.x);
  SetVerticalNormalizedPosition(p.y);
}

// Inverts normalizedPosition: value 0.25 with 200 hidden puts the content's left edge 50 left of
// the view's. The value is not clamped and the horizontal flag is not consulted. last_value_ is
// left alone, so LateUpdate finds the change and reports it.
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  RectTransform* c = content.Get();
  if (!c) return;
  Rect b = contentBounds();
  Rect v = viewRect();
  float hidden = b.width - v.width;
  float content_min = v.x - value * hidden;
  float delta = content_min - b.x;
  Vec2 p = c->anchoredPosition;
  p.x += delta;
  if (std::fabs(delta) > 0.0001f) {
    c->anchoredPosition = p;
    c->MarkChanged();
  }
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  RectTransform* c = content.Get();
  if (!c) return;
  Rect b = contentBounds();
  Rect v = viewRect();
  float hidden = b.height - v.height;
  float content_min = v.y - value * hidden;
  float delta = content_min - b.y;
  Vec2 p = c->anchoredPosition;
  p.y += delta;
  // Tiny differences are rounding noise; skipping them avoids marking the content changed for
  // nothing.
  if (std::fabs(delta) > 0.0001f) {
    c->anchoredPosition = p;
    c->MarkChanged();
  }
}

void ScrollRect::UpdateScrollbars() {
  Rect b = contentBounds();
  Rect v = viewRect();
  if (Scrollbar* h = horizontalScrollbar.Get()) {
    h->SetSize(b.width > 0 ? std::clamp(v.width / b.width, 0.f, 1.f) : 1.f);
    // Sent without notifying, so the bar's listeners do not take the view's own movement for user
    // input. SetValue clamps, so the handle stays at the end while the content is pulled past its
    // edge.
    h->SetValue(last_value_.x, false);
  }
  if (Scrollbar* s = verticalScrollbar.Get()) {
    s->SetSize(b.height > 0 ? std::clamp(v.height / b.height, 0.f, 1.f) : 1.f);
    s->SetValue(last_value_.y, false);
  }
}

}  // namespace brelm::engine
