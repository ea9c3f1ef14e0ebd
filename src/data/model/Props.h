/*
 * Pairs an id with a count, both 0 by default; two rows are equal only when both match.
 */
#pragma once
// One inventory row.
#include <cstdint>

#include "engine/json/json.h"

namespace brelm {

struct Props {
  int32_t PropsId = 0;
  int32_t PropsNum = 0;

  BRELM_JSON_FIELDS(Props, BRELM_FIELD(PropsId), BRELM_FIELD(PropsNum))
  friend bool operator==(const Props&, const Props&) = default;
};

}  // namespace brelm
