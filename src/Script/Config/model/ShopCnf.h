#pragma once
// One shop pack. A row of a JSON table under "Assets/Config/JsonCnf/"; a member
// missing from the row keeps its default (zero, or none for texts and lists).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "src/Script/Config/model/PropsClass.h"

namespace brelm {

struct ShopCnf {
  std::optional<std::string> Name;
  std::optional<std::string> Discount;
  float OldPrice{};
  float NewPrice{};
  int32_t Time{};
  int32_t InfinityEnergy{};
  std::optional<std::vector<::brelm::PropsClass>> PropsClass;

  BRELM_JSON_FIELDS(ShopCnf, BRELM_FIELD(Name), BRELM_FIELD(Discount), BRELM_FIELD(OldPrice),
                    BRELM_FIELD(NewPrice), BRELM_FIELD(Time), BRELM_FIELD(InfinityEnergy),
                    BRELM_FIELD(PropsClass))
};

}  // namespace brelm
