#include "src/app/DeviceClock.h"

#include <chrono>
#include <utility>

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
  int64_t whole = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  DateTime local = DateTime::FromUnixToLocal(whole);
  return DateTime::FromTicks(local.Ticks() + (ms - whole * 1000) * 10'000);
}

void DeviceClock::Override(std::function<int64_t()> ms) {
  OverrideSlot() = std::move(ms);
}

}  // namespace brelm
