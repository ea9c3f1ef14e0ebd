#pragma once
// The plant-growth event: the player's progress and the box claims (one box, or every open one).
#include <cstdint>
#include <functional>
#include <vector>

#include "src/data/model/BrelmPlant.h"
#include "src/data/service/BaseService.h"

namespace brelm {

class BrelmPlantService : public BaseService<BrelmPlantService, BrelmPlant> {
 public:
  static constexpr const char* kName = "BrelmPlantService";
  static constexpr const char* kRecordName = "BrelmPlant";

  void Get(const std::function<void(const BrelmPlant*)>& call);
  // Claims the box `index` (from 0); true when the claim succeeded.
  // `lost` (here and below) runs before `call` when the claim went out and no answer came.
  void Receive(int32_t index, const std::function<void(bool)>& call,
               const std::function<void()>& lost = nullptr);
  // Claims every open box; answers the indexes this call claimed.
  void ReceiveAll(const std::function<void(const std::vector<int32_t>&)>& call,
                  const std::function<void()>& lost = nullptr);
  void ClearCache();
};

}  // namespace brelm
