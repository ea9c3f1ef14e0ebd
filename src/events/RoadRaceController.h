#pragma once
// The road race as far as the event strip and the home screen reach into it.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "src/app/BaseController.h"

namespace brelm {

class RoadRaceController : public BaseController<RoadRaceController> {
 public:
  // The race boxes the home red dot and the end pop-up test against (team total).
  static constexpr int32_t BoxNum[3] = {250, 500, 800};

  // True while the own entry exists, the level is above 33 and fewer than 3 boxes are claimed.
  void CheckReceive(std::function<void(bool)> call);
  // At the end of the countdown, while the home screen is on top.
  void JudgeIsPop();
  // With a team the start panel (it reads as ended); without one only a refresh of the strip.
  void OpenEndUI();
  void JudgeRedDot(std::function<void(bool)> call);
 private:
  friend class Singleton<RoadRaceController>;
  RoadRaceController() = default;
};

}  // namespace brelm
