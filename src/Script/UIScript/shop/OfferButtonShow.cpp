/*
 * Runs a once-a-second loop that checks the offer, writes the time left and ends itself by hiding
 * the button; showing it again starts a fresh loop through OnEnable.
 */
#include "src/Script/UIScript/shop/OfferButtonShow.h"

#include "src/Script/UIScript/shop/OfferParts.h"

namespace brelm {

void OfferButtonShow::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "time"), time);
  ctx.BindRef(TemplateContext::Field(fields, "rebatenum"), rebatenum);
}

void OfferButtonShow::OnEnable() {
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, updTime());
}

engine::Routine OfferButtonShow::updTime() {
  engine::Handle<OfferButtonShow> self(this);
  // The handle is tested because the answer may come after this component is gone.
  Rebate([self](float fraction) {
    if (self) offer::SetLabel(self->rebatenum.Get(), offer::PercentText(fraction, "%\nOFF"));
  });
  while (true) {
    if (!Check()) {
      gameObject()->SetActive(false);
      co_return;
    }
    const std::string left = Countdown();
    // The label is set only when its text changed.
    if (time && time->text() != left) offer::SetLabel(time.Get(), left);
    co_await engine::WaitForSeconds{1.0};
  }
}

}  // namespace brelm
