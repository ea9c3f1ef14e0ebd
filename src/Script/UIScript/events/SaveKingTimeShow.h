#pragma once
// The king-level button's widget: today's tries left, as "2/3".
//
// Template fields: "NumText".
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/text.h"

namespace brelm {

class SaveKingTimeShow : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "SaveKingTimeShow";
  engine::Handle<engine::Text> NumText;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

 protected:
  void OnEnable() override;

 private:
  engine::Routine Tries();
};

}  // namespace brelm
