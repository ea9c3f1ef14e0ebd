#pragma once
// The main screen shell's tutorial owner: step 180, shown once when the player reaches level
// 32. The step is retired (-1) the moment it shows, so closing the app then never repeats it.
//
// Template type "MainControlGuide", field "Guide1" (the overlay of 180).
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"

namespace brelm {

class MainControlGuide : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "MainControlGuide";
  engine::Handle<engine::GameObject> Guide1;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void JudgeGuide();
  void Guide180();

 protected:
  void Awake() override;
};

}  // namespace brelm
