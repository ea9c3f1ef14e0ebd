/*
 * A plain record of counters, grades, times and floating-point values that is stored as JSON
 * through its field table; it enforces no range on them.
 */
#pragma once
// Level progress as the difficulty logic needs it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace brelm {

struct Record {
  bool IsOpenRandom = false;
  int32_t LevelFailNum = 0;
  int32_t LevelFailOrExitNum = 0;
  int32_t LevelWinContinue = 0;
  int32_t LevelWinNum = 0;
  // The three grade fields start at 1, while the counters above start at 0, so code that resets a
  // record cannot simply zero everything.
  int32_t BeginGrade = 1;
  int32_t LevelGrade = 1;
  int32_t LevelGradeLv = 1;
  std::vector<int32_t> PlayLevel;
  std::string LevelFailConfig;
  int64_t GoldGiftTime = 0;
  float GoldGift2Prob = 0;
  int64_t EnergyGiftTime = 0;
  float EnergyGift1Prob = 0;
  int64_t KingGiftTime = 0;
  int32_t KingGiftPopNum = 0;

  // The text twin of PlayLevel is plLevel, which does not follow from the member's name, so keep
  // the two spellings as they are when editing this table.
  BRELM_JSON_FIELDS(Record, BRELM_FIELD(IsOpenRandom), BRELM_FIELD(LevelFailNum),
                    BRELM_FIELD(LevelFailOrExitNum), BRELM_FIELD(LevelWinContinue),
                    BRELM_FIELD(LevelWinNum), BRELM_FIELD(BeginGrade), BRELM_FIELD(LevelGrade),
                    BRELM_FIELD(LevelGradeLv), BRELM_LIST(PlayLevel, plLevel),
                    BRELM_FIELD(LevelFailConfig), BRELM_FIELD(GoldGiftTime),
                    BRELM_FIELD(GoldGift2Prob), BRELM_FIELD(EnergyGiftTime),
                    BRELM_FIELD(EnergyGift1Prob), BRELM_FIELD(KingGiftTime),
                    BRELM_FIELD(KingGiftPopNum))
};

}  // namespace brelm
