#pragma once
// One custom property of a catalogue tile, as the map editor writes it.
#include <cstdint>
#include <string>

#include "engine/json/json.h"

namespace brelm {

struct LvItemProperty {
  std::string name;
  std::string type;
  int32_t value = 0;

  BRELM_JSON_FIELDS(LvItemProperty, BRELM_FIELD(name), BRELM_FIELD(type), BRELM_FIELD(value))
};

}  // namespace brelm
