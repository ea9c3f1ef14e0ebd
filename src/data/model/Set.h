#pragma once
// The player's settings.
#include <cstdint>
#include <string>

#include "engine/json/json.h"

namespace brelm {

struct Set {
  bool Privacy = false;
  bool Sound = true;
  bool Music = true;
  bool Hint = true;
  bool Notice = true;
  std::string Name = "xxx";
  int32_t LanguageType = -1;  // -1 = not chosen: follow the system culture

  BRELM_JSON_FIELDS(Set, BRELM_FIELD(Privacy), BRELM_FIELD(Sound), BRELM_FIELD(Music),
                    BRELM_FIELD(Hint), BRELM_FIELD(Notice), BRELM_FIELD(Name),
                    BRELM_FIELD(LanguageType))
};

}  // namespace brelm
