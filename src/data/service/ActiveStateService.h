#pragma once
// The live-event schedule, fetched once per run: after the first code-0 reply with data it
// answers from memory for the rest of the run (an empty schedule included).
#include <cstdint>
#include <functional>
#include <vector>

#include "src/data/model/ActiveState.h"
#include "src/data/service/BaseService.h"

namespace brelm {

class ActiveStateService : public BaseService<ActiveStateService, std::vector<ActiveState>> {
 public:
  static constexpr const char* kName = "ActiveStateService";
  static constexpr const char* kRecordName = "ActiveState";
  static constexpr const char* kQuery = "ActiveStateService.Query";

  void Get(const std::function<void(const std::vector<ActiveState>&)>& call);
  // The first entry of `type`, or null (also for an empty or failed schedule).
  void GetType(int32_t type, const std::function<void(const ActiveState*)>& call);
  // True when the event of `type` is scheduled and open.
  void CheckShow(int32_t type, const std::function<void(bool)>& call);
};

}  // namespace brelm
