#pragma once
// The star and coin flight over the home screen after a won level. So far it only carries what
// the win panel hands over; the flight itself builds on this.
#include <any>
#include <vector>

#include "src/app/BaseController.h"

namespace brelm {

class FinishAnimController : public BaseController<FinishAnimController> {
 public:
  // Coins the win paid out (ten-win bonus, video); the flight shows them and sets this to 0.
  int AddGoldNum = 0;

  void Start(const std::vector<std::any>& param) override { (void)param; }

 private:
  friend class Singleton<FinishAnimController>;
  FinishAnimController() = default;
};

}  // namespace brelm
