#pragma once
// The number of estate areas. A row of a JSON table under "Assets/Config/JsonCnf/"; a member
// missing from the row keeps its default (zero, or none for texts and lists).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace brelm {

struct AreaBaseCnf {
  int32_t MaxIndex{};

  BRELM_JSON_FIELDS(AreaBaseCnf, BRELM_FIELD(MaxIndex))
};

}  // namespace brelm
