#pragma once
// The road race: the own entry, the player's team ranking (ranks) and the box claims, which
// need the own entry loaded first.
#include <cstdint>
#include <functional>
#include <vector>

#include "src/data/model/RoadRace.h"
#include "src/data/service/BaseService.h"

namespace brelm {

class RoadRaceService : public BaseService<RoadRaceService, RoadRace> {
 public:
  static constexpr const char* kName = "RoadRaceService";
  static constexpr const char* kRecordName = "RoadRace";

  std::vector<RoadRace> ranks;

  void Get(const std::function<void(const RoadRace*)>& call);
  void GetRank(const std::function<void(const std::vector<RoadRace>&)>& call);
  // `lost` (in both) runs before `call` when the claim went out and no answer came.
  void Receive(int32_t index, const std::function<void(bool)>& call,
               const std::function<void()>& lost = nullptr);
  void ReceiveAll(const std::function<void(const std::vector<int32_t>&)>& call,
                  const std::function<void()>& lost = nullptr);
  void ClearCache();
};

}  // namespace brelm
