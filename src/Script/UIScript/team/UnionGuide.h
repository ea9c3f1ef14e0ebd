#pragma once
// The team introduction on the team page: at guide step 190 its pointer shows; when the step
// is done the step clears and the pointer hides.
//
// Template fields: "Guide1".
#include "engine/assets/template.h"
#include "engine/core/core.h"

namespace brelm {

class UnionGuide : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "UnionGuide";
  engine::Handle<engine::GameObject> Guide1;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void JudgeGuide();
  void Guide190();

 protected:
  void Awake() override;
};

}  // namespace brelm
