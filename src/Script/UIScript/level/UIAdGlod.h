#pragma once
// The once-a-level coin offer: watch a video for 150 coins.
//
// Template fields: those of UIEffectPanel, and "AdPlayBtn", "CloseBtn" (Buttons).
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIAdGlod : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIAdGlod";
  static constexpr int kRewardGold = 150;

  engine::Handle<engine::Button> AdPlayBtn;
  engine::Handle<engine::Button> CloseBtn;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;

  void OnClickAdPlay();
  void OnClickClose();

  // Between a play and the facade's answer; further taps on play are ignored.
  bool Waiting() const { return waiting_; }

 protected:
  void Start() override;

 private:
  bool waiting_ = false;
};

}  // namespace brelm
