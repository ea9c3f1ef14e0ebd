/*
 * Hands team searches, member lists and chat requests to TeamService and GameUserService, and
 * offers a separate filter that cuts a list down to the teams a player could join. The queries
 * don't apply the filter, so a view that wants it calls FilterTeam on its own copy of the answer.
 */
#include "src/team/UnionCnfController.h"

#include <algorithm>

#include "src/data/service/GameUserService.h"
#include "src/data/service/TeamService.h"
#include "src/team/UnionEditController.h"

namespace brelm {

void UnionCnfController::RecomTeam(const std::function<void(const std::vector<Team>&)>& call) {
  TeamService::Instance().RecomTeam(call);
}

void UnionCnfController::QueryTeam(const std::string& qstr,
                                   const std::function<void(const std::vector<Team>&)>& call) {
  TeamService::Instance().QueryTeam(qstr, call);
}

void UnionCnfController::TeamUser(int64_t tid,
                                  const std::function<void(const std::vector<GameUser>&)>& call) {
  GameUserService::Instance().TeamUser(tid, call);
}

void UnionCnfController::TeameChat(const std::function<void(const std::vector<TeamChat>&)>& call) {
  TeamService::Instance().TeamChat(call);
}

// For level 32, a team with limit 31 and 49 members stays; limit 32 or 50 members removes it, as
// both comparisons include the bound.
void UnionCnfController::FilterTeam(std::vector<Team>& list, int lv) {
  std::erase_if(list, [lv](const Team& t) {
    return !t.state || t.levelLimit >= lv || t.tid < 1 ||
           t.member >= UnionEditController::MaxMember || t.member < 1;
  });
}

// Takes the level at the moment of the call, so a list filtered earlier is not updated when the
// player levels up.
void UnionCnfController::FilterTeam(std::vector<Team>& list) {
  FilterTeam(list, GameUserService::Instance().Lv());
}

}  // namespace brelm
