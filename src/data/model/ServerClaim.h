#pragma once
// Claims of the server-held events (and of team mates' energy gifts) whose answer never came (the connection went, or the answer
// came too late), kept until the back end's state says what they took; and what the game has
// paid of those events, so that nothing is paid twice, also after a restart.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace brelm {

struct ServerClaim {
  int64_t id = 0;
  int32_t type = 0;            // the event type of the schedule
  std::string window;          // the event's end as the schedule named it when the claim left
  std::vector<int32_t> boxes;  // the boxes the claim may have taken (plant, road race)
  int64_t race = 0;            // the race it claimed (flying race)
  bool won = false;            // the player's plane won that race
  int64_t gift = 0;            // the free-energy gift claimed
  int32_t tries = 0;           // settling attempts that got no answer

  BRELM_JSON_FIELDS(ServerClaim, BRELM_FIELD(id), BRELM_FIELD(type), BRELM_FIELD(window),
                    BRELM_FIELD(boxes), BRELM_FIELD(race), BRELM_FIELD(won), BRELM_FIELD(gift),
                    BRELM_FIELD(tries))
};

struct ServerClaims {
  std::vector<ServerClaim> Open;
  std::vector<std::string> Paid;  // keys of what was paid, the newest last
  int64_t NextId = 1;

  BRELM_JSON_FIELDS(ServerClaims, BRELM_FIELD(Open), BRELM_FIELD(Paid), BRELM_FIELD(NextId))
};

}  // namespace brelm
