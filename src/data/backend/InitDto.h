#pragma once
// The back-end SDK's sign-in answer: the common answer fields {code (0 = success), msg, time}
// and the signed-in player's ids and tokens. The game reads only `code` and `uid`.
#include <cstdint>
#include <string>
#include <tuple>

#include "engine/json/json.h"
#include "src/data/backend/BaseDto.h"

namespace brelm {

struct InitDto : BaseDto {
  int64_t uid = 0;
  std::string did;
  std::string token;
  std::string otherToken;

  using JsonSelf = InitDto;
  static auto JsonFields() {
    return std::tuple_cat(BaseDto::JsonFields(),
                          std::tuple{BRELM_FIELD(uid), BRELM_FIELD(did), BRELM_FIELD(token),
                                     BRELM_FIELD(otherToken)});
  }
};

}  // namespace brelm
