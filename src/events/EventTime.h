#pragma once
// Small shared pieces of the scheduled events: the time left of a schedule entry on the back
// end's clock, and a callback that answers only once.
#include <cstdint>
#include <functional>
#include <memory>

#include "src/data/model/ActiveState.h"

namespace brelm {

class EventTime {
 public:
  // Whole seconds until the entry's end: its end as Unix seconds minus the back end's now.
  static int64_t LeftSeconds(const ActiveState& entry);

  // Wraps `call` so that later calls after the first are dropped (a null call is never run).
  static std::function<void(bool)> Once(std::function<void(bool)> call);
};

}  // namespace brelm
