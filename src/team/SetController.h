#pragma once
// The settings rules as far as start-up needs them: the privacy step of loading. The settings
// screen's own rules come with the settings features.
#include <functional>

#include "engine/core/core.h"
#include "src/app/BaseController.h"

namespace brelm {

class SetController : public BaseController<SetController> {
 public:
  // Runs `call` at once when given; the object is not used.
  void OpenPrivacy(engine::GameObject* obj, const std::function<void()>& call);

 private:
  friend class Singleton<SetController>;
  SetController() = default;
};

}  // namespace brelm
