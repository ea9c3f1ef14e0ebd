#pragma once
// The floating tip: a short message in the player's language that rises from the middle of the
// screen and disappears. One overlay for the run; a new tip replaces the one rising.
//
// Template type "UITips", fields "UITipsCom" and "TipsBG" (objects), "TipsText" (a text).
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace brelm {

class UITips : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "UITips";
  static constexpr float kRise = 200;

  engine::Handle<engine::GameObject> UITipsCom;
  engine::Handle<engine::GameObject> TipsBG;
  engine::Handle<engine::Text> TipsText;
  std::string HintContent;
  float StartY = 200;
  float EndY = 400;
  float Time = 0.8f;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void Tips(const std::string& message, float time);
  void ReLoad();
};

}  // namespace brelm
