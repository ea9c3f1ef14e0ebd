#pragma once
// Season-pass progress.
#include <cstdint>
#include <vector>

#include "engine/json/json.h"

namespace brelm {

struct Pass {
  int64_t NowTime = -1;       // season start on the game clock; -1 = not started
  int64_t IntervalTime = -1;  // start of the rest interval; -1 = none
  int32_t TaskOnceNum = 0;
  int32_t TaskNum = 1;
  std::vector<int32_t> GetIndexFree;
  std::vector<int32_t> GetIndexPay;
  bool IsActive = false;

  BRELM_JSON_FIELDS(Pass, BRELM_FIELD(NowTime), BRELM_FIELD(IntervalTime), BRELM_FIELD(TaskOnceNum),
                    BRELM_FIELD(TaskNum), BRELM_LIST(GetIndexFree, receiveFree),
                    BRELM_LIST(GetIndexPay, receivePay), BRELM_FIELD(IsActive))
};

}  // namespace brelm
