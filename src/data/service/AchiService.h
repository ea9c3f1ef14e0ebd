#pragma once
// Player statistics, stored under "AchievementData_" + the local data key and pushed as
// "AchievementService.SyncData" with a fixed set of twelve fields.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/data/model/Achievement.h"
#include "src/data/service/BaseService.h"

namespace brelm {

class AchiService : public BaseService<AchiService, Achievement> {
 public:
  static constexpr const char* kName = "AchiService";
  static constexpr const char* kRecordName = "Achievement";
  static constexpr const char* kKeyPrefix = "AchievementData_";
  static constexpr const char* kPushCommand = "AchievementService.SyncData";
  static constexpr size_t kMaxDayEntries = 100;
  static constexpr size_t kMaxUnlockEntries = 200;
  static constexpr std::string_view kDaySeparator = "__";

  std::string GetCacheDataKey() const override;

  void Get(const std::function<void(const Achievement&)>& call);
  // Empties BuyIndexRecord, saves and pushes.
  void ResetDefault();
  void SynCacheData(const std::function<void(const Achievement&)>& call = nullptr);

  void SetRegistTime(int64_t value);
  void SetRegistVersion(std::string_view value);
  void SetSyncVersion(std::string_view value);
  void SetDayTime();
  // Adds (it does not set).
  void SetUserDayNum(int32_t value);
  // 0 resets to 0; anything else is added.
  void AddEveryEnterNum(int32_t value);
  void AddPlayTime(int32_t value);
  void SetToDayInterval(int32_t value);
  void SetOnlineLastTime(int64_t value);
  void AddUnlockAreaRecord(int32_t sence, int32_t area);
  void AddBuyIndexRecord(int32_t value);
  void AddOnceTrack(std::string_view value);
  void AddDayOnceTrack(std::string_view value);
  void ClearDayOnceTrack();
  void ClearEveryTrackNum();
  void AddSignIndex();
  // Appends the entry unchanged.
  void AddEveryDayADNum(std::string_view value);
  // One more rewarded video today.
  void AddEveryDayADNum();
  void AddEveryOnlineTime(std::string_view value);
  void AddEveryOnlineTime(int32_t addNum);
  void AddEveryTrackNum(std::string_view value, int32_t val);
  void SetAllSendIncome(double value);
  void SetSendIncome(double value);

  bool IsOnceTrack(std::string_view value);
  bool IsDayOnceTrack(std::string_view value) const;
  bool GetBuyIndex(int32_t value);
  int32_t GetEveryDayADNum() const;
  int32_t GetToDayOnlineTime() const;
  int32_t GetEveryTrackNum(std::string_view value) const;

  int32_t UserDayNum() const;
  int32_t EveryEnterNum() const;
  int64_t PlayTime() const;
  int32_t ToDayInterval() const;
  int64_t RegistTime() const;      // the game clock's now without a record
  int64_t DayTime() const;         // the game clock's now without a record
  int64_t OnlineLastTime() const;  // the game clock's now without a record
  std::string RegistVersion() const;
  std::string SyncVersion() const;
  const std::vector<std::string>& ResetRecord() const;
  const std::vector<int32_t>& SignIndex() const;
  const std::vector<int32_t>& BuyIndexRecord() const;
  const std::vector<std::string>& UnlockAreaRecord() const;
  double AllSendIncome() const;
  double SendIncome() const;

  // Helpers of the per-day lists, public for their tests.
  static std::vector<std::string> SplitDay(std::string_view entry);
  static bool ParseInt(std::string_view text, int32_t& out);

 private:
  void UpdateDayCount(const char* op, std::vector<std::string> Achievement::*list,
                      int32_t increment);
  static int32_t ReadDayCount(const std::vector<std::string>& list);
  static int FindTrackEntry(const std::vector<std::string>& list, std::string_view name,
                            int32_t* count);
};

}  // namespace brelm
