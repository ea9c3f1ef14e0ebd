/*
 * Keeps the collect event's record in CacheData, with setters that change one part and save, and
 * getters that fall back to defaults. GetCollect has to run before the changes, which otherwise
 * log an error and do nothing. Changes stay local until SynCacheData pushes the whole record;
 * GetCollect does so itself only when it had to create a new one.
 */
#include "src/data/service/CollectService.h"

#include "src/app/PathUtil.h"

namespace brelm {

std::string CollectService::GetCacheDataKey() const {
  return kKeyPrefix + PathUtil::LocalDataKey;
}

void CollectService::GetCollect(const std::function<void(const Collect&)>& call) {
  // The store is read on every call, so the record in memory is replaced and references handed out
  // earlier by the list getters no longer hold.
  CacheData = GetCacheData<Collect>();
  if (!CacheData) {
    CacheData.emplace();
    SaveCacheData();
    SynCacheData();
  }
  if (call) call(*CacheData);
}

void CollectService::AddCollectNum(int32_t value) {
  Collect* c = Loaded("AddCollectNum");
  if (!c) return;
  // The amount is signed and the sum has no lower bound. Listeners get the new total, not the
  // amount added, and run before the save.
  c->CollectNum += value;
  if (OnCollectNum) OnCollectNum.Invoke(c->CollectNum);
  SaveCacheData();
}

// Clears the run's start time, count and taken indexes; the icon fields and level keys keep their
// values.
void CollectService::ResetStartData() {
  Collect* c = Loaded("ResetStartData");
  if (!c) return;
  c->StartTime = -1;
  c->CollectNum = 0;
  c->GetIndex.clear();
  SaveCacheData();
}

// This setter and the three below hand a shared helper the operation name and a pointer to the
// member to change.
void CollectService::SetStartTime(int64_t v) {
  Set("SetStartTime", &Collect::StartTime, v);
}
void CollectService::SetNewAddIcon(int32_t v) {
  Set("SetNewAddIcon", &Collect::NewAddIcon, v);
}
void CollectService::SetAddIconLevel(int32_t v) {
  Set("SetAddIconLevel", &Collect::AddIconLevel, v);
}
void CollectService::SetChangeIconLv(int32_t v) {
  Set("SetChangeIconLv", &Collect::ChangeIconLv, v);
}

void CollectService::AddIconLv(int32_t value) {
  if (Collect* c = Loaded("AddIconLv")) {
    c->AddIconLevel += value;
    SaveCacheData();
  }
}

void CollectService::AddCollectIcon(int32_t value) {
  if (Collect* c = Loaded("AddCollectIcon")) {
    c->CollectIcon.push_back(value);
    SaveCacheData();
  }
}

void CollectService::AddGetIndex(int32_t value) {
  if (Collect* c = Loaded("AddGetIndex")) {
    // Values are appended as they come, so adding the same index twice stores it twice.
    c->GetIndex.push_back(value);
    SaveCacheData();
  }
}

// Replaces the whole key list, in the order given: the pairs (3, 7) and (4, 1) become "3_7" and
// "4_1". An empty input leaves an empty list.
void CollectService::SetReLevelIcon(const std::vector<std::pair<int32_t, int32_t>>& value) {
  Collect* c = Loaded("SetReLevelIcon");
  if (!c) return;
  c->ReLevelIconKey.clear();
  for (const auto& [face, icon] : value) {
    c->ReLevelIconKey.push_back(std::to_string(face) + "_" + std::to_string(icon));
  }
  SaveCacheData();
}

void CollectService::SynCacheData(const std::function<void(const Collect&)>& call) {
  (void)call;
  PushJson(kPushCommand);
}

// The 0 given without a record looks like a real count of 0; IsLoaded tells them apart. The number
// getters below work the same way.
int32_t CollectService::CollectNum() const {
  return CacheData ? CacheData->CollectNum : 0;
}
int32_t CollectService::NewAddIcon() const {
  return CacheData ? CacheData->NewAddIcon : 0;
}
int32_t CollectService::AddIconLevel() const {
  return CacheData ? CacheData->AddIconLevel : 0;
}
int32_t CollectService::ChangeIconLv() const {
  return CacheData ? CacheData->ChangeIconLv : 0;
}
int64_t CollectService::StartTime() const {
  // Without a record this gives 0, whereas a reset record gives -1.
  return CacheData ? CacheData->StartTime : 0;
}
// Returned by reference, so the fallback is a static list that outlives the call; the two list
// getters below do likewise.
const std::vector<int32_t>& CollectService::GetIndex() const {
  static const std::vector<int32_t> empty;
  return CacheData ? CacheData->GetIndex : empty;
}
const std::vector<int32_t>& CollectService::CollectIcon() const {
  static const std::vector<int32_t> empty;
  return CacheData ? CacheData->CollectIcon : empty;
}
const std::vector<std::string>& CollectService::ReLevelIconKey() const {
  static const std::vector<std::string> empty;
  return CacheData ? CacheData->ReLevelIconKey : empty;
}

}  // namespace brelm
