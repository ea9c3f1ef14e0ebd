#pragma once
// A racer of the flying race.
#include <cstdint>
#include <string>

#include "engine/json/json.h"

namespace brelm {

struct Flying {
  int64_t id = 0;
  int64_t otherId = 0;
  bool end = false;  // the race is over
  std::string nickName;
  bool pass = false;
  int32_t num = 0;
  int32_t rank = 0;
  std::string regIcon;

  BRELM_JSON_FIELDS(Flying, BRELM_FIELD(id), BRELM_FIELD(otherId), BRELM_FIELD(end),
                    BRELM_FIELD(nickName), BRELM_FIELD(pass), BRELM_FIELD(num), BRELM_FIELD(rank),
                    BRELM_FIELD(regIcon))
};

}  // namespace brelm
