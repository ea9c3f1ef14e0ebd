#pragma once
// Today's timed king level, kept locally under "SaveKingData_" + the local data key; never
// pushed. The properties need the loaded record: before it each logs one error and answers
// the record's default value.
#include <cstdint>
#include <functional>
#include <string>

#include "src/data/model/SaveKingData.h"
#include "src/data/service/BaseModel.h"

namespace brelm {

class SaveKingModel : public BaseModel<SaveKingModel, SaveKingData> {
 public:
  static constexpr const char* kName = "SaveKingModel";
  static constexpr const char* kKeyPrefix = "SaveKingData_";
  static constexpr int32_t kDailyTries = 3;
  // King levels come from grades [6, 9).
  static constexpr int32_t kGradeMin = 6;
  static constexpr int32_t kGradeEnd = 9;

  int32_t ToDayCount() const;
  int32_t LevelGrade() const;
  int32_t Level() const;
  void SetToDayCount(int32_t value);
  void SetLevelGrade(int32_t value);
  void SetLevel(int32_t value);

  // The day's refresh: three tries and a new king level, only while king levels are unlocked.
  void ToDayRefresh();
  // A new king level, tries unchanged.
  void RefreshLevel();
  // Drops the record in memory and stores the defaults again.
  void ResetData();
  // Saves; the argument is not used.
  void ReverseTime(int32_t minute);
  void SetStart() {}
  void SetEnd() {}
  void SaveServer(const std::function<void()>& call) { (void)call; }
  void GetServer(const std::function<void()>& call) { (void)call; }

 protected:
  std::string GetLocalDataKey() const override;
  void InitData() override;
  void SyncServer() override {}

 private:
  SaveKingData* Need(const char* op);
  const SaveKingData* Need(const char* op) const;
  void DrawLevel();
};

}  // namespace brelm
