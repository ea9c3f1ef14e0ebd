#pragma once
// One tab button of the home screen's tab bar: selected it is wide with its name shown and its
// icon raised; unselected it is narrow, the name hidden and the icon lowered and smaller.
//
// Template fields: "Icon", "Name" (rects), "ScaleDown", "MoveYDown", "MoveYUp".
#include <memory>
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"

namespace brelm {

class ScrollUpItem : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kTypeName = "ScrollUpItem";

  engine::Handle<engine::RectTransform> Icon;
  engine::Handle<engine::RectTransform> Name;
  float ScaleDown = 0.8f;
  float MoveYDown = -20;
  float MoveYUp = 50;

  std::string TypeName() const override { return kTypeName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void SetUp();
  void SetDown();
  void SetScaleUp();
  void SetScaleDown();

  // Pins `rt` to its parent's right edge at inset 0 with the given width.
  static void AttachRight(engine::RectTransform* rt, float width);

 protected:
  void RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) override;

 private:
  void PlaceIcon(float y, engine::Vec3 scale);
};

}  // namespace brelm
