#pragma once
// One on/off switch of the settings panel: the knob slides to its place with a small overshoot,
// and the track's "on" colour shows while it is on.
//
// Template fields: "SlideImg" (the knob's RectTransform), "OnImg" (the "on" track, an object),
// "LeftPos", "RightPos", "Time" (seconds), "EaseVal" (an ease name).
#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace brelm {

class SetToggleAnim : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "SetToggleAnim";

  engine::Handle<engine::RectTransform> SlideImg;
  engine::Handle<engine::GameObject> OnImg;
  float LeftPos = -72;
  float RightPos = 72;
  float Time = 0.2f;
  engine::Ease EaseVal = engine::Ease::OutBack;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnAnim() { Draw(true); }
  void OffAnim() { Draw(false); }
  void Draw(bool on);
  bool IsOn() const { return on_; }

 private:
  bool on_ = false;
};

}  // namespace brelm
