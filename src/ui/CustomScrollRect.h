#pragma once
// A scroll view inside another of its kind: a drag across its own direction goes, whole, to the
// enclosing view's object (the enclosing view and any other drag handler there), so a vertical
// list on a page still lets the finger swipe the pages.
//
// Template fields: those of "ScrollRect".
#include <memory>
#include <string>

#include "engine/assets/template.h"
#include "engine/ui/widgets.h"

namespace brelm {

class CustomScrollRect : public engine::ScrollRect, public engine::TemplateFields {
 public:
  static constexpr const char* kTypeName = "CustomScrollRect";
  enum class Direction { Horizontal = 0, Vertical = 1 };

  std::string TypeName() const override { return kTypeName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnScroll(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;

  Direction direction() const { return direction_; }
  Direction dragDirection() const { return drag_direction_; }
  CustomScrollRect* enclosing() const { return parent_scroll_.Get(); }

 protected:
  void Awake() override;

 private:
  bool HandOver() const { return parent_scroll_ && drag_direction_ != direction_; }
  engine::Handle<CustomScrollRect> parent_scroll_;
  Direction direction_ = Direction::Horizontal;
  Direction drag_direction_ = Direction::Horizontal;
};

}  // namespace brelm
