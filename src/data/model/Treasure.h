/*
 * Pairs a start time that defaults to -1 with an index, both mapped to JSON.
 */
#pragma once
// Treasure-event progress.
#include <cstdint>

#include "engine/json/json.h"

namespace brelm {

struct Treasure {
  int64_t StartTime = -1;
  int32_t GetIndex = 0;

  BRELM_JSON_FIELDS(Treasure, BRELM_FIELD(StartTime), BRELM_FIELD(GetIndex))
};

}  // namespace brelm
