#pragma once
// The discount and live countdown on a home offer button. Each time the button shows, one
// countdown starts (the one before is stopped): it asks for the discount, then once a second
// either writes the time left or, when the offer has ended, hides the button and stops.
//
// Template fields: "time", "rebatenum" (Texts).
#include <functional>
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/text.h"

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

// The starter pack's button.
class RookieGiftShow : public OfferButtonShow {
 public:
  static constexpr const char* kName = "RookieGiftShow";
  std::string TypeName() const override { return kName; }

 protected:
  void Rebate(std::function<void(float)> call) override;
  bool Check() override;
  std::string Countdown() override;
};

// The special offer's button.
class SpecialOfferShow : public OfferButtonShow {
 public:
  static constexpr const char* kName = "SpecialOfferShow";
  std::string TypeName() const override { return kName; }

 protected:
  void Rebate(std::function<void(float)> call) override;
  bool Check() override;
  std::string Countdown() override;
};

// The weekend pack's button.
class WeekGiftShow : public OfferButtonShow {
 public:
  static constexpr const char* kName = "WeekGiftShow";
  std::string TypeName() const override { return kName; }

 protected:
  void Rebate(std::function<void(float)> call) override;
  bool Check() override;
  std::string Countdown() override;
};

}  // namespace brelm
