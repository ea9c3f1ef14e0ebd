#pragma once
// The trophy-cup event: the own entry, the ranking (CacheRank) and the reward claim, which
// answers the player's rank from 0 (-1: none).
#include <cstdint>
#include <functional>
#include <vector>

#include "src/data/model/BrelmCup.h"
#include "src/data/service/BaseService.h"

namespace brelm {

class BrelmCupService : public BaseService<BrelmCupService, BrelmCup> {
 public:
  static constexpr const char* kName = "BrelmCupService";
  static constexpr const char* kRecordName = "BrelmCup";

  std::vector<BrelmCup> CacheRank;

  void Get(const std::function<void(const BrelmCup*)>& call);
  void Rank(const std::function<void(const std::vector<BrelmCup>&)>& call);
  // `lost` runs before `call` (with -1) when the claim went out and no answer came.
  void Receive(const std::function<void(int32_t)>& call, const std::function<void()>& lost = nullptr);
  void ClearRankCache();
};

}  // namespace brelm
