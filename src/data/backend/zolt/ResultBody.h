#pragma once
// The SDK's reply envelope around a payload T. Kept for the SDK's own replies; no call of ours
// makes or reads one.
#include <cstdint>
#include <string>

#include "engine/json/json.h"

namespace brelm::zolt {

template <class T>
struct ResultBody {
  int32_t code = 0;
  std::string msg;
  T data{};
  int64_t time = 0;
  std::string iv;
  std::string key;

  BRELM_JSON_FIELDS(ResultBody, BRELM_FIELD(code), BRELM_FIELD(msg), BRELM_FIELD(data),
                    BRELM_FIELD(time), BRELM_FIELD(iv), BRELM_FIELD(key))
};

}  // namespace brelm::zolt
