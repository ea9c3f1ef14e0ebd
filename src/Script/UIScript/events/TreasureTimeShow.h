#pragma once
// The treasure button's widget: the time left of the treasure period; it starts the next period
// (from the first step) when the old one is over.
//
// Template fields: "TimeText".
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/text.h"

namespace brelm {

class TreasureTimeShow : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "TreasureTimeShow";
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
