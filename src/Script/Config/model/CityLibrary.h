#pragma once
// One entry of the country list. A row of a JSON table under "Assets/Config/JsonCnf/"; a member
// missing from the row keeps its default (zero, or none for texts and lists).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace brelm {

struct CityLibrary {
  std::optional<std::string> Name;

  BRELM_JSON_FIELDS(CityLibrary, BRELM_FIELD(Name))
};

}  // namespace brelm
