#pragma once
// Estate progress: the current area, its unlockable and unlocked items, claimed area boxes.
#include <cstdint>
#include <vector>

#include "engine/json/json.h"

namespace brelm {

struct Area {
  int32_t AreaIndex = 1;
  std::vector<int32_t> AreaBoxIndex;
  std::vector<int32_t> AreaOld;
  std::vector<int32_t> AreaNow;

  BRELM_JSON_FIELDS(Area, BRELM_FIELD(AreaIndex), BRELM_LIST(AreaBoxIndex, boxIndex),
                    BRELM_LIST(AreaOld, oldIndex), BRELM_LIST(AreaNow, areaCur))
};

}  // namespace brelm
