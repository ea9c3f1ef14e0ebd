#pragma once
// The team-badge event: the own entry (CacheData), the player's team ranking (Ranks) and the
// team list (TeamRank), kept until ClearCache; claims are never cached.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "src/data/model/Badge.h"
#include "src/data/model/Team.h"
#include "src/data/service/BaseService.h"

namespace brelm {

class BadgeService : public BaseService<BadgeService, Badge> {
 public:
  static constexpr const char* kName = "BadgeService";
  static constexpr const char* kRecordName = "Badge";

  std::vector<Badge> Ranks;
  std::vector<Team> TeamRank;

  void Get(const std::function<void(const Badge*)>& call);
  void GetRank(const std::function<void(const std::vector<Badge>&)>& call);
  void TeamBadge(const std::function<void(const std::vector<Team>&)>& call);
  // "userRank" and "teamRank", from 0; a missing key means no rank.
  // `lost` runs before `call` (with an empty map) when the claim went out and no answer came.
  void Receive(const std::function<void(const std::map<std::string, int32_t>&)>& call,
               const std::function<void()>& lost = nullptr);
  // The claim sent again to settle one whose answer was lost: the ranks of the answer, or of the
  // refusal of a reward taken before, which names the ranks it paid; `lost` as above.
  void ReceiveTaken(const std::function<void(const std::map<std::string, int32_t>&)>& call,
                    const std::function<void()>& lost);
  void ClearCache();
};

}  // namespace brelm
