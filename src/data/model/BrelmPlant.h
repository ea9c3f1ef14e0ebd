#pragma once
// The player's plant-growth progress: the count and the box indexes already claimed, with the
// list's text twin "box".
#include <cstdint>
#include <vector>

#include "engine/json/json.h"

namespace brelm {

struct BrelmPlant {
  int32_t TargetNum = 0;
  std::vector<int32_t> GetBox;

  BRELM_JSON_FIELDS(BrelmPlant, BRELM_FIELD(TargetNum), BRELM_LIST(GetBox, box))
};

}  // namespace brelm
