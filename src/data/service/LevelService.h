#pragma once
// Reports each won level to the data service, where the events count their progress.
#include <cstdint>
#include <functional>

#include "src/app/Singleton.h"

namespace brelm {

class LevelService : public Singleton<LevelService> {
 public:
  // `num`: the triples cleared in the level. True when the report was taken.
  void GameWin(int32_t num, const std::function<void(bool)>& call);
};

}  // namespace brelm
