#pragma once
// The answer of a gift-code exchange: the common fields and the rewards.
#include <tuple>
#include <vector>

#include "engine/json/json.h"
#include "src/data/backend/zolt/BaseDto.h"
#include "src/data/backend/zolt/CashCodeItem.h"

namespace brelm::zolt {

struct CashCode : BaseDto {
  std::vector<CashCodeItem> items;

  using JsonSelf = CashCode;
  static auto JsonFields() {
    return std::tuple_cat(BaseDto::JsonFields(), std::tuple{BRELM_FIELD(items)});
  }
};

}  // namespace brelm::zolt
