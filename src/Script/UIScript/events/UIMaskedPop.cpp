/*
 * Routes the taps of two optional buttons to virtual handlers that do nothing here, so a derived
 * panel overrides only those it needs. Entering raises the mask and starts the coroutine that
 * lowers it; leaving raises it again.
 */
#include "src/Script/UIScript/events/UIMaskedPop.h"

namespace brelm {

void UIMaskedPop::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "StartBtn"), StartBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
}

void UIMaskedPop::Start() {
  engine::Handle<UIMaskedPop> self(this);
  auto guard = [self](void (UIMaskedPop::*op)()) {
    return [self, op] {
      // The mask is tested at the tap, not when the listener is added, so one registration in
      // Start serves every opening.
      if (UIMaskedPop* p = self.Get(); p && !p->Blocked()) (p->*op)();
    };
  };
  if (StartBtn) StartBtn->onClick.AddListener(guard(&UIMaskedPop::OnClickStart));
  if (CloseBtn) CloseBtn->onClick.AddListener(guard(&UIMaskedPop::OnClickClose));
}

void UIMaskedPop::OnEnter(const Params& param) {
  UIEffectPanel::OnEnter(param);
  RemoveBtnEvent();
  // Drops a pending lowering from an earlier opening, which could otherwise unmask this one too
  // soon.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, MaskRoutine());
}

engine::Routine UIMaskedPop::MaskRoutine() {
  co_await engine::WaitFixedStep{};
  AddBtnEvent();
}

void UIMaskedPop::OnExit(const Params& param) {
  RemoveBtnEvent();
  UIEffectPanel::OnExit(param);
}

void UIMaskedPop::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UIMaskedPop::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

}  // namespace brelm
