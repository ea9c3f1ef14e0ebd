/*
 * Shows a waiting overlay whose mask darkens if the wait drags on. OnEnter clears what an earlier
 * showing left running and starts two coroutines: Next blinks the parts off and on and starts the
 * spin, and WaitAlpha later fades the mask to opaque. The fade is keyed on the mask image and the
 * spin on the circle, so each can be killed without the other.
 */
#include "src/ui/UIWait.h"

#include <cstdint>

#include "engine/platform/log.h"
#include "engine/tween/tween.h"

namespace brelm {
namespace {

// Callers pass floats; doubles and integers come from code that did not spell the suffix.
bool NumberOf(const std::any& a, float& out) {
  // any_cast matches the exact type and does not convert, so each accepted type needs its own
  // line; a short, for instance, is refused.
  if (const float* f = std::any_cast<float>(&a)) return out = *f, true;
  if (const double* d = std::any_cast<double>(&a)) return out = float(*d), true;
  if (const int* i = std::any_cast<int>(&a)) return out = float(*i), true;
  if (const long* l = std::any_cast<long>(&a)) return out = float(*l), true;
  if (const long long* l = std::any_cast<long long>(&a)) return out = float(*l), true;
  if (const unsigned* u = std::any_cast<unsigned>(&a)) return out = float(*u), true;
  if (const int64_t* l = std::any_cast<int64_t>(&a)) return out = float(*l), true;
  return false;
}

}  // namespace

void UIWait::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  ctx.BindRef(engine::TemplateContext::Field(fields, "MaskBtn"), MaskBtn);
  ctx.BindRef(engine::TemplateContext::Field(fields, "Circle"), Circle);
}

void UIWait::Start() {
  if (MaskBtn) MaskBtn->onClick.AddListener([this] { OnClickMaskBtn(); });
}

// No parameter means the default without a message, while a first parameter of another type also
// logs a warning. The number is not clamped.
float UIWait::AlphaOf(const Params& param) {
  if (param.empty()) return kDefaultAlpha;
  float v = 0;
  if (NumberOf(param.front(), v)) return v;
  engine::Log::Warning("UIWait: the first parameter is not a number; the default mask is used");
  return kDefaultAlpha;
}

engine::Image* UIWait::Mask() {
  if (!MaskImg && MaskBtn) MaskImg = MaskBtn->gameObject()->GetComponent<engine::Image>();
  return MaskImg.Get();
}

void UIWait::SetParts(bool on) {
  if (MaskBtn) MaskBtn->gameObject()->SetActive(on);
  if (Circle) Circle->gameObject()->SetActive(on);
}

void UIWait::OnEnter(const Params& param) {
  TakeParts();
  // Reported once per panel; a missing part does not stop the rest from showing.
  if ((!MaskBtn || !Circle) && !warned_parts_) {
    warned_parts_ = true;
    engine::Log::Error(std::string("UIWait: the template lacks ") +
                       (!MaskBtn ? "MaskBtn" : "Circle") + "; the overlay shows without it");
  }
  // An earlier WaitAlpha still counting would darken this showing too soon.
  engine::StopAllCoroutines(this);
  // A fade still running would overwrite the colour set below.
  if (engine::Image* mask = Mask()) engine::Tweens::Kill(mask);
  engine::StartCoroutine(this, Next());
  Alpha = AlphaOf(param);
  if (engine::Image* mask = Mask()) mask->color = {1, 1, 1, Alpha};
  engine::StartCoroutine(this, WaitAlpha());
}

void UIWait::OnExit(const Params& param) {
  (void)param;
  if (engine::Image* mask = Mask()) engine::Tweens::Kill(mask);
  // The endless spin too: left running on the hidden panel it keeps the loop at full rate.
  if (engine::RectTransform* spinner = Circle.Get()) engine::Tweens::Kill(spinner);
  gameObject()->SetActive(false);
}

engine::Routine UIWait::Next() {
  SetParts(false);
  co_await engine::WaitFixedStep{};
  SetParts(true);
  co_await engine::WaitFixedStep{};
  ReLoad();
}

void UIWait::ReLoad() {
  engine::RectTransform* spinner = Circle.Get();
  if (!spinner) return;
  engine::Tweens::Kill(spinner);
  // Starting from 0, a turn to -360 ends at the angle where it began, so the restart shows no
  // jump.
  spinner->localRotationZ = 0;
  engine::Tweens::RotateZ(spinner, -360, kTurnTime, engine::RotateMode::FastBeyond360)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Restart);
}

engine::Routine UIWait::WaitAlpha() {
  // A wait shorter than kDarkenAfter keeps the lighter mask if the panel is shown again, as
  // OnEnter stops this coroutine.
  co_await engine::WaitForSeconds{kDarkenAfter};
  ToAlpha1();
}

void UIWait::ToAlpha1() {
  engine::Image* mask = Mask();
  if (!mask) return;
  // The handle lets the fade run on harmlessly if the image is destroyed midway.
  engine::Handle<engine::Image> img(mask);
  engine::Tweens::To([img] { return img ? img->color : engine::Color{}; },
                     [img](engine::Color c) {
                       if (img) img->color = c;
                     },
                     engine::Color{1, 1, 1, 1}, kDarkenTime)
      .SetTarget(mask);
}

void UIWait::NextFarme() {
  if (isActiveAndEnabled()) engine::StartCoroutine(this, Next());
}

}  // namespace brelm
