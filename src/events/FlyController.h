#pragma once
// The flying race as far as the level and the home screen reach into it.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "src/app/BaseController.h"

namespace brelm {

class FlyController : public BaseController<FlyController> {
 public:
  // Opens the race panel.
  void Start(const std::vector<std::any>& param) override;
  // A failed or abandoned level does not move the race.
  void AddFailNum() {}
  // At the end of the countdown, while the home screen is on top: the race ends with something
  // to show.
  void JudgeIsPop();
  void OpenEndUI();
 private:
  friend class Singleton<FlyController>;
  FlyController() = default;
};

}  // namespace brelm
