/*
 * Forwards the two ranking requests to GameUserService and TeamService, and turns the scope
 * selection into the region text they take; `call` goes on unchanged, so the services alone decide
 * when it runs.
 */
#include "src/team/RankController.h"

#include <string>

#include "src/data/service/GameUserService.h"
#include "src/data/service/TeamService.h"

namespace brelm {

void RankController::UserRank(const std::function<void(const std::vector<GameUser>&)>& call,
                              std::string_view region) {
  GameUserService::Instance().Rank(call, region);
}

void RankController::TeameRank(const std::function<void(const std::vector<Team>&)>& call,
                               std::string_view region) {
  TeamService::Instance().TeamRank(call, region);
}

// A scope other than kRegion gives the empty text: (1, "DE") yields "DE", (0, "DE") yields "".
std::string RankController::RegionArg(int select2, std::string_view playerRegion) {
  return select2 == kRegion ? std::string(playerRegion) : std::string();
}

}  // namespace brelm
