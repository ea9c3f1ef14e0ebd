#pragma once
// The second SDK's sign-in answer: the common fields and the player's id and token.
#include <cstdint>
#include <string>
#include <tuple>

#include "engine/json/json.h"
#include "src/data/backend/zolt/BaseDto.h"

namespace brelm::zolt {

struct InitDto : BaseDto {
  int64_t uid = 0;
  std::string token;

  using JsonSelf = InitDto;
  static auto JsonFields() {
    return std::tuple_cat(BaseDto::JsonFields(),
                          std::tuple{BRELM_FIELD(uid), BRELM_FIELD(token)});
  }
};

}  // namespace brelm::zolt
