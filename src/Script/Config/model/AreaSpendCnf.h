#pragma once
// The reward for unlocking one estate item. A row of a JSON table under "Assets/Config/JsonCnf/"; a
// member missing from the row keeps its default (zero, or none for texts and lists).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace brelm {

struct AreaSpendCnf {
  int32_t Area{};
  int32_t AreaIndex{};
  std::optional<std::string> RewardName;
  int32_t ID{};
  int32_t Num{};

  BRELM_JSON_FIELDS(AreaSpendCnf, BRELM_FIELD(Area), BRELM_FIELD(AreaIndex),
                    BRELM_FIELD(RewardName), BRELM_FIELD(ID), BRELM_FIELD(Num))
};

}  // namespace brelm
