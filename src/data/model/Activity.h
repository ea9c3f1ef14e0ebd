/*
 * Keeps two groups of flags that all start false, the IsUnlock ones and the IsGuide ones, and a
 * step number that starts at 0; the record stores them as JSON and applies no rule to them.
 */
#pragma once
// Feature unlock and introduction flags, and the current tutorial step.
#include <cstdint>

#include "engine/json/json.h"

namespace brelm {

struct Activity {
  bool IsUnlockTeam = false;
  bool IsUnlockBrelmPlant = false;
  bool IsUnlockPassport = false;
  bool IsUnlockBadgeAct = false;
  bool IsUnlockFlyAct = false;
  bool IsUnlockCupAct = false;
  bool IsUnlockRoad = false;
  bool IsUnlockTreasure = false;
  bool IsUnlockCollect = false;
  bool IsUnlockSaveKing = false;
  int32_t GuideID = 0;
  // Nothing in this record ties an IsGuide flag to the IsUnlock flag of the same feature: either
  // can be true without the other, so code that means to change both must set both. The names do
  // not match throughout: there is IsUnlockTeam but IsGuideTeams.
  bool IsGuideBrelmPlant = false;
  bool IsGuidePassport = false;
  bool IsGuideBadgeAct = false;
  bool IsGuideFlyAct = false;
  bool IsGuideCupAct = false;
  bool IsGuideRoad = false;
  bool IsGuideTreasure = false;
  bool IsGuideCollect = false;
  bool IsGuideTeams = false;
  bool IsGuideSaveKing = false;
  // Unlike the other IsGuide flags, this one has no IsUnlock flag beside it.
  bool IsGuideProps10003 = false;

  // A flag left out of this table would be false again after a round trip through JSON.
  BRELM_JSON_FIELDS(Activity, BRELM_FIELD(IsUnlockTeam), BRELM_FIELD(IsUnlockBrelmPlant),
                    BRELM_FIELD(IsUnlockPassport), BRELM_FIELD(IsUnlockBadgeAct),
                    BRELM_FIELD(IsUnlockFlyAct), BRELM_FIELD(IsUnlockCupAct),
                    BRELM_FIELD(IsUnlockRoad), BRELM_FIELD(IsUnlockTreasure),
                    BRELM_FIELD(IsUnlockCollect), BRELM_FIELD(IsUnlockSaveKing),
                    BRELM_FIELD(GuideID), BRELM_FIELD(IsGuideBrelmPlant),
                    BRELM_FIELD(IsGuidePassport), BRELM_FIELD(IsGuideBadgeAct),
                    BRELM_FIELD(IsGuideFlyAct), BRELM_FIELD(IsGuideCupAct),
                    BRELM_FIELD(IsGuideRoad), BRELM_FIELD(IsGuideTreasure),
                    BRELM_FIELD(IsGuideCollect), BRELM_FIELD(IsGuideTeams),
                    BRELM_FIELD(IsGuideSaveKing), BRELM_FIELD(IsGuideProps10003))
};

}  // namespace brelm
