/*
 * Draws an on/off switch: the last state asked for is kept, the "on" track is shown or hidden at
 * once, and the knob is tweened to its side.
 */
#include "src/Script/UIScript/team/SetToggleAnim.h"

namespace brelm {

void SetToggleAnim::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "SlideImg"), SlideImg);
  ctx.BindRef(TemplateContext::Field(fields, "OnImg"), OnImg);
  ctx.Read(fields, "LeftPos", LeftPos);
  ctx.Read(fields, "RightPos", RightPos);
  ctx.Read(fields, "Time", Time);
  const engine::Json& ease = TemplateContext::Field(fields, "EaseVal");
  if (ease.is_string()) EaseVal = engine::EaseFromName(ease.get<std::string>());
}

void SetToggleAnim::Draw(bool on) {
  on_ = on;
  if (OnImg) OnImg->SetActive(on);
  engine::RectTransform* knob = SlideImg.Get();
  if (!knob) return;
  // Ends a slide still running, so two quick taps do not leave two tweens moving one knob.
  engine::Tweens::Kill(knob);
  engine::Tweens::LocalMoveX(knob, on ? RightPos : LeftPos, Time).SetEase(EaseVal).SetTarget(knob);
}

}  // namespace brelm
