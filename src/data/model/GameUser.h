#pragma once
// The player profile; also the element of user rankings and team member lists.
#include <cstdint>
#include <string>

#include "engine/json/json.h"

namespace brelm {

struct GameUser {
  // A 7-character placeholder the game never assigns (the setting "profile.token_placeholder").
  static const std::string& DefaultToken();

  std::string Token = DefaultToken();
  int64_t uid = 0;
  std::string Name;
  int32_t Coin = 200;
  int32_t Energy = 5;
  int32_t Star = 0;
  int32_t Lv = 1;
  std::string CityIcon;
  std::string EnglishName;
  int64_t TeamId = 0;
  int32_t Badge = 0;
  int32_t RoadRace = 0;
  int32_t BrelmCup = 0;
  int64_t EnergyTime = -1;     // game-clock Unix seconds of the running refill period; -1 = full
  std::string FreeEnergyTime;  // local "yyyy-MM-dd HH:mm:ss"; empty = none
  bool IsActivePass = false;
  int32_t UpBadgeWeek = 0;
  int32_t UpRoadRaceWeek = 0;
  int32_t UpBrelmCupDay = 0;
  bool NoAd = false;
  int32_t lvWin = 0;

  BRELM_JSON_FIELDS(GameUser, BRELM_FIELD(Token), BRELM_FIELD(uid), BRELM_FIELD(Name),
                    BRELM_FIELD(Coin), BRELM_FIELD(Energy), BRELM_FIELD(Star), BRELM_FIELD(Lv),
                    BRELM_FIELD(CityIcon), BRELM_FIELD(EnglishName), BRELM_FIELD(TeamId),
                    BRELM_FIELD(Badge), BRELM_FIELD(RoadRace), BRELM_FIELD(BrelmCup),
                    BRELM_FIELD(EnergyTime), BRELM_FIELD(FreeEnergyTime), BRELM_FIELD(IsActivePass),
                    BRELM_FIELD(UpBadgeWeek), BRELM_FIELD(UpRoadRaceWeek),
                    BRELM_FIELD(UpBrelmCupDay), BRELM_FIELD(NoAd), BRELM_FIELD(lvWin))
};

}  // namespace brelm
