/*
 * Works out the time left of schedule entries and guards callbacks against a second answer.
 */
#include "src/events/EventTime.h"

#include <utility>

#include "src/app/TimeUtil.h"

namespace brelm {

int64_t EventTime::LeftSeconds(const ActiveState& entry) {
  return TimeUtil::ConvertUnixS(entry.endTime) - TimeUtil::ConvertUnixZoneS(entry.timeZone);
}

std::function<void(bool)> EventTime::Once(std::function<void(bool)> call) {
  // Shared, because copies of the returned std::function must see the same flag.
  auto done = std::make_shared<bool>(false);
  return [done, call = std::move(call)](bool value) {
    if (*done) return;
    *done = true;
    if (call) call(value);
  };
}

}  // namespace brelm
