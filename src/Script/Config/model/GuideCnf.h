#pragma once
// One tutorial step. A row of a JSON table under "Assets/Config/JsonCnf/"; a member
// missing from the row keeps its default (zero, or none for texts and lists).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace brelm {

struct GuideCnf {
  int32_t CurentStep{};
  int32_t NextStep{};
  std::optional<std::string> Desc;
  std::optional<std::string> Talk;

  BRELM_JSON_FIELDS(GuideCnf, BRELM_FIELD(CurentStep), BRELM_FIELD(NextStep), BRELM_FIELD(Desc),
                    BRELM_FIELD(Talk))
};

}  // namespace brelm
