#pragma once
// One item of an estate area. A row of a JSON table under "Assets/Config/JsonCnf/"; a member
// missing from the row keeps its default (zero, or none for texts and lists).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace brelm {

struct AreaCnf {
  std::optional<std::string> icon;
  std::optional<std::string> Name;
  int32_t AreaIndex{};
  int32_t Cost{};
  int32_t Order{};
  int32_t UnlockOrder{};
  std::optional<std::string> Desc;

  BRELM_JSON_FIELDS(AreaCnf, BRELM_FIELD(icon), BRELM_FIELD(Name), BRELM_FIELD(AreaIndex),
                    BRELM_FIELD(Cost), BRELM_FIELD(Order), BRELM_FIELD(UnlockOrder),
                    BRELM_FIELD(Desc))
};

}  // namespace brelm
