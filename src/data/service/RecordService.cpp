/*
 * Tracks how the player fares in levels, together with the times and chances of several gifts, in
 * one stored record. Get loads it or starts a new one, and the setters then change it. The grade,
 * win and fail fields belong together and are restarted as a group by ResetGradedState, which
 * ResetDefault, InitLevelInfo and SetIsOpenRandom share. Pushing is a separate step that only
 * ResetDefault and ResetPlayLevel take by themselves.
 */
#include "src/data/service/RecordService.h"

#include "src/app/PathUtil.h"
#include "src/app/TimeUtil.h"
#include "src/level/RandomLvController.h"

namespace brelm {

std::string RecordService::GetCacheDataKey() const {
  return kKeyPrefix + PathUtil::LocalDataKey;
}

void RecordService::Get(const std::function<void(const Record&)>& call) {
  // Reads storage again at each call, so the stored record replaces whatever is in memory.
  CacheData = GetCacheData<Record>();
  if (!CacheData) {
    CacheData.emplace();
    ResetDefault();
  }
  if (call) call(*CacheData);
}

// Restarts the graded play at grade 1 in memory only; each caller saves afterwards.
// LevelFailOrExitNum and the gift fields are left as they are, so they survive a restart.
void RecordService::ResetGradedState(Record& r) {
  r.IsOpenRandom = false;
  r.LevelFailNum = 0;
  r.LevelWinContinue = 0;
  r.LevelWinNum = 0;
  r.BeginGrade = 1;
  r.LevelGrade = 1;
  // The level to play is drawn for grade 1, so it must change along with the grade set above it.
  r.LevelGradeLv = RandomLvController::Instance().GetRanodmLv(1);
  r.PlayLevel.clear();
  r.LevelFailConfig.clear();
}

void RecordService::ResetDefault() {
  Record* r = Loaded("ResetDefault");
  if (!r) return;
  ResetGradedState(*r);
  SaveCacheData();
  SynCacheData();
}

// Does the same restart as ResetDefault but keeps it local, without a push.
void RecordService::InitLevelInfo() {
  Record* r = Loaded("InitLevelInfo");
  if (!r) return;
  ResetGradedState(*r);
  SaveCacheData();
}

void RecordService::SynCacheData(const std::function<void(const Record&)>& call) {
  (void)call;
  PushJson(kPushCommand);
}

// Switching on restarts the graded state, even if it was already on; switching off changes just
// the flag. With LevelWinNum at 7, true sets it to 0 and false leaves it at 7.
void RecordService::SetIsOpenRandom(bool value) {
  Record* r = Loaded("SetIsOpenRandom");
  if (!r) return;
  if (value) ResetGradedState(*r);
  // Has to follow the reset, which sets this flag to false and would otherwise undo the switch.
  r->IsOpenRandom = value;
  SaveCacheData();
}

void RecordService::SetLevelFailNum(int32_t v) {
  Set("SetLevelFailNum", &Record::LevelFailNum, v);
}
void RecordService::SetLevelFailOrExitNum(int32_t v) {
  Set("SetLevelFailOrExitNum", &Record::LevelFailOrExitNum, v);
}
void RecordService::SetLevelWinContinue(int32_t v) {
  Set("SetLevelWinContinue", &Record::LevelWinContinue, v);
}
void RecordService::SetLevelWinNum(int32_t v) {
  Set("SetLevelWinNum", &Record::LevelWinNum, v);
}
void RecordService::SetBeginGrade(int32_t v) {
  Set("SetBeginGrade", &Record::BeginGrade, v);
}

void RecordService::SetLevelGrade(int32_t value) {
  Record* r = Loaded("SetLevelGrade");
  if (!r) return;
  // Played levels belong to one grade, so the list is emptied on a real change: going from 2 to 3
  // clears it, setting 3 again keeps it. The comparison must come before the new grade is stored.
  if (value != r->LevelGrade) r->PlayLevel.clear();
  r->LevelGrade = value;
  SaveCacheData();
}

void RecordService::SetLevelGradeLv(int32_t v) {
  Set("SetLevelGradeLv", &Record::LevelGradeLv, v);
}
void RecordService::SetLevelFailConfig(std::string_view v) {
  Set("SetLevelFailConfig", &Record::LevelFailConfig, std::string(v));
}

// Appends in play order and keeps repeats; the list grows until a reset or a change of grade.
void RecordService::AddPlayLevel(int32_t value) {
  if (Record* r = Loaded("AddPlayLevel")) {
    r->PlayLevel.push_back(value);
    SaveCacheData();
  }
}

// Empties the list while keeping the grade, and pushes the result, which AddPlayLevel does not do.
void RecordService::ResetPlayLevel() {
  if (Record* r = Loaded("ResetPlayLevel")) {
    r->PlayLevel.clear();
    SaveCacheData();
    SynCacheData();
  }
}

void RecordService::SetGoldGiftTime(int64_t v) {
  Set("SetGoldGiftTime", &Record::GoldGiftTime, v);
}
void RecordService::SetGoldGift2Prob(float v) {
  Set("SetGoldGift2Prob", &Record::GoldGift2Prob, v);
}
void RecordService::SetEnergyGiftTime(int64_t v) {
  Set("SetEnergyGiftTime", &Record::EnergyGiftTime, v);
}
void RecordService::SetEnergyGift1Prob(float v) {
  Set("SetEnergyGift1Prob", &Record::EnergyGift1Prob, v);
}
void RecordService::SetKingGiftTime(int64_t v) {
  Set("SetKingGiftTime", &Record::KingGiftTime, v);
}
void RecordService::SetKingGiftPopNum(int32_t v) {
  Set("SetKingGiftPopNum", &Record::KingGiftPopNum, v);
}

bool RecordService::IsOpenRandom() const {
  return CacheData && CacheData->IsOpenRandom;
}
int32_t RecordService::LevelFailNum() const {
  return CacheData ? CacheData->LevelFailNum : 0;
}
int32_t RecordService::LevelFailOrExitNum() const {
  return CacheData ? CacheData->LevelFailOrExitNum : 0;
}
int32_t RecordService::LevelWinContinue() const {
  return CacheData ? CacheData->LevelWinContinue : 0;
}
int32_t RecordService::LevelWinNum() const {
  return CacheData ? CacheData->LevelWinNum : 0;
}
// Answers 0 without a record, whereas a reset record starts at 1; LevelGrade behaves the same way.
int32_t RecordService::BeginGrade() const {
  return CacheData ? CacheData->BeginGrade : 0;
}
int32_t RecordService::LevelGrade() const {
  return CacheData ? CacheData->LevelGrade : 0;
}
int32_t RecordService::LevelGradeLv() const {
  return CacheData ? CacheData->LevelGradeLv : 0;
}
const std::vector<int32_t>& RecordService::PlayLevel() const {
  static const std::vector<int32_t> empty;
  return CacheData ? CacheData->PlayLevel : empty;
}
std::string RecordService::LevelFailConfig() const {
  return CacheData ? CacheData->LevelFailConfig : "";
}
float RecordService::GoldGift2Prob() const {
  return CacheData ? CacheData->GoldGift2Prob : 0;
}
float RecordService::EnergyGift1Prob() const {
  return CacheData ? CacheData->EnergyGift1Prob : 0;
}
int32_t RecordService::KingGiftPopNum() const {
  return CacheData ? CacheData->KingGiftPopNum : 0;
}
// Without a record the gift times answer the current time, so the time passed since then comes out
// as 0: at a NowTime of 1000, 1000 - 1000 = 0.
int64_t RecordService::GoldGiftTime() const {
  return CacheData ? CacheData->GoldGiftTime : TimeUtil::NowTime;
}
int64_t RecordService::EnergyGiftTime() const {
  return CacheData ? CacheData->EnergyGiftTime : TimeUtil::NowTime;
}
int64_t RecordService::KingGiftTime() const {
  return CacheData ? CacheData->KingGiftTime : TimeUtil::NowTime;
}

}  // namespace brelm
