#pragma once
// The common body of the three home offer panels (starter pack, special offer, weekly pack): the
// input mask, the pack handed over as the one parameter, a countdown refreshed once a second
// while the panel is open, and get buttons that stay inert until the panel has been filled.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "time" (Text), "CloseBtn"
// (Button).
#include <functional>
#include <string>

#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class HomeOfferPanel : public UIEffectPanel {
 public:
  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Text> time;
  engine::Handle<engine::Button> CloseBtn;

  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;
  void OnClickClose();
  virtual void ResetDefault();
  bool Filled() const { return filled_; }

 protected:
  void Start() override;
  // `press` runs on a click while the panel lives, is filled and its input mask is gone.
  void BindGet(engine::Button* btn, std::function<void()> press);
  // Takes the pack(s) from the opening's parameter; false leaves the panel unfilled.
  virtual bool Take(const std::any& param) = 0;
  virtual void Init() = 0;
  // The countdown text of the offer.
  virtual std::string Countdown() = 0;
  // Runs after each countdown tick.
  virtual void Ticked() {}
  engine::Routine updTime();
  bool filled_ = false;

 private:
  bool Blocked() const { return !filled_ || (UpMaskBtn && UpMaskBtn->activeSelf()); }
};

}  // namespace brelm
