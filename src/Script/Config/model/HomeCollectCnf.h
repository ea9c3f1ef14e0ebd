#pragma once
// One collection milestone. A row of a JSON table under "Assets/Config/JsonCnf/"; a member
// missing from the row keeps its default (zero, or none for texts and lists).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace brelm {

struct HomeCollectCnf {
  int32_t ID{};
  int32_t Number{};
  int32_t Time{};
  int32_t RewardID{};
  int32_t RewardNum{};

  BRELM_JSON_FIELDS(HomeCollectCnf, BRELM_FIELD(ID), BRELM_FIELD(Number), BRELM_FIELD(Time),
                    BRELM_FIELD(RewardID), BRELM_FIELD(RewardNum))
};

}  // namespace brelm
