#pragma once
// The common part of every answer of the back end: code (0 = success), message, server time.
#include <cstdint>
#include <string>

#include "engine/json/json.h"

namespace brelm {

struct BaseDto {
  int32_t code = 0;
  std::string msg;
  int64_t time = 0;

  BRELM_JSON_FIELDS(BaseDto, BRELM_FIELD(code), BRELM_FIELD(msg), BRELM_FIELD(time))
};

}  // namespace brelm
