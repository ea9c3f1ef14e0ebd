#pragma once
// Collection-event progress, stored under "CollectData_" + the local data key and pushed whole
// as "CollectService.SyncData".
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "src/app/OnChangeValue.h"
#include "src/data/model/Collect.h"
#include "src/data/service/BaseService.h"

namespace brelm {

class CollectService : public BaseService<CollectService, Collect> {
 public:
  static constexpr const char* kName = "CollectService";
  static constexpr const char* kRecordName = "Collect";
  static constexpr const char* kKeyPrefix = "CollectData_";
  static constexpr const char* kPushCommand = "CollectService.SyncData";

  // The new CollectNum.
  OnChangeValue<int> OnCollectNum;

  std::string GetCacheDataKey() const override;

  void GetCollect(const std::function<void(const Collect&)>& call);
  // CollectNum += value, event, then save.
  void AddCollectNum(int32_t value);
  // A new period: StartTime -1, CollectNum 0, GetIndex emptied; no event.
  void ResetStartData();
  void SetStartTime(int64_t value);
  void SetNewAddIcon(int32_t value);
  void SetAddIconLevel(int32_t value);
  void SetChangeIconLv(int32_t value);
  void AddIconLv(int32_t value);
  void AddCollectIcon(int32_t value);
  void AddGetIndex(int32_t value);
  // The level's re-skin map (tile face -> icon) in the map's own order, stored as "face_icon"
  // texts; saved once.
  void SetReLevelIcon(const std::vector<std::pair<int32_t, int32_t>>& value);
  void SynCacheData(const std::function<void(const Collect&)>& call = nullptr);

  int32_t CollectNum() const;
  int32_t NewAddIcon() const;
  int32_t AddIconLevel() const;
  int32_t ChangeIconLv() const;
  int64_t StartTime() const;  // 0 without a record
  const std::vector<int32_t>& GetIndex() const;
  const std::vector<int32_t>& CollectIcon() const;
  const std::vector<std::string>& ReLevelIconKey() const;

 private:
  template <class M, class V>
  void Set(const char* op, M Collect::*member, V value) {
    if (Collect* c = Loaded(op)) {
      c->*member = value;
      SaveCacheData();
    }
  }
};

}  // namespace brelm
