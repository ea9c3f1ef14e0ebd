#pragma once
// Teams live at the data service. This keeps the player's own team (CacheData) and the latest
// chat list for the run, in memory only: the chat list answers for 300 s of game clock after
// each fetch that brought entries.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/data/model/Team.h"
#include "src/data/model/TeamChat.h"
#include "src/data/service/BaseService.h"

namespace brelm {

class TeamService : public BaseService<TeamService, Team> {
 public:
  static constexpr const char* kName = "TeamService";
  static constexpr const char* kRecordName = "Team";
  static constexpr int64_t kChatSeconds = 300;

  // The latest chat list; none after ClearCatche.
  std::optional<std::vector<brelm::TeamChat>> chats = std::vector<brelm::TeamChat>{};
  int64_t RefreshDataTime = 0;

  std::string GetCacheDataKey() const override;

  void CreateTeam(const Team& team, const std::function<void(const Team*)>& call);
  void GetCurTeam(const std::function<void(const Team*)>& call);
  void UpdTeam(const Team& editTeam, const std::function<void(bool)>& call);
  void RecomTeam(const std::function<void(const std::vector<Team>&)>& call);
  void QueryTeam(std::string_view qstr, const std::function<void(const std::vector<Team>&)>& call);
  void TeamRank(const std::function<void(const std::vector<Team>&)>& call, std::string_view regtion);
  void TeamChat(const std::function<void(const std::vector<brelm::TeamChat>&)>& call);
  void SendChat(int32_t type, std::string_view msg,
                const std::function<void(const brelm::TeamChat*)>& call);
  void AddHelp(std::string_view chatId, const std::function<void(bool)>& call);

  // After joining or leaving a team: the next reads ask the server.
  void ClearCatche();
  void SynCacheData();
  // Never answers; nothing calls it.
  void GetOtherTeam(int64_t tid, const std::function<void(const Team*)>& call);
};

}  // namespace brelm
