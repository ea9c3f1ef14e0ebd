/*
 * Gives the shared schedule countdown what is particular to this event: type number 5, the label
 * field "TimeText" and an end hook that calls JudgeIsPop() on the plant controller.
 */
#pragma once
// The plant event's countdown on its home button.
#include "src/Script/UIScript/events/ScheduleTimeShow.h"
#include "src/events/BrelmPlantController.h"

namespace brelm {

class BrelmPlantTimeShow : public ScheduleTimeShow {
 public:
  static constexpr const char* kName = "BrelmPlantTimeShow";
  BrelmPlantTimeShow() {
    EndJudge = [] { BrelmPlantController::Instance().JudgeIsPop(); };
  }
  std::string TypeName() const override { return kName; }
  int Type() const override { return 5; }
  const char* TextField() const override { return "TimeText"; }
};

}  // namespace brelm
