/*
 * Runs a home offer panel whose pack arrives as the first opening parameter. OnEnter blanks the
 * panel, lets Take judge the parameter, draws through Init, then starts a countdown that loops
 * until OnExit stops it. With no parameter, or when Take refuses it, the panel stays open at 00:00
 * and get buttons wired through BindGet do nothing.
 */
#include "src/Script/UIScript/shop/HomeOfferPanel.h"

#include "src/Script/UIScript/shop/OfferParts.h"
#include "src/app/UIMananger.h"

namespace brelm {

void HomeOfferPanel::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "time"), time);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
}

void HomeOfferPanel::Start() {
  engine::Handle<HomeOfferPanel> self(this);
  if (CloseBtn)
    CloseBtn->onClick.AddListener([self] {
      if (HomeOfferPanel* p = self.Get(); p && !(p->UpMaskBtn && p->UpMaskBtn->activeSelf()))
        p->OnClickClose();
    });
}

void HomeOfferPanel::BindGet(engine::Button* btn, std::function<void()> press) {
  if (!btn) return;
  engine::Handle<HomeOfferPanel> self(this);
  btn->onClick.AddListener([self, press = std::move(press)] {
    // `press` may hold a pointer to the panel, so it is called only after the handle has answered.
    if (HomeOfferPanel* p = self.Get(); p && !p->Blocked()) press();
  });
}

// This is also what raises the mask for OnEnter and OnExit, so an override has to keep that step.
void HomeOfferPanel::ResetDefault() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
  offer::SetLabel(time.Get(), "00:00");
}

void HomeOfferPanel::OnEnter(const Params& param) {
  UIEffectPanel::OnEnter(param);
  // Cleared before Take, so a refused parameter cannot leave the get buttons live from the last
  // opening.
  filled_ = false;
  ResetDefault();
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, offer::HideMaskSoon(UpMaskBtn));
  if (param.empty() || !Take(param[0])) return;
  Init();
  filled_ = true;
  engine::StartCoroutine(this, updTime());
}

engine::Routine HomeOfferPanel::updTime() {
  while (true) {
    offer::SetLabel(time.Get(), Countdown());
    Ticked();
    co_await engine::WaitForSeconds{1.0f};
  }
}

void HomeOfferPanel::OnClickClose() {
  UIMananger::Instance().HideByName(TypeName());
}

void HomeOfferPanel::OnExit(const Params& param) {
  engine::StopAllCoroutines(this);
  ResetDefault();
  UIEffectPanel::OnExit(param);
}

}  // namespace brelm
