#include "src/team/SetController.h"

namespace brelm {

void SetController::OpenPrivacy(engine::GameObject* obj, const std::function<void()>& call) {
  (void)obj;
  if (call) call();
}

}  // namespace brelm
