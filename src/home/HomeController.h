#pragma once
// The home screen's rules as far as start-up needs them: the tutorial callback the home screen
// leaves pending while loading, run once the switch to "GameMain" has started.
#include <functional>

#include "src/app/BaseController.h"

namespace brelm {

class HomeController : public BaseController<HomeController> {
 public:
  std::function<void()> HomeGuideCall;

  // Runs HomeGuideCall when one is set.
  void ExecuteGuideCall();
  // The home screen's level button: starts the player's level while home taps are on.
  void OnClickLevel();

 private:
  friend class Singleton<HomeController>;
  HomeController() = default;
};

}  // namespace brelm
