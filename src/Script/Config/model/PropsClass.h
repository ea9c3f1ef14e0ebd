#pragma once
// One reward item: the unit of every reward list, pack and offer. PropsNum is coins for 10000,
// seconds of unlimited energy for 10005, energy for 10006 and pieces for the other items.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/json/json.h"

namespace brelm {

struct PropsClass {
  std::optional<std::string> PropsName;  // rows built in code leave it ""
  int32_t PropsId{};
  int32_t PropsNum{};

  BRELM_JSON_FIELDS(PropsClass, BRELM_FIELD(PropsName), BRELM_FIELD(PropsId), BRELM_FIELD(PropsNum))
};

}  // namespace brelm
