#pragma once
// The endless spin of a rect the layout names, one clockwise turn every two seconds while shown.
//
// Template type "ConnectionAnim", field "Circle" (rect).
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"

namespace brelm {

class ConnectionAnim : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "ConnectionAnim";
  static constexpr float kTurnSeconds = 2;
  engine::Handle<engine::RectTransform> Circle;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void ReLoad();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace brelm
