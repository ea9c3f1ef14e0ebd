#pragma once
// Season-pass progress, stored under "PassportData_" + the local data key and pushed whole as
// "PassService.SyncData". The premium flag is kept twice, here and in the profile, and the two
// are written together.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "src/data/model/Pass.h"
#include "src/data/service/BaseService.h"

namespace brelm {

class PassService : public BaseService<PassService, Pass> {
 public:
  static constexpr const char* kName = "PassService";
  static constexpr const char* kRecordName = "Pass";
  static constexpr const char* kKeyPrefix = "PassportData_";
  static constexpr const char* kPushCommand = "PassService.SyncData";

  std::string GetCacheDataKey() const override;

  void Get(const std::function<void(const Pass&)>& call);
  // A new season starting now: saved, the profile's flag cleared, pushed.
  void ResetData();
  void SetIsActive(bool value);
  void SetNowTime(int64_t value);
  void SetIntervalTime(int64_t value);
  void SetTaskOnceNum(int32_t value);
  void SetTaskNum(int32_t value);
  void AddIndexFree(int32_t value);
  void AddIndexPay(int32_t value);
  void SynCacheData(const std::function<void(const Pass&)>& call = nullptr);

  int64_t NowTime() const;       // the game clock's now without a record
  int64_t IntervalTime() const;  // the game clock's now without a record
  int32_t TaskOnceNum() const;
  int32_t TaskNum() const;
  const std::vector<int32_t>& GetIndexFree() const;
  const std::vector<int32_t>& GetIndexPay() const;
  bool IsActive() const;

 private:
  template <class M, class V>
  void Set(const char* op, M Pass::*member, V value) {
    if (Pass* p = Loaded(op)) {
      p->*member = value;
      SaveCacheData();
    }
  }
};

}  // namespace brelm
