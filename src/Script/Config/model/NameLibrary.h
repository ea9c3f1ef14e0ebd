#pragma once
// One random player name. A row of a JSON table under "Assets/Config/JsonCnf/"; a member
// missing from the row keeps its default (zero, or none for texts and lists).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace brelm {

struct NameLibrary {
  std::optional<std::string> Name;

  BRELM_JSON_FIELDS(NameLibrary, BRELM_FIELD(Name))
};

}  // namespace brelm
