#pragma once
// Today's timed king level: tries left, its grade and its number.
#include <cstdint>

#include "engine/json/json.h"

namespace brelm {

struct SaveKingData {
  static constexpr const char* kTypeName = "brelm::SaveKingData";

  int32_t ToDayCount = 3;
  int32_t LevelGrade = 6;
  int32_t Level = 1;

  BRELM_JSON_FIELDS(SaveKingData, BRELM_FIELD(ToDayCount), BRELM_FIELD(LevelGrade),
                    BRELM_FIELD(Level))
};

}  // namespace brelm
