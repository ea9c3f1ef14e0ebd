#pragma once
// The inventory: a list of item rows stored under "Props_" + the local data key and pushed as
// "PropsService.SyncData" with the list under "Props". The first load moves the rows of an
// older build's "BagData_" entry into it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/app/OnChangeValue.h"
#include "src/data/model/BagData.h"
#include "src/data/model/Props.h"
#include "src/data/service/BaseService.h"

namespace brelm {

class BagService : public BaseService<BagService, std::vector<Props>> {
 public:
  static constexpr const char* kName = "BagService";
  static constexpr const char* kRecordName = "List`1";
  static constexpr const char* kKeyPrefix = "Props_";
  static constexpr const char* kLegacyKeyPrefix = "BagData_";
  static constexpr const char* kPushCommand = "PropsService.SyncData";
  static constexpr int32_t kFirstBooster = 10001;
  static constexpr int32_t kLastBooster = 10004;

  // The starter bag of a new player, in this order.
  static const std::vector<Props>& StarterBag();

  // Item id, new count.
  OnChangeValue<int, int> OnPropsChange;

  std::string GetCacheDataKey() const override;
  std::string GetOldDataKey() const;

  // Loads the inventory (migrating a legacy entry first); `call` receives it.
  void Get(const std::function<void(const std::vector<Props>&)>& call);
  // Reads the legacy entry: nullopt when it is absent or cannot be read (then it is logged and
  // left in place so the items are not lost). It is deleted by Get, only after its rows are
  // saved under the current key.
  std::optional<BagData> GetOldData();
  // The count of an item; a missing item gets a row with count 0, saved.
  int32_t GetPropsNum(int32_t propsId);
  // Adds a signed amount; a spend larger than the stock changes nothing.
  void AddPropsNum(int32_t propsId, int32_t propsNum);
  void SynCacheData(const std::function<void(const std::vector<Props>&)>& call = nullptr);

  // The rows in memory (empty before Get).
  const std::vector<Props>& List() const;

 private:
  void DeleteOldData();
};

}  // namespace brelm
