#pragma once
// A player's row of the trophy-cup event.
#include <cstdint>
#include <string>

#include "engine/json/json.h"

namespace brelm {

struct BrelmCup {
  int64_t id = 0;
  bool receive = false;  // reward claimed
  std::string nickName;
  bool pass = false;
  int32_t num = 0;
  int32_t rank = 0;
  std::string regIcon;

  BRELM_JSON_FIELDS(BrelmCup, BRELM_FIELD(id), BRELM_FIELD(receive), BRELM_FIELD(nickName),
                    BRELM_FIELD(pass), BRELM_FIELD(num), BRELM_FIELD(rank), BRELM_FIELD(regIcon))
};

}  // namespace brelm
