/*
 * Gives the shared schedule countdown the road race's settings: type number 4, the label field
 * "Time" rather than "TimeText", and an end hook that calls JudgeIsPop() on the race controller.
 */
#pragma once
// The road race's countdown on its home button.
#include "src/Script/UIScript/events/ScheduleTimeShow.h"
#include "src/events/RoadRaceController.h"

namespace brelm {

class RoadTimeShow : public ScheduleTimeShow {
 public:
  static constexpr const char* kName = "RoadTimeShow";
  RoadTimeShow() {
    EndJudge = [] { RoadRaceController::Instance().JudgeIsPop(); };
  }
  std::string TypeName() const override { return kName; }
  int Type() const override { return 4; }
  const char* TextField() const override { return "Time"; }
};

}  // namespace brelm
