/*
 * Routes drag and wheel events either to this view's own ScrollRect or to the nearest enclosing
 * view. Awake finds that view and this one's direction; OnBeginDrag then records the direction of
 * the drag, and the later handlers reuse that decision through HandOver.
 */
#include "src/ui/CustomScrollRect.h"

#include <cmath>

#include "engine/ui/events.h"

namespace brelm {

using engine::ExecuteEvents;

// The enclosing view and the direction are not copied, since Awake derives them from the object's
// own place and settings.
std::unique_ptr<engine::Component> CustomScrollRect::Clone() const {
  auto c = std::make_unique<CustomScrollRect>();
  c->CopyScrollRect(*this);
  return c;
}

void CustomScrollRect::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  if (auto* base = engine::TemplateFieldReaders::Get().Find("ScrollRect")) (*base)(*this, fields, ctx);
}

void CustomScrollRect::Awake() {
  // The search starts at the parent, because from its own object it could find this view itself.
  if (engine::GameObject* up = gameObject()->parent())
    parent_scroll_ = engine::Handle<CustomScrollRect>(up->GetComponentInParent<CustomScrollRect>());
  direction_ = horizontal ? Direction::Horizontal : Direction::Vertical;
}

void CustomScrollRect::OnBeginDrag(engine::PointerEventData& e) {
  if (CustomScrollRect* outer = parent_scroll_.Get()) {
    // Exactly diagonal counts as vertical.
    drag_direction_ = std::fabs(e.delta.x) > std::fabs(e.delta.y) ? Direction::Horizontal : Direction::Vertical;
    // The choice is made once per drag, so a finger that curves midway keeps moving the view it
    // started with.
    if (drag_direction_ != direction_) {
      ExecuteEvents::Execute<engine::IBeginDragHandler>(outer->gameObject(), e,
                                                        &engine::IBeginDragHandler::OnBeginDrag);
      return;
    }
  }
  ScrollRect::OnBeginDrag(e);
}

void CustomScrollRect::OnDrag(engine::PointerEventData& e) {
  if (HandOver())
    ExecuteEvents::Execute<engine::IDragHandler>(parent_scroll_->gameObject(), e, &engine::IDragHandler::OnDrag);
  else
    ScrollRect::OnDrag(e);
}

void CustomScrollRect::OnEndDrag(engine::PointerEventData& e) {
  if (HandOver())
    ExecuteEvents::Execute<engine::IEndDragHandler>(parent_scroll_->gameObject(), e,
                                                    &engine::IEndDragHandler::OnEndDrag);
  else
    ScrollRect::OnEndDrag(e);
}

void CustomScrollRect::OnScroll(engine::PointerEventData& e) {
  // The wheel follows the direction stored by the last drag, not its own delta.
  if (HandOver())
    ExecuteEvents::Execute<engine::IScrollHandler>(parent_scroll_->gameObject(), e, &engine::IScrollHandler::OnScroll);
  else
    ScrollRect::OnScroll(e);
}

}  // namespace brelm
