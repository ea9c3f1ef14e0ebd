/*
 * Supplies the schedule countdown with type 1, the template field "TimeText" and an end judge that
 * calls the trophy controller's JudgeIsPop when the time runs out.
 */
#pragma once
// The trophy cup's countdown on its home button.
#include "src/Script/UIScript/events/ScheduleTimeShow.h"
#include "src/events/TrophyController.h"

namespace brelm {

class TropyhTimeShow : public ScheduleTimeShow {
 public:
  static constexpr const char* kName = "TropyhTimeShow";
  TropyhTimeShow() {
    EndJudge = [] { TrophyController::Instance().JudgeIsPop(); };
  }
  std::string TypeName() const override { return kName; }
  int Type() const override { return 1; }
  const char* TextField() const override { return "TimeText"; }
};

}  // namespace brelm
