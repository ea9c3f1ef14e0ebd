#pragma once
// The own energy request's cooldown on the chat view: a grey cover over the request button with
// the time left, from the request's midnight to the next one. Started by
// UnionController.RefreshEnergy; it clears IsRefreshEnergy while it counts.
//
// Template fields: "GrayImg" (the cover), "TimeText" (its text).
#include <cstdint>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "src/app/DateTime.h"
#include "src/app/OnChangeValue.h"

namespace brelm {

class UnionEnergyTime : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "UnionEnergyTime";
  engine::Handle<engine::GameObject> GrayImg;
  engine::Handle<engine::Text> TimeText;
  DateTime StartTime = DateTime::FromParts(2022, 12, 1);

  // Seconds left of a cooldown counted from `start` (whole seconds, truncated); below 0 it is over.
  static int64_t Remaining(DateTime now, DateTime start, int overDays);

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void InitTime(DateTime start);
  ~UnionEnergyTime() override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine Count();
  OnChangeValue<DateTime>::Token token_ = 0;
};

}  // namespace brelm
