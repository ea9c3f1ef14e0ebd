#pragma once
// Level progress for the difficulty logic, stored under "RecordData_" + the local data key and
// pushed whole as "RecordService.SyncData". Beyond resetting the graded random-level state the
// service only stores what the level rules hand it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/data/model/Record.h"
#include "src/data/service/BaseService.h"

namespace brelm {

class RecordService : public BaseService<RecordService, Record> {
 public:
  static constexpr const char* kName = "RecordService";
  static constexpr const char* kRecordName = "Record";
  static constexpr const char* kKeyPrefix = "RecordData_";
  static constexpr const char* kPushCommand = "RecordService.SyncData";

  std::string GetCacheDataKey() const override;

  void Get(const std::function<void(const Record&)>& call);
  // The graded-state reset, then save and push.
  void ResetDefault();
  // The graded-state reset, then save; no push.
  void InitLevelInfo();
  void SynCacheData(const std::function<void(const Record&)>& call = nullptr);

  void SetIsOpenRandom(bool value);
  void SetLevelFailNum(int32_t value);
  void SetLevelFailOrExitNum(int32_t value);
  void SetLevelWinContinue(int32_t value);
  void SetLevelWinNum(int32_t value);
  void SetBeginGrade(int32_t value);
  // Another grade empties PlayLevel first.
  void SetLevelGrade(int32_t value);
  void SetLevelGradeLv(int32_t value);
  void SetLevelFailConfig(std::string_view value);
  void AddPlayLevel(int32_t value);
  // Empties PlayLevel, saves and pushes.
  void ResetPlayLevel();
  void SetGoldGiftTime(int64_t value);
  void SetGoldGift2Prob(float value);
  void SetEnergyGiftTime(int64_t value);
  void SetEnergyGift1Prob(float value);
  void SetKingGiftTime(int64_t value);
  void SetKingGiftPopNum(int32_t value);

  bool IsOpenRandom() const;
  int32_t LevelFailNum() const;
  int32_t LevelFailOrExitNum() const;
  int32_t LevelWinContinue() const;
  int32_t LevelWinNum() const;
  int32_t BeginGrade() const;
  int32_t LevelGrade() const;
  int32_t LevelGradeLv() const;
  // The record's own list (a new empty one without a record): read it, do not change it.
  const std::vector<int32_t>& PlayLevel() const;
  std::string LevelFailConfig() const;
  float GoldGift2Prob() const;
  float EnergyGift1Prob() const;
  int32_t KingGiftPopNum() const;
  // Without a record: the game clock's now.
  int64_t GoldGiftTime() const;
  int64_t EnergyGiftTime() const;
  int64_t KingGiftTime() const;

 private:
  void ResetGradedState(Record& r);
  template <class M, class V>
  void Set(const char* op, M Record::*member, V value) {
    if (Record* r = Loaded(op)) {
      r->*member = value;
      SaveCacheData();
    }
  }
};

}  // namespace brelm
