#pragma once
// A level's watch-a-video offer: play asks the ad facade for a rewarded video and grants the
// offer's reward when it pays; any answer closes the panel, and so does the close button.
//
// Template fields: those of UIEffectPanel, and "AdPlayBtn", "CloseBtn" (Buttons).
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIVideoOffer : public UIEffectPanel {
 public:
  engine::Handle<engine::Button> AdPlayBtn;
  engine::Handle<engine::Button> CloseBtn;

  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;

  void OnClickAdPlay();
  void OnClickClose();

  // Between a play and the facade's answer; further taps on play are ignored.
  bool Waiting() const { return waiting_; }

 protected:
  void Start() override;
  // The offer's reward, once the video has paid.
  virtual void Grant() = 0;

 private:
  bool waiting_ = false;
};

}  // namespace brelm
