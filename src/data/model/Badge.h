#pragma once
// A player's row of the team-badge event (own entry or ranking row).
#include <cstdint>
#include <string>

#include "engine/json/json.h"

namespace brelm {

struct Badge {
  int64_t id = 0;
  std::string nickName;
  bool pass = false;
  int32_t num = 0;
  std::string regIcon;
  bool receive = false;      // own reward claimed
  bool receiveTeam = false;  // team reward claimed

  BRELM_JSON_FIELDS(Badge, BRELM_FIELD(id), BRELM_FIELD(nickName), BRELM_FIELD(pass),
                    BRELM_FIELD(num), BRELM_FIELD(regIcon), BRELM_FIELD(receive),
                    BRELM_FIELD(receiveTeam))
};

}  // namespace brelm
