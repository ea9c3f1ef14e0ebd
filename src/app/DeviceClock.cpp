/*
 * Reads the time from a replaceable function when one is set, otherwise from the system clock, and
 * turns it into local wall time. FollowGameClock fills the same slot with a function that adds
 * elapsed game time to a start second.
 */
#include "src/app/DeviceClock.h"

#include <chrono>
#include <utility>

#include "engine/loop/loop.h"

namespace brelm {
namespace {
std::function<int64_t()>& OverrideSlot() {
  static std::function<int64_t()> slot;
  return slot;
}
}  // namespace

int64_t DeviceClock::NowUnixMs() {
  if (auto& o = OverrideSlot()) return o();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

DateTime DeviceClock::LocalNow() {
  int64_t ms = NowUnixMs();
  // Rounds down for negative times too: -1 ms gives second -1, leaving 999 ms to add back below.
  int64_t whole = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  DateTime local = DateTime::FromUnixToLocal(whole);
  return DateTime::FromTicks(local.Ticks() + (ms - whole * 1000) * 10'000);
}

void DeviceClock::Override(std::function<int64_t()> ms) {
  OverrideSlot() = std::move(ms);
}

void DeviceClock::FollowGameClock() {
  engine::Loop& loop = engine::Loop::Get();
  if (OverrideSlot() || !loop.IsVirtual()) return;
  const int64_t start_ms = NowUnixMs() / 1000 * 1000;
  const double start_game = loop.clock().Now();
  OverrideSlot() = [start_ms, start_game]() -> int64_t {
    engine::Loop& l = engine::Loop::Get();
    if (!l.IsVirtual()) return start_ms;  // the run is over
    return start_ms + static_cast<int64_t>((l.clock().Now() - start_game) * 1000.0 + 0.5);
  };
}

}  // namespace brelm
