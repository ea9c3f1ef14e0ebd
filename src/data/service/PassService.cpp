/*
 * Keeps the season pass in one record that Get loads or starts and the setters then change and
 * save. ResetData and SetIsActive also write the active flag into the player profile through
 * GameUserService. Only ResetData pushes by itself; after other changes the caller must use
 * SynCacheData to send them.
 */
#include "src/data/service/PassService.h"

#include "src/app/PathUtil.h"
#include "src/app/TimeUtil.h"
#include "src/data/service/GameUserService.h"

namespace brelm {

std::string PassService::GetCacheDataKey() const {
  return kKeyPrefix + PathUtil::LocalDataKey;
}

void PassService::Get(const std::function<void(const Pass&)>& call) {
  CacheData = GetCacheData<Pass>();
  if (!CacheData) {
    // An empty record has to be in place first, because ResetData fills the loaded one and returns
    // early without it.
    CacheData.emplace();
    ResetData();
  }
  if (call) call(*CacheData);
}

void PassService::ResetData() {
  Pass* p = Loaded("ResetData");
  if (!p) return;
  p->IsActive = false;
  // A new season holds -1 here until SetIntervalTime is called, while the getter without a record
  // answers the current time.
  p->IntervalTime = -1;
  p->NowTime = TimeUtil::NowTime;
  // Task numbers start at 1, which is also what TaskNum answers without a record.
  p->TaskNum = 1;
  p->TaskOnceNum = 0;
  p->GetIndexFree.clear();
  p->GetIndexPay.clear();
  SaveCacheData();
  // The profile is updated after the pass is saved and before the push, so both copies of the flag
  // are cleared by then.
  GameUserService::Instance().SetIsActivePass(false);
  SynCacheData();
}

void PassService::SetIsActive(bool value) {
  Pass* p = Loaded("SetIsActive");
  if (!p) return;
  p->IsActive = value;
  SaveCacheData();
  GameUserService::Instance().SetIsActivePass(value);
}

void PassService::SetNowTime(int64_t v) {
  Set("SetNowTime", &Pass::NowTime, v);
}
void PassService::SetIntervalTime(int64_t v) {
  Set("SetIntervalTime", &Pass::IntervalTime, v);
}
void PassService::SetTaskOnceNum(int32_t v) {
  Set("SetTaskOnceNum", &Pass::TaskOnceNum, v);
}
void PassService::SetTaskNum(int32_t v) {
  Set("SetTaskNum", &Pass::TaskNum, v);
}

// Adds without looking for duplicates: passing 3 twice lists 3 twice, so check GetIndexFree first.
void PassService::AddIndexFree(int32_t value) {
  if (Pass* p = Loaded("AddIndexFree")) {
    p->GetIndexFree.push_back(value);
    SaveCacheData();
  }
}

void PassService::AddIndexPay(int32_t value) {
  if (Pass* p = Loaded("AddIndexPay")) {
    p->GetIndexPay.push_back(value);
    SaveCacheData();
  }
}

void PassService::SynCacheData(const std::function<void(const Pass&)>& call) {
  (void)call;
  PushJson(kPushCommand);
}

int64_t PassService::NowTime() const {
  return CacheData ? CacheData->NowTime : TimeUtil::NowTime;
}
int64_t PassService::IntervalTime() const {
  return CacheData ? CacheData->IntervalTime : TimeUtil::NowTime;
}
int32_t PassService::TaskOnceNum() const {
  return CacheData ? CacheData->TaskOnceNum : 0;
}
int32_t PassService::TaskNum() const {
  return CacheData ? CacheData->TaskNum : 1;
}
// The shared empty list gives the reference something lasting to point to when no record is
// loaded. Otherwise it shows the live list, which ResetData empties.
const std::vector<int32_t>& PassService::GetIndexFree() const {
  static const std::vector<int32_t> empty;
  return CacheData ? CacheData->GetIndexFree : empty;
}
const std::vector<int32_t>& PassService::GetIndexPay() const {
  static const std::vector<int32_t> empty;
  return CacheData ? CacheData->GetIndexPay : empty;
}
bool PassService::IsActive() const {
  return CacheData && CacheData->IsActive;
}

}  // namespace brelm
