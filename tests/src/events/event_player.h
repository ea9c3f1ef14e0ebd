#pragma once
// A player some weeks in, for the event screens' tests, goldens and benchmark: at `lv`, with the
// collection, the pass and the treasure open and their introductions already seen.
#include <cstdint>

#include "src/data/service/ActivityService.h"
#include "src/data/service/GameUserService.h"

namespace brelm::testing {

inline void SeedEventPlayer(int32_t lv) {
  GameUserService::Instance().SetLv(lv);
  auto& act = ActivityService::Instance();
  for (auto set : {&ActivityService::SetIsGuideCollect, &ActivityService::SetIsUnlockCollect,
                   &ActivityService::SetIsGuidePassport, &ActivityService::SetIsUnlockPassport,
                   &ActivityService::SetIsGuideTreasure, &ActivityService::SetIsUnlockTreasure})
    (act.*set)(true);
}

}  // namespace brelm::testing
