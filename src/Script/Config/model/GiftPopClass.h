#pragma once
// One pack of a pop-up offer; Discount holds a decimal number as text. A row of a JSON table under
// "Assets/Config/JsonCnf/"; a member missing from the row keeps its default (zero, or none for
// texts and lists).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "src/Script/Config/model/PropsClass.h"

namespace brelm {

struct GiftPopClass {
  std::optional<std::string> Name;
  std::optional<std::string> Discount;
  float Price{};
  std::optional<std::vector<::brelm::PropsClass>> PropsClass;

  BRELM_JSON_FIELDS(GiftPopClass, BRELM_FIELD(Name), BRELM_FIELD(Discount), BRELM_FIELD(Price),
                    BRELM_FIELD(PropsClass))
};

}  // namespace brelm
