/*
 * A plain record with no logic of its own: numbers start at 0, texts and lists start empty, and
 * the field table at the end decides which members travel as JSON.
 */
#pragma once
// Player statistics: registration, day rollover, play time, analytics markers, ad revenue.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace brelm {

struct Achievement {
  int32_t EveryEnterNum = 0;
  int32_t UserDayNum = 0;
  int64_t RegistTime = 0;
  int64_t DayTime = 0;
  std::string RegistVersion;
  std::string SyncVersion;
  int64_t PlayTime = 0;
  int32_t ToDayInterval = 0;
  int64_t OnlineLastTime = 0;
  std::vector<std::string> ResetRecord;
  std::vector<std::string> EveryDayADNum;
  std::vector<int32_t> SignIndex;
  std::vector<std::string> UnlockAreaRecord;
  std::vector<int32_t> BuyIndexRecord;
  std::vector<std::string> EveryOnlineTime;
  std::vector<std::string> OnceTrack;
  std::vector<std::string> DayOnceTrack;
  std::vector<std::string> EveryTrackNum;
  double AllSendIncome = 0;
  double SendIncome = 0;

  // A new member needs an entry here too, or it is left out of the JSON and is back at its default
  // after a save and load. A list entry takes a second name, that of its text twin; in this record
  // it is the member's name with a small first letter, as resetRecord for ResetRecord.
  BRELM_JSON_FIELDS(Achievement, BRELM_FIELD(EveryEnterNum), BRELM_FIELD(UserDayNum),
                    BRELM_FIELD(RegistTime), BRELM_FIELD(DayTime), BRELM_FIELD(RegistVersion),
                    BRELM_FIELD(SyncVersion), BRELM_FIELD(PlayTime), BRELM_FIELD(ToDayInterval),
                    BRELM_FIELD(OnlineLastTime), BRELM_LIST(ResetRecord, resetRecord),
                    BRELM_LIST(EveryDayADNum, everyDayADNum), BRELM_LIST(SignIndex, signIndex),
                    BRELM_LIST(UnlockAreaRecord, unlockAreaRecord),
                    BRELM_LIST(BuyIndexRecord, buyIndexRecord),
                    BRELM_LIST(EveryOnlineTime, everyOnlineTime), BRELM_LIST(OnceTrack, onceTrack),
                    BRELM_LIST(DayOnceTrack, dayOnceTrack),
                    BRELM_LIST(EveryTrackNum, everyTrackNum), BRELM_FIELD(AllSendIncome),
                    BRELM_FIELD(SendIncome))
};

}  // namespace brelm
