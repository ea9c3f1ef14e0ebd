#pragma once
// The leaderboard's two selections, kept for the whole run so a later visit shows the same tab
// and scope, and the two list requests. The lists come ranked from the data service.
#include <functional>
#include <string_view>
#include <vector>

#include "src/app/BaseController.h"
#include "src/data/model/GameUser.h"
#include "src/data/model/Team.h"

namespace brelm {

class RankController : public BaseController<RankController> {
 public:
  static constexpr int kPlayers = 0, kTeams = 1;  // RankSelect1
  static constexpr int kWorld = 0, kRegion = 1;   // RankSelect2

  int RankSelect1 = kPlayers;
  int RankSelect2 = kWorld;

  void Start(const std::vector<std::any>& param) override { (void)param; }

  // Players ranked world-wide (empty region) or in `region`; an empty list when the data service
  // is not connected (at once) or answers an error.
  void UserRank(const std::function<void(const std::vector<GameUser>&)>& call, std::string_view region);
  // Teams, as UserRank.
  void TeameRank(const std::function<void(const std::vector<Team>&)>& call, std::string_view region);

  // The region argument of the current scope: the player's region, or empty for the world.
  static std::string RegionArg(int select2, std::string_view playerRegion);

  // A fresh run's selections (tests).
  void Reset() { RankSelect1 = kPlayers, RankSelect2 = kWorld; }
};

}  // namespace brelm
