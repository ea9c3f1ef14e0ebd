#pragma once
// Announces the next area: its map, name and number. Unlocking moves the estate on; closing
// leaves it where it is.
//
// Template fields: those of UIEffectPanel, and "MapImg" (Image), "AreaName", "AreaNum" (texts),
// "UnlockBtn", "CloseBtn".
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UINewArea : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UINewArea";
  engine::Handle<engine::Image> MapImg;
  engine::Handle<engine::Text> AreaName, AreaNum;
  engine::Handle<engine::Button> UnlockBtn, CloseBtn;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnClickUnlock();
  void OnClickClose();

 protected:
  void Start() override;
};

}  // namespace brelm
