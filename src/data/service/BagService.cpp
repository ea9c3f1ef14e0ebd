/*
 * Keeps the player's item rows in CacheData, changes their counts and saves the whole list after
 * each change. Get has to run first, since GetPropsNum and AddPropsNum do nothing on an unloaded
 * bag. It takes its rows from the legacy entry if that holds any, then from the current entry, and
 * last from the starter bag. Count changes are saved locally without a push; Get itself pushes
 * after a migration or a new starter bag.
 */
#include "src/data/service/BagService.h"

#include "src/app/PathUtil.h"

namespace brelm {

const std::vector<Props>& BagService::StarterBag() {
  static const std::vector<Props> bag = {
      {10001, 3}, {10002, 3}, {10003, 5}, {10004, 2}, {10007, 1}};
  return bag;
}

std::string BagService::GetCacheDataKey() const {
  return kKeyPrefix + PathUtil::LocalDataKey;
}
std::string BagService::GetOldDataKey() const {
  return kLegacyKeyPrefix + PathUtil::LocalDataKey;
}

// The reference points into CacheData, so it must not be held across a Get, an Unload or an added
// row. The static list gives callers something valid to refer to while nothing is loaded.
const std::vector<Props>& BagService::List() const {
  static const std::vector<Props> empty;
  return CacheData ? *CacheData : empty;
}

std::optional<BagData> BagService::GetOldData() {
  const std::string key = GetOldDataKey();
  std::string text = engine::Prefs::GetString(key, "");
  if (text.empty()) {
    DebugUtil::Log("OnClickLevel Crash 9-2");
    return std::nullopt;
  }
  DebugUtil::Log("OnClickLevel Crash 10");
  std::string error;
  std::optional<std::string> json = AESUtil::Decrypt(text, Iv(), Key(), &error);
  DebugUtil::Log("OnClickLevel Crash 11");
  DebugUtil::Log("OnClickLevel Crash 12");
  std::optional<BagData> bag;
  // A failed decrypt skips the parse, so both failures end in the one branch below, which leaves
  // the entry in place.
  if (json) bag = JsonUtil::FormatJson<BagData>(*json, &error);
  if (!bag) {
    engine::Log::Error("legacy inventory unreadable, key: " + key + " (" + error +
                       "); the entry is kept and not migrated");
    return std::nullopt;
  }
  return bag;
}

void BagService::DeleteOldData() {
  engine::Prefs::DeleteKey(GetOldDataKey());
  // The removal is flushed at once: a legacy entry found again at the next start would replace
  // newer counts in Get.
  engine::Prefs::Save();
}

void BagService::Get(const std::function<void(const std::vector<Props>&)>& call) {
  std::optional<BagData> old = GetOldData();
  // Legacy rows replace the current list whole; nothing is merged. If the save below fails, the
  // old entry stays and the next Get migrates it again.
  if (old && !old->PropsDatas.empty()) {
    std::vector<Props> migrated;
    migrated.reserve(old->PropsDatas.size());
    for (const auto& row : old->PropsDatas) migrated.push_back({row.PropsId, row.PropsNum});
    CacheData = std::move(migrated);
    // The old entry goes only once its rows are safely under the new key.
    if (SaveCacheData()) DeleteOldData();
    SynCacheData();
  } else {
    if (old) DeleteOldData();  // read fine, held no rows
    CacheData = GetCacheData<std::vector<Props>>();
    if (!CacheData) {
      CacheData = StarterBag();
      SaveCacheData();
      SynCacheData();
    }
  }
  if (call) call(*CacheData);
}

int32_t BagService::GetPropsNum(int32_t propsId) {
  std::vector<Props>* list = Loaded("GetPropsNum");
  if (!list) return 0;
  for (const Props& p : *list)
    if (p.PropsId == propsId) return p.PropsNum;
  DebugUtil::LogWarning("获取道具错误失败添加道具：" + std::to_string(propsId));
  list->push_back({propsId, 0});
  SaveCacheData();
  return 0;
}

void BagService::AddPropsNum(int32_t propsId, int32_t propsNum) {
  std::vector<Props>* list = Loaded("AddPropsNum");
  if (!list) return;
  // This check only logs. Item 10007 of the starter bag lies outside 10001 to 10004, and its count
  // is still changed.
  if (propsId < kFirstBooster || propsId > kLastBooster) {
    DebugUtil::LogError("添加道具数 propsId:" + std::to_string(propsId) +
                        ",propsNum:" + std::to_string(propsNum));
  }
  const std::string bad_count =
      "AddPropsNum:道具数错误：" + std::to_string(propsId) + ":" + std::to_string(propsNum);
  Props* row = nullptr;
  for (Props& p : *list) {
    if (p.PropsId == propsId) {
      row = &p;
      break;
    }
  }
  if (!row) {
    engine::Log::Info("AddPropsNum:添加新道具数：" + std::to_string(propsId));
    list->push_back({propsId, propsNum});
    // The pointer is taken after push_back, which may move the rows; no row is added after this
    // point.
    row = &list->back();
    if (propsNum < 0) {
      row->PropsNum = 0;
      engine::Log::Error(bad_count);
    }
  } else {
    // A spend is tried first and undone if it goes below zero: with 3 in stock, -5 gives -2, and
    // taking it back restores 3. The second test catches a row that was negative before the call,
    // which ends at 0.
    row->PropsNum += propsNum;
    if (row->PropsNum < 0) {
      engine::Log::Error(bad_count);
      row->PropsNum -= propsNum;
      if (row->PropsNum < 0) row->PropsNum = 0;
    }
  }
  const int32_t count = row->PropsNum;
  // Listeners run before the save, and also after a refused spend, then with the unchanged count.
  if (OnPropsChange) OnPropsChange.Invoke(propsId, count);
  SaveCacheData();
}

void BagService::SynCacheData(const std::function<void(const std::vector<Props>&)>& call) {
  (void)call;
  if (!ZoltData::Instance().CheckConnect()) {
    engine::Log::Error("服务器未链接成功");
    return;
  }
  engine::json::Json params = engine::json::Json::object();
  params["Props"] = engine::json::ToJsonValue(List());
  ZoltData::Instance().Send(
      kPushCommand, params, [](const CmdDto&) {}, 1);
}

}  // namespace brelm
