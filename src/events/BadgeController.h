#pragma once
// The team badge event as far as the home screen reaches into it.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "src/app/BaseController.h"

namespace brelm {

class BadgeController : public BaseController<BadgeController> {
 public:
  // At the end of the countdown, while the home screen is on top: an unclaimed badge reward.
  void JudgeIsPop();
  void OpenEndUI();
 private:
  friend class Singleton<BadgeController>;
  BadgeController() = default;
};

}  // namespace brelm
