#pragma once
// The discount and live countdown on a home offer button. Each time the button shows, one
// countdown starts (the one before is stopped): it asks for the discount, then once a second
// either writes the time left or, when the offer has ended, hides the button and stops.
//
// Template fields: "time", "rebatenum" (Texts).
#include <functional>
#include <string>
#include <utility>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "src/shop/HomeGiftController.h"

namespace brelm {

class OfferButtonShow : public engine::Component, public engine::TemplateFields {
 public:
  engine::Handle<engine::Text> time;
  engine::Handle<engine::Text> rebatenum;

  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

 protected:
  void OnEnable() override;
  virtual void Rebate(std::function<void(float)> call) = 0;
  virtual bool Check() = 0;
  virtual std::string Countdown() = 0;

 private:
  engine::Routine updTime();
};

namespace offer {
inline constexpr char kRookieShow[] = "RookieGiftShow";
inline constexpr char kSpecialShow[] = "SpecialOfferShow";
inline constexpr char kWeekShow[] = "WeekGiftShow";
}  // namespace offer

// One offer's button: its discount, its test and its countdown, all of the home offers' controller.
template <const char* Name, void (HomeGiftController::*RebateOf)(std::function<void(float)>),
          bool (HomeGiftController::*CheckOf)(), std::string (HomeGiftController::*CountdownOf)()>
class OfferShow : public OfferButtonShow {
 public:
  static constexpr const char* kName = Name;
  std::string TypeName() const override { return kName; }

 protected:
  void Rebate(std::function<void(float)> call) override {
    (HomeGiftController::Instance().*RebateOf)(std::move(call));
  }
  bool Check() override { return (HomeGiftController::Instance().*CheckOf)(); }
  std::string Countdown() override { return (HomeGiftController::Instance().*CountdownOf)(); }
};

using RookieGiftShow =
    OfferShow<offer::kRookieShow, &HomeGiftController::GetRookieRebate,
              &HomeGiftController::CheckRookie, &HomeGiftController::GetRookieTime>;
using SpecialOfferShow =
    OfferShow<offer::kSpecialShow, &HomeGiftController::GetSpecialOfferRebate,
              &HomeGiftController::CheckSpecialOffer, &HomeGiftController::GetSpecialTime>;
using WeekGiftShow = OfferShow<offer::kWeekShow, &HomeGiftController::GetWeekRebate,
                               &HomeGiftController::CheckWeek, &HomeGiftController::GetWeekTime>;

}  // namespace brelm
