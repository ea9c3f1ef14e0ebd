#pragma once
// The trophy cup as far as the home screen reaches into it.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "src/app/BaseController.h"

namespace brelm {

class TrophyController : public BaseController<TrophyController> {
 public:
  // At the end of the countdown, while the home screen is on top: an unclaimed cup reward.
  void JudgeIsPop();
  void OpenEndUI();
 private:
  friend class Singleton<TrophyController>;
  TrophyController() = default;
};

}  // namespace brelm
