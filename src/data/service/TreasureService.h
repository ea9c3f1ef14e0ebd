#pragma once
// Treasure-event progress, stored under "TreasureData_" + the local data key and pushed whole
// as "TreasureService.SyncData".
#include <cstdint>
#include <functional>
#include <string>

#include "src/data/model/Treasure.h"
#include "src/data/service/BaseService.h"

namespace brelm {

class TreasureService : public BaseService<TreasureService, Treasure> {
 public:
  static constexpr const char* kName = "TreasureService";
  static constexpr const char* kRecordName = "Treasure";
  static constexpr const char* kKeyPrefix = "TreasureData_";
  static constexpr const char* kPushCommand = "TreasureService.SyncData";

  std::string GetCacheDataKey() const override;

  void Get(const std::function<void(const Treasure&)>& call);
  // A new period starting now: saved and pushed.
  void Reset();
  void SetStartTime(int64_t value);
  void SetGetIndex(int32_t value);
  void SynCacheData(const std::function<void(const Treasure&)>& call = nullptr);

  int64_t StartTime() const;  // the game clock's now without a record
  int32_t GetIndex() const;
};

}  // namespace brelm
