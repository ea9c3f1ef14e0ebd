#pragma once
// The team queries (recommended, search, members, chat), forwarded to the data services as they
// are, and the filter for team lists that a view may apply.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "src/app/BaseController.h"
#include "src/data/model/GameUser.h"
#include "src/data/model/Team.h"
#include "src/data/model/TeamChat.h"

namespace brelm {

class UnionCnfController : public BaseController<UnionCnfController> {
 public:
  std::vector<int> SuggestUnion, FindResult, MsgInfoList;

  void RecomTeam(const std::function<void(const std::vector<Team>&)>& call);
  void QueryTeam(const std::string& qstr, const std::function<void(const std::vector<Team>&)>& call);
  void TeamUser(int64_t tid, const std::function<void(const std::vector<GameUser>&)>& call);
  // The player's team chat; the service keeps it for 300 s.
  void TeameChat(const std::function<void(const std::vector<TeamChat>&)>& call);

  // Removes, in place and keeping order, teams that are not recruiting, whose limit is not below
  // the player's level, with no real id, full or empty. `lv` is the player's level.
  static void FilterTeam(std::vector<Team>& list, int lv);
  void FilterTeam(std::vector<Team>& list);

 private:
  friend class Singleton<UnionCnfController>;
  UnionCnfController() = default;
};

}  // namespace brelm
