/*
 * Keeps the treasure progress in one cached record: readers fall back to defaults without it, and
 * changes go into the record and are saved at once. A setter only saves locally, while Reset also
 * pushes the record.
 */
#include "src/data/service/TreasureService.h"

#include "src/app/PathUtil.h"
#include "src/app/TimeUtil.h"

namespace brelm {

std::string TreasureService::GetCacheDataKey() const {
  return kKeyPrefix + PathUtil::LocalDataKey;
}

void TreasureService::Get(const std::function<void(const Treasure&)>& call) {
  CacheData = GetCacheData<Treasure>();
  if (!CacheData) {
    // Reset returns without saving when Loaded yields no record, so an empty one is put in place
    // first.
    CacheData.emplace();
    Reset();
  }
  if (call) call(*CacheData);
}

void TreasureService::Reset() {
  Treasure* t = Loaded("Reset");
  if (!t) return;
  t->StartTime = TimeUtil::NowTime;
  t->GetIndex = 0;
  SaveCacheData();
  SynCacheData();
}

void TreasureService::SetStartTime(int64_t value) {
  if (Treasure* t = Loaded("SetStartTime")) {
    t->StartTime = value;
    SaveCacheData();
  }
}

void TreasureService::SetGetIndex(int32_t value) {
  if (Treasure* t = Loaded("SetGetIndex")) {
    t->GetIndex = value;
    SaveCacheData();
  }
}

void TreasureService::SynCacheData(const std::function<void(const Treasure&)>& call) {
  (void)call;
  PushJson(kPushCommand);
}

int64_t TreasureService::StartTime() const {
  return CacheData ? CacheData->StartTime : TimeUtil::NowTime;
}
int32_t TreasureService::GetIndex() const {
  return CacheData ? CacheData->GetIndex : 0;
}

}  // namespace brelm
