#pragma once
// Timers and positions of the home screen's offer pop-ups.
#include <cstdint>

#include "engine/json/json.h"

namespace brelm {

struct HomeGift {
  int32_t buyWeekTime = 0;  // yyyyMMdd of the Sunday of the week last granted; 0 = never
  int32_t rookieIndex = 0;
  bool rookieFirst = false;
  int64_t rookieTime = 0;
  int64_t specialOfferTime = 0;
  int64_t specialOfferCloseTime = 0;

  BRELM_JSON_FIELDS(HomeGift, BRELM_FIELD(buyWeekTime), BRELM_FIELD(rookieIndex),
                    BRELM_FIELD(rookieFirst), BRELM_FIELD(rookieTime),
                    BRELM_FIELD(specialOfferTime), BRELM_FIELD(specialOfferCloseTime))
};

}  // namespace brelm
