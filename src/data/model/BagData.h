#pragma once
// The inventory record of an older build, read once to move its rows into the current one.
// Its list has no text twin.
#include <cstdint>
#include <vector>

#include "engine/json/json.h"

namespace brelm {

struct BagData {
  struct PropsInfo {
    int32_t PropsId = 0;
    int32_t PropsNum = 0;
    BRELM_JSON_FIELDS(PropsInfo, BRELM_FIELD(PropsId), BRELM_FIELD(PropsNum))
  };

  std::vector<PropsInfo> PropsDatas;

  BRELM_JSON_FIELDS(BagData, BRELM_FIELD(PropsDatas))
};

}  // namespace brelm
