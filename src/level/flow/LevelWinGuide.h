#pragma once
// The fail panel's tutorial owner: step 80, shown when the first level is lost.
//
// Template type "LevelWinGuide", field "Guide1" (the overlay of 80).
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"

namespace brelm {

class LevelWinGuide : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "LevelWinGuide";
  engine::Handle<engine::GameObject> Guide1;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void JudgeGuide();
  void Guide80();

 protected:
  void Awake() override;
  void OnEnable() override { JudgeGuide(); }
};

}  // namespace brelm
