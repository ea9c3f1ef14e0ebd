#pragma once
// A tileset reference inside a layout; the game reads cells as if one tileset started at 1.
#include <cstdint>
#include <string>

#include "engine/json/json.h"

namespace brelm {

struct Tileset {
  int32_t firstgid = 0;
  std::string source;

  BRELM_JSON_FIELDS(Tileset, BRELM_FIELD(firstgid), BRELM_FIELD(source))
};

}  // namespace brelm
