#pragma once
// Connects a level to the live events: which event items the level earns, and what a won level
// reports to the back end and credits locally.
#include <cstdint>
#include <functional>
#include <vector>

#include "src/app/BaseController.h"

namespace brelm {

class ActivityController : public BaseController<ActivityController> {
 public:
  // Event item ids of the level: the collection target, 20000 plant, 20001 road race.
  static constexpr int32_t PlantItemID = 20000;
  static constexpr int32_t RoadItemID = 20001;

  // The level's event item ids, handed over once (after the server answers when one is asked).
  void GetActivityID(std::function<void(const std::vector<int32_t>&)> call);
  // Reports the won level's cleared triples to the back end ("LevelService.GameWin").
  void LevelEndAddData();
  // One season-pass key and the level's collection items.
  void AddLocalData();

 private:
  friend class Singleton<ActivityController>;
  ActivityController() = default;
};

}  // namespace brelm
