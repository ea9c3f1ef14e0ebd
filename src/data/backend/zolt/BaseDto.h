#pragma once
// The common part of the second SDK's answers: code (0 = success) and message. A type of its
// own, apart from the data service's answer base (it carries no server time).
#include <cstdint>
#include <string>

#include "engine/json/json.h"

namespace brelm::zolt {

struct BaseDto {
  int32_t code = 0;
  std::string msg;

  BRELM_JSON_FIELDS(BaseDto, BRELM_FIELD(code), BRELM_FIELD(msg))
};

}  // namespace brelm::zolt
