#pragma once
// The collection event's table and target: the milestone table (loaded once per run), the tile
// face being collected now and the red dot of the home button.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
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

  // The home bar's view of a count: the milestone row shown, the items within it, its own
  // Number and the fill width (890 for a full milestone, never under 50, no upper limit).
  struct Bar {
    int row = -1;
    int32_t now = 0;
    int32_t number = 0;
    float fill = 0;
  };
  static constexpr float kBarWidth = 890;
  static constexpr float kBarMinWidth = 50;

  // Calls back at once when the table is loaded, else after loading it.
  // `onFailed` runs instead when the table is missing or broken.
  void GetCnfData(std::function<void()> call, std::function<void()> onFailed = {});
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
  // The milestone shown for `collectNum` (the last row once all are reached); row -1 for an
  // empty table.
  static Bar BarFor(const std::vector<HomeCollectCnf>& cnfs, int32_t collectNum);
  // The running sum of Number over rows 0 to `row`.
  static int64_t Threshold(const std::vector<HomeCollectCnf>& cnfs, int row);

  // The period's seconds left at `now` (64-bit: no overflow however far the start lies back).
  int64_t PeriodLeft(int64_t now) const;
  // One tick of the home widget: starts a period when none runs; a period that ran out restarts
  // at `now` with its count and claims gone (pushed). Answers the seconds left, below 0 when it
  // just restarted.
  int64_t TickPeriod(int64_t now);
  // The panels' countdown: the time left, "00:00" once it is over (they never renew a period).
  std::string PeriodText(int64_t now) const;
  // Where the milestone list scrolls, from its top (0) to its end (1): the top while the row to
  // look at is among the first three, the end for the last row.
  static float ScrollTarget(int availableIndex, int rows);
  // Opens the rules card over the list.
  void OnClickDetail();
  // Starts the next level from the rules card, which closes once the level's target shows.
  void OnClickStart();
  // Claims milestone `row` when it is reached and not yet claimed: marks it (saved), grants its
  // reward and pushes the collection record, the profile and the inventory. False otherwise.
  bool Claim(int row);

 private:
  friend class Singleton<CollectController>;
  CollectController() = default;
};

}  // namespace brelm
