#pragma once
// One reward of an exchanged gift code: an item id and its count.
#include <cstdint>
#include <string>

#include "engine/json/json.h"

namespace brelm::zolt {

struct CashCodeItem {
  std::string id;
  int32_t num = 0;

  BRELM_JSON_FIELDS(CashCodeItem, BRELM_FIELD(id), BRELM_FIELD(num))
};

}  // namespace brelm::zolt
