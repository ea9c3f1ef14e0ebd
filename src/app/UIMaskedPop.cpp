/*
 * Uses one object, UpMaskBtn, both as the input mask and as the record of whether clicks count.
 * Entering raises it and starts a coroutine that lowers it, exiting raises it again, and the
 * guards that Start puts around the click handlers read its active state.
 */
#include "src/app/UIMaskedPop.h"

#include "engine/tween/tween.h"

namespace brelm {

void UIMaskedPop::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, actionField_), StartBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
}

void UIMaskedPop::Start() {
  engine::Handle<UIMaskedPop> self(this);
  auto guard = [self](void (UIMaskedPop::*op)()) {
    // The handle is resolved at click time, so a click that comes after the panel is gone does
    // nothing.
    return [self, op] {
      if (UIMaskedPop* p = self.Get(); p && !p->Blocked()) (p->*op)();
    };
  };
  if (StartBtn) StartBtn->onClick.AddListener(guard(&UIMaskedPop::OnClickStart));
  if (CloseBtn) CloseBtn->onClick.AddListener(guard(&UIMaskedPop::OnClickClose));
}

void UIMaskedPop::OnEnter(const Params& param) {
  if (pop_) {
    UIEffectPanel::OnEnter(param);
  } else {
    // The base OnEnter is skipped here, so the group must be fetched first; a fade still running
    // would overwrite the alpha.
    TakeParts();
    if (UIGroup) {
      engine::Tweens::Kill(UIGroup.Get());
      UIGroup->alpha = 1;
    }
  }
  RemoveBtnEvent();
  // A routine left from an earlier opening would lower the new mask too early.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, MaskRoutine());
}

engine::Routine UIMaskedPop::MaskRoutine() {
  co_await engine::WaitFixedStep{};
  AddBtnEvent();
}

void UIMaskedPop::OnExit(const Params& param) {
  RemoveBtnEvent();
  if (pop_)
    UIEffectPanel::OnExit(param);
  else
    gameObject()->SetActive(false);
}

void UIMaskedPop::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UIMaskedPop::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

}  // namespace brelm
