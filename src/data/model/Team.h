/*
 * Defines a plain value record whose field list doubles as its JSON mapping, so no separate
 * conversion code is needed.
 */
#pragma once
// One team, as the data service keeps it.
#include <cstdint>
#include <string>

#include "engine/json/json.h"

namespace brelm {

struct Team {
  int64_t tid = 0;
  int64_t leadId = 0;
  std::string icon;
  std::string name;
  std::string desc;
  bool state = false;  // the join setting
  std::string EnglishName;
  int32_t levelLimit = 0;
  int32_t helpNum = 0;
  int32_t member = 0;
  int32_t score = 0;
  int32_t badge = 0;

  // A member missing from this list is not mapped to JSON, so a new field has to be added here
  // too.
  BRELM_JSON_FIELDS(Team, BRELM_FIELD(tid), BRELM_FIELD(leadId), BRELM_FIELD(icon),
                    BRELM_FIELD(name), BRELM_FIELD(desc), BRELM_FIELD(state),
                    BRELM_FIELD(EnglishName), BRELM_FIELD(levelLimit), BRELM_FIELD(helpNum),
                    BRELM_FIELD(member), BRELM_FIELD(score), BRELM_FIELD(badge))
};

}  // namespace brelm
