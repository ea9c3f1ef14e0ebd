#pragma once
// The area unlock panel's tutorial owner: step 110, a highlight on the first item's buy button,
// whose tap buys the item and ends the step.
//
// Template type "LockAreaGuide", field "Guide1" (the overlay of 110, a UIGuide5).
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"

namespace brelm {

class LockAreaGuide : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "LockAreaGuide";
  static constexpr int kCollectGuideLevel = 5;
  engine::Handle<engine::GameObject> Guide1;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void JudgeGuide();
  void Guide110();

 protected:
  void Awake() override;
};

}  // namespace brelm
