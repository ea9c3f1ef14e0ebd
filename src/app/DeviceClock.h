#pragma once
// The device's own clock, in one place so that tests can stand it still at a chosen instant.
#include <cstdint>
#include <functional>

#include "src/app/DateTime.h"

namespace brelm {

class DeviceClock {
 public:
  // Unix milliseconds of the device clock (or of the override).
  static int64_t NowUnixMs();
  // The device's local date and time.
  static DateTime LocalNow();
  // Tests: answer `ms()` instead of the system clock; an empty function restores it.
  static void Override(std::function<int64_t()> ms);
  // On the virtual clock (tests, bounded headless runs): from now on the device's time moves
  // with game time, from the current whole second. Leaves an override that is already set.
  static void FollowGameClock();
};

}  // namespace brelm
