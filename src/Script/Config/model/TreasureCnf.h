#pragma once
// One treasure step. A row of a JSON table under "Assets/Config/JsonCnf/"; a member
// missing from the row keeps its default (zero, or none for texts and lists).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "src/Script/Config/model/PropsClass.h"

namespace brelm {

struct TreasureCnf {
  float Price{};
  int32_t Chest{};
  std::optional<std::vector<::brelm::PropsClass>> PropsClass;

  BRELM_JSON_FIELDS(TreasureCnf, BRELM_FIELD(Price), BRELM_FIELD(Chest), BRELM_FIELD(PropsClass))
};

}  // namespace brelm
