#pragma once
// One estate area's name and unlock count (Key = area index). A row of a JSON table under
// "Assets/Config/JsonCnf/"; a member missing from the row keeps its default (zero, or none for
// texts and lists).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace brelm {

struct AreaNameCnf {
  int32_t Key{};
  std::optional<std::string> AreaName;
  int32_t UnlockNum{};

  BRELM_JSON_FIELDS(AreaNameCnf, BRELM_FIELD(Key), BRELM_FIELD(AreaName), BRELM_FIELD(UnlockNum))
};

}  // namespace brelm
