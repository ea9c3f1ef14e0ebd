/*
 * A plain record that travels as JSON; its ids are 64-bit numbers except msgId, which is text.
 */
#pragma once
// One free-energy gift a team mate sent.
#include <cstdint>
#include <string>

#include "engine/json/json.h"

namespace brelm {

struct FreeEne {
  int64_t id = 0;
  int64_t uid = 0;
  int64_t teamId = 0;
  std::string msgId;
  std::string sendName;
  int64_t sendUid = 0;
  bool state = false;
  // Held as text; nothing here parses or checks it.
  std::string time;

  BRELM_JSON_FIELDS(FreeEne, BRELM_FIELD(id), BRELM_FIELD(uid), BRELM_FIELD(teamId),
                    BRELM_FIELD(msgId), BRELM_FIELD(sendName), BRELM_FIELD(sendUid),
                    BRELM_FIELD(state), BRELM_FIELD(time))
};

}  // namespace brelm
