#pragma once
// The pass's rules card: static content and a close button.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "CloseBtn" (button).
#include <string>

#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIPassDetails : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIPassDetails";
  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Button> CloseBtn;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

 protected:
  void Start() override;
};

}  // namespace brelm
