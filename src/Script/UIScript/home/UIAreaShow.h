#pragma once
// The area viewer: builds its own copy of an area's house on its background and plays the
// whole build. The home page's house is never touched; closing destroys only the copy.
//
// Template fields: those of UIEffectPanel, and "BG" (object), "CloseBtn".
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIAreaShow : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIAreaShow";
  engine::Handle<engine::GameObject> BG;
  engine::Handle<engine::Button> CloseBtn;
  int NowAreaIndex = 1;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;
  void OnClickClose();
};

}  // namespace brelm
