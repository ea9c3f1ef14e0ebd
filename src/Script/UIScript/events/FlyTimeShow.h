#pragma once
// The flying race's countdown on its home button.
#include "src/Script/UIScript/events/ScheduleTimeShow.h"
#include "src/events/FlyController.h"

namespace brelm {

class FlyTimeShow : public ScheduleTimeShow {
 public:
  static constexpr const char* kName = "FlyTimeShow";
  FlyTimeShow() {
    EndJudge = [] { FlyController::Instance().JudgeIsPop(); };
  }
  std::string TypeName() const override { return kName; }
  int Type() const override { return 2; }
  const char* TextField() const override { return "TimeText"; }
};

}  // namespace brelm
