#pragma once
// The season pass button's widget: the time left of the season. Its clock also ends the season
// (the rest starts, the energy cap falls back to 5, the premium track ends) and starts the next
// one once the rest is over.
//
// Template fields: "TimeText".
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/text.h"

namespace brelm {

class PassportTimeShow : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "PassportTimeShow";
  engine::Handle<engine::Text> TimeText;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void RefreshBtn() {}

 protected:
  void OnEnable() override;

 private:
  engine::Routine Clock();
};

}  // namespace brelm
