#pragma once
// Estate progress, stored under "AreaData_" + the local data key and pushed whole as
// "AreaService.SyncData". Moving area and unlocking an item also report to the analytics.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "src/Script/Config/model/AreaNameCnf.h"
#include "src/data/model/Area.h"
#include "src/data/service/BaseService.h"

namespace brelm {

class AreaService : public BaseService<AreaService, Area> {
 public:
  static constexpr const char* kName = "AreaService";
  static constexpr const char* kRecordName = "Area";
  static constexpr const char* kKeyPrefix = "AreaData_";
  static constexpr const char* kPushCommand = "AreaService.SyncData";

  // The estate configuration's area-name rows; wired by the estate code to its loaded table.
  // It answers null while the table is not loaded.
  using AreaNameSource = std::function<const std::vector<AreaNameCnf>*()>;
  static void SetAreaNameSource(AreaNameSource source);

  std::string GetCacheDataKey() const override;

  void Get(const std::function<void(const Area&)>& call);
  void SynCacheData(const std::function<void(const Area&)>& call = nullptr);

  void SetAreaIndex(int32_t value);
  void AddAreaNow(int32_t value);
  // Removes the first occurrence (none: nothing removed, still saved).
  void RemoveAreaNow(int32_t value);
  void ClearAreaNow();
  // Saves the item first, then reports it.
  void AddAreaOld(int32_t value);
  void ClearAreaOld();
  void AddAreaBoxIndex(int32_t value);
  void ClearAreaBoxIndex();

  int32_t AreaIndex() const;
  // The record's own lists; without a record a fixed stand-in ([1] for AreaNow).
  const std::vector<int32_t>& AreaNow() const;
  const std::vector<int32_t>& AreaOld() const;
  const std::vector<int32_t>& BoxIndex() const;

 private:
  std::string AreaNameOf(int32_t areaIndex) const;
};

}  // namespace brelm
