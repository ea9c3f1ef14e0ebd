#pragma once
// The flying race: the racers (CacheData, asked again while empty) and the reward claim.
#include <functional>
#include <vector>

#include "src/data/model/Flying.h"
#include "src/data/service/BaseService.h"

namespace brelm {

class FlyService : public BaseService<FlyService, std::vector<Flying>> {
 public:
  static constexpr const char* kName = "FlyService";
  static constexpr const char* kRecordName = "Flying";

  void Get(const std::function<void(const std::vector<Flying>&)>& call);
  // `lost` runs before `call` (with false) when the claim went out and no answer came.
  void Receive(const std::function<void(bool)>& call, const std::function<void()>& lost = nullptr);
  void ClearCache();
};

}  // namespace brelm
