#pragma once
// The collection event's table and target: the milestone table (loaded once per run), the tile
// face being collected now and the red dot of the home button.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "src/Script/Config/model/HomeCollectCnf.h"
#include "src/app/BaseController.h"

namespace brelm {

class CollectController : public BaseController<CollectController> {
 public:
  static constexpr const char* kCnfPath = "Assets/Config/JsonCnf/homeCollect/HomeCollect.json";

  // The length of one collection period (4 days).
  int PersistTime = 345600;
  // Null until the table arrived.
  std::optional<std::vector<HomeCollectCnf>> homeCollectCnfs;
  // The face being collected; 0 while the event is locked or has no table.
  int32_t TargetID = 0;
  // The milestone the home widget shows.
  int NowCnfIndex = -1;
  bool IsRefreshList = false;
  int IsGetNum = 0;
  int AvailableIndex = -1;

  // Calls back at once when the table is loaded, else after loading it.
  void GetCnfData(std::function<void()> call);
  // The current target's face while the event is unlocked, else 0.
  void InitTargetID();
  // Adds `num` to the count when `id` is still the current target.
  void AddCollectID(int32_t id, int32_t num);
  // Some reached milestone is not claimed (never below level 5).
  void JudgeRedDot(std::function<void(bool)> call);

  // The current target row: the first whose own Number exceeds `collectNum`, else the last;
  // -1 for an empty table.
  static int TargetIndex(const std::vector<HomeCollectCnf>& cnfs, int32_t collectNum);
  // The first milestone not yet reached by the running sums; -1 when all are.
  static int MilestoneIndex(const std::vector<HomeCollectCnf>& cnfs, int32_t collectNum);

 private:
  friend class Singleton<CollectController>;
  CollectController() = default;
};

}  // namespace brelm
