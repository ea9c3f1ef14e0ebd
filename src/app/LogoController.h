#pragma once
// The team logo being chosen, shared by the logo picker and the screens that create or edit a
// team. The picker runs SureCall when the choice is confirmed and clears it when it closes.
#include <any>
#include <functional>
#include <vector>

#include "src/app/BaseController.h"

namespace brelm {

class LogoController : public BaseController<LogoController> {
 public:
  int LogoIndex = 1;
  std::function<void()> SureCall;

  void Start(const std::vector<std::any>& param) override { (void)param; }
};

}  // namespace brelm
