#pragma once
// The team badge event's countdown on its home button.
#include "src/Script/UIScript/events/ScheduleTimeShow.h"
#include "src/events/BadgeController.h"

namespace brelm {

class BadgeTimeShow : public ScheduleTimeShow {
 public:
  static constexpr const char* kName = "BadgeTimeShow";
  BadgeTimeShow() {
    EndJudge = [] { BadgeController::Instance().JudgeIsPop(); };
  }
  std::string TypeName() const override { return kName; }
  int Type() const override { return 3; }
  const char* TextField() const override { return "BadgeTime"; }
};

}  // namespace brelm
