#pragma once
// One item sold for coins (Price: coins per piece). A row of a JSON table under
// "Assets/Config/JsonCnf/"; a member missing from the row keeps its default (zero, or none for
// texts and lists).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace brelm {

struct PropsCnf {
  std::optional<std::string> Name;
  int32_t ID{};
  float Price{};
  std::optional<std::string> Describe;

  BRELM_JSON_FIELDS(PropsCnf, BRELM_FIELD(Name), BRELM_FIELD(ID), BRELM_FIELD(Price),
                    BRELM_FIELD(Describe))
};

}  // namespace brelm
