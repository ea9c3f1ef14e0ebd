#pragma once
// The stand-in SDK's banner: a placeholder strip along the bottom edge, as tall as the
// adaptive banner.
//
// Template type "AdBannerStrip", field "Label" (a text).
#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace brelm {

class AdBannerStrip : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "AdBannerStrip";

  engine::Handle<engine::Text> Label;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  // Height in design units.
  void Place(float height);
};

}  // namespace brelm
