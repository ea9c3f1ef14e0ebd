#pragma once
// The plant growth event as far as the event strip and the home screen reach into it.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "src/app/BaseController.h"

namespace brelm {

class BrelmPlantController : public BaseController<BrelmPlantController> {
 public:
  // The water at which boxes 0, 1 and 2 open.
  static constexpr int32_t BoxNum[3] = {200, 500, 1000};

  // True while the plant entry is scheduled and open, the record exists, the level is 20 or
  // more and fewer than 3 boxes are claimed.
  void Check(std::function<void(bool)> call);
  // At the end of the countdown, while the home screen is on top.
  void JudgeIsPop();
  void OpenEndUI();
  void JudgeRedDot(std::function<void(bool)> call);
 private:
  friend class Singleton<BrelmPlantController>;
  BrelmPlantController() = default;
};

}  // namespace brelm
