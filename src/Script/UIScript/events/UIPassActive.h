#pragma once
// The pass's activation card: the season's countdown and the button that opens the premium
// track (the energy cap rises to 8 and the energy is set to 5).
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "TimeText", "ActiveBtn",
// "CloseBtn" (buttons).
#include <string>

#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIPassActive : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIPassActive";
  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Text> TimeText;
  engine::Handle<engine::Button> ActiveBtn;
  engine::Handle<engine::Button> CloseBtn;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

 protected:
  void Start() override;

 private:
  engine::Routine Clock();
};

}  // namespace brelm
