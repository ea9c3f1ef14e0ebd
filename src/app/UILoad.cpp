/*
 * Runs a loading panel with two routines started on entry: one cycles the dots, the other waits
 * for ProgNum, which other code must raise to 1. The panel then hides itself through UIMananger
 * and runs Completed.
 */
#include "src/app/UILoad.h"

#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "src/app/UIMananger.h"

namespace brelm {

void UILoad::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "Bg"), Bg);
  ctx.BindRefs(TemplateContext::Field(fields, "DotObj"), DotObj);
  ctx.BindRef(TemplateContext::Field(fields, "version"), version);
  ctx.BindRef(TemplateContext::Field(fields, "Desc"), Desc);
}

void UILoad::OnEnter(const Params& param) {
  UIEffectPanel::OnEnter(param);
  if (engine::Text* v = version.Get()) v->SetText("V " + engine::App::Version());
  // Reset before UpdProg starts; a value of 1 left from the last opening would close the panel at
  // once.
  ProgNum = 0;
  engine::StartCoroutine(this, UpDot());
  engine::StartCoroutine(this, UpdProg());
  engine::Log::Info("On Load...");
}

void UILoad::OnExit(const Params& param) {
  (void)param;
  engine::Log::Info("UIEffectPanel:" + gameObject()->name());
  gameObject()->SetActive(false);
}

void UILoad::ShowDot(int num) {
  // Lights the first `num` dots: 2 shows indexes 0 and 1, and 0 hides them all.
  for (size_t i = 0; i < DotObj.size(); ++i)
    if (engine::GameObject* dot = DotObj[i].Get()) dot->SetActive(num > static_cast<int>(i));
}

engine::Routine UILoad::UpDot() {
  int num = 1;
  ShowDot(num);
  while (true) {
    co_await engine::WaitForSeconds{0.5};
    // The count runs 1, 2, 3, 0 and round again, one step each half second.
    num = (num + 1) % 4;
    ShowDot(num);
  }
}

engine::Routine UILoad::UpdProg() {
  while (ProgNum < 1) co_await engine::WaitFixedStep{};
  // Hiding deactivates this panel, which destroys this routine: hide from outside it.
  auto completed = Completed;
  // The callback is captured as a copy, so the posted call does not reach into the panel.
  engine::PostToMainThread([completed] {
    UIMananger::Instance().Hide<UILoad>({});
    if (completed) completed();
  });
  engine::Log::Info("UpdProg");
}

}  // namespace brelm
