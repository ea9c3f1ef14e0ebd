#pragma once
// The level start panel's tutorial owner: step 20 (what the goal is) and step 30 (the start
// button) of the first level. They show every time the panel shows while their step is due.
//
// Template type "LevelTargetGuide", fields "Guide1", "Guide2" (the overlays of 20 and 30).
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"

namespace brelm {

class LevelTargetGuide : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "LevelTargetGuide";
  engine::Handle<engine::GameObject> Guide1, Guide2;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void JudgeGuide();
  void Guide20();
  void Guide30();

 protected:
  void Awake() override;
  void OnEnable() override { JudgeGuide(); }
};

}  // namespace brelm
