/*
 * Fades a whole-panel overlay through the alpha of its CanvasGroup. Entry switches UpMaskBtn on
 * and a coroutine switches it off one fixed step later; exit switches it on again for the length
 * of the fade. The panel is deactivated when the fade-out completes, or at once when there is no
 * group to fade.
 */
#include "src/Script/UIScript/level/UIGuide.h"

#include "engine/tween/tween.h"

namespace brelm {

namespace {
void FadeTo(engine::CanvasGroup* group, float alpha, float seconds, std::function<void()> done = {}) {
  // A new fade replaces the one still running on the group, so a panel reopened during its
  // fade-out does not have two tweens writing alpha.
  engine::Tweens::Kill(group);
  engine::Handle<engine::CanvasGroup> g(group);
  auto tween = engine::Tweens::To([g] { return g ? g->alpha : 1.0f; },
                                  [g](float a) {
                                    if (g) g->alpha = a;
                                  },
                                  alpha, seconds)
                   .SetTarget(group);
  if (done) tween.OnComplete(std::move(done));
}
}  // namespace

void UIGuide::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  ctx.BindRef(engine::TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
}

void UIGuide::OnEnter(const Params&) {
  if (engine::CanvasGroup* group = UIGroup.Get()) {
    group->alpha = 0;
    FadeTo(group, 1.0f, kFadeInSeconds);
  }
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
  engine::StopAllCoroutines(this);
  // Without an active object no coroutine is started, and UpMaskBtn stays on until AddBtnEvent or
  // a later entry.
  if (gameObject()->activeInHierarchy()) engine::StartCoroutine(this, HideMaskAfterAStep());
}

engine::Routine UIGuide::HideMaskAfterAStep() {
  co_await engine::WaitFixedStep{};
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UIGuide::OnExit(const Params&) {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
  engine::Handle<engine::GameObject> self(gameObject());
  auto deactivate = [self] {
    if (self) self->SetActive(false);
  };
  if (engine::CanvasGroup* group = UIGroup.Get())
    FadeTo(group, 0.0f, kFadeOutSeconds, deactivate);
  else
    deactivate();
}

void UIGuide::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UIGuide::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

}  // namespace brelm
