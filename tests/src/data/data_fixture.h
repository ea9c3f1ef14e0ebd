#pragma once
// Shared set-up of the player-data tests: a fresh in-memory store, every service unloaded, the
// clocks stood still at a known instant, and helpers to read a stored record back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/storage/storage.h"
#include "src/app/AESUtil.h"
#include "src/app/DeviceClock.h"
#include "src/app/GlobalUtil.h"
#include "src/app/PathUtil.h"
#include "src/app/TimeUtil.h"
#include "src/app/TrackUtil.h"
#include "src/data/backend/ZoltAPI.h"
#include "src/data/backend/ZoltData.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/AreaService.h"
#include "src/data/service/BagService.h"
#include "src/data/service/CollectService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/HomeGiftService.h"
#include "src/data/service/PassService.h"
#include "src/data/service/RecordService.h"
#include "src/data/service/RecordStore.h"
#include "src/data/service/SaveKingModel.h"
#include "src/data/service/SetService.h"
#include "src/data/service/TreasureService.h"

namespace brelm::testing {

inline void LoadSettingsOnce() {
  if (!engine::Settings::Get().Has("record.key")) engine::Settings::Get().LoadDefaults();
}

// Every process-wide piece of player data back to a first start.
inline void UnloadEverything() {
  GameUserService::Instance().Unload();
  BagService::Instance().Unload();
  RecordService::Instance().Unload();
  ActivityService::Instance().Unload();
  AreaService::Instance().Unload();
  PassService::Instance().Unload();
  CollectService::Instance().Unload();
  TreasureService::Instance().Unload();
  SetService::Instance().Unload();
  HomeGiftService::Instance().Unload();
  SaveKingModel::Instance().Unload();
  AchiService::Instance().Unload();
}

// 2024-03-01 12:00:00 UTC, a Friday.
inline constexpr int64_t kNow = 1709294400;

inline void ResetWorld(const char* store = ":memory:") {
  LoadSettingsOnce();
  setenv("TZ", "UTC", 1);
  tzset();
  engine::Prefs::Open(store);
  UnloadEverything();
  PathUtil::LocalDataKey.clear();
  DeviceClock::Override([] { return kNow * 1000; });
  TimeUtil::NowTime = 0;
  TimeUtil::FreeEnergyTime = DateTime::FromParts(2022, 10, 10, 12, 0, 0);
  TimeUtil::MaxPhyNum = 5;
  TimeUtil::IsFreePhy = false;
  TimeUtil::PhysicalNum = "4";  // the counter's texts before the first tick
  TimeUtil::PhysicalTime = "10:00";
  TimeUtil::PhyIconPath.clear();
  TimeUtil::IsLoading = nullptr;
  TimeUtil::Convert = nullptr;
  TimeUtil::SetInitUtil(DateTime::FromUnixToLocal(kNow));
  GlobalUtil::DEV_TEST = false;
  GlobalUtil::Seed(7);
  ZoltData::Instance().uid = 0;
  ZoltAPI::debug = false;
  TrackUtil::IsAnalyticsUpTrack = true;
  AreaService::SetAreaNameSource(nullptr);
}

// The JSON text stored under `key`, decrypted with the build's record key and IV.
inline std::optional<std::string> StoredJson(const std::string& key) {
  std::string text = engine::Prefs::GetString(key, "");
  if (text.empty()) return std::nullopt;
  return AESUtil::Decrypt(text, RecordStore::AesIv(), RecordStore::AesKey());
}

// Stores `json` under `key` as a record of an earlier run would be.
inline void StoreJson(const std::string& key, const std::string& json) {
  ASSERT_TRUE(RecordStore::WriteJson(key, json, RecordStore::AesKey(), RecordStore::AesIv()));
}

// The loading chain's calls, in its order.
inline void LoadAllRecords() {
  SetService::Instance().Get(nullptr);
  GameUserService::Instance().GetCurUser("China", "cn", "Ann", nullptr);
  PassService::Instance().Get(nullptr);
  AreaService::Instance().Get(nullptr);
  ActivityService::Instance().Get(nullptr);
  TreasureService::Instance().Get(nullptr);
  BagService::Instance().Get(nullptr);
  CollectService::Instance().GetCollect(nullptr);
  RecordService::Instance().Get(nullptr);
  AchiService::Instance().Get(nullptr);
  HomeGiftService::Instance().Init(nullptr);
  SaveKingModel::Instance().Init();
}

class DataTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetWorld(); }
  void TearDown() override { DeviceClock::Override(nullptr); }
};

}  // namespace brelm::testing
