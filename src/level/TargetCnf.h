#pragma once
// One target of a level: `num` triples of face `id` (a level target) or `num` single
// collectible tiles of face `id` (a collect target).
#include <cstdint>

#include "engine/json/json.h"

namespace brelm {

struct TargetCnf {
  int32_t id = 0;
  int32_t num = 0;

  TargetCnf copy() const { return *this; }

  BRELM_JSON_FIELDS(TargetCnf, BRELM_FIELD(id), BRELM_FIELD(num))
};

}  // namespace brelm
