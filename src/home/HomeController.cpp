#include "src/home/HomeController.h"

namespace brelm {

void HomeController::ExecuteGuideCall() {
  if (HomeGuideCall) HomeGuideCall();
}

}  // namespace brelm
