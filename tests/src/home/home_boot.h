#pragma once
// The game booted headless and run on the virtual clock to a settled home screen, for the idle
// check and the home-frame benchmarks.
#include "engine/loop/loop.h"
#include "src/app/UIMananger.h"
#include "src/home/HomeController.h"
#include "tests/src/levelscreens/level_taps.h"

namespace brelm::testing {

// The main screen is on top, the home page has built its estate view and handed over its
// counters.
inline bool HomeSettled() {
  HomeController& home = HomeController::Instance();
  return UIMananger::Instance().GetPeekUIPanel() == UIMananger::kMainControl &&
         home.MainPrefabFinish && home.GoldBtn;
}

// From the boot: runs until the home screen settled, then `calm` seconds more so that every
// entry motion has ended. False when it did not settle within `limit` seconds.
inline bool RunToQuietHome(double calm = 3, double limit = 30) {
  if (!AdvanceUntil(HomeSettled, limit)) return false;
  engine::Loop::Get().Advance(calm);
  return HomeSettled();
}

}  // namespace brelm::testing
