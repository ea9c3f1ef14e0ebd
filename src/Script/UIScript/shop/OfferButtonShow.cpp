#include "src/Script/UIScript/shop/OfferButtonShow.h"

#include "src/Script/UIScript/shop/OfferParts.h"
#include "src/shop/HomeGiftController.h"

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
  Rebate([self](float fraction) {
    if (self) offer::SetLabel(self->rebatenum.Get(), offer::PercentText(fraction, "%\nOFF"));
  });
  while (true) {
    if (!Check()) {
      gameObject()->SetActive(false);
      co_return;
    }
    const std::string left = Countdown();
    if (time && time->text() != left) offer::SetLabel(time.Get(), left);
    co_await engine::WaitForSeconds{1.0};
  }
}

void RookieGiftShow::Rebate(std::function<void(float)> call) {
  HomeGiftController::Instance().GetRookieRebate(std::move(call));
}
bool RookieGiftShow::Check() { return HomeGiftController::Instance().CheckRookie(); }
std::string RookieGiftShow::Countdown() { return HomeGiftController::Instance().GetRookieTime(); }

void SpecialOfferShow::Rebate(std::function<void(float)> call) {
  HomeGiftController::Instance().GetSpecialOfferRebate(std::move(call));
}
bool SpecialOfferShow::Check() { return HomeGiftController::Instance().CheckSpecialOffer(); }
std::string SpecialOfferShow::Countdown() { return HomeGiftController::Instance().GetSpecialTime(); }

void WeekGiftShow::Rebate(std::function<void(float)> call) {
  HomeGiftController::Instance().GetWeekRebate(std::move(call));
}
bool WeekGiftShow::Check() { return HomeGiftController::Instance().CheckWeek(); }
std::string WeekGiftShow::Countdown() { return HomeGiftController::Instance().GetWeekTime(); }

}  // namespace brelm
