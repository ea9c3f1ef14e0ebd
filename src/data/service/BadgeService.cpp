/*
 * Answers badge queries from memory where it can, otherwise from the server, and hands every
 * result to a callback. Get and GetRank pass their member to shared fetch helpers, while TeamBadge
 * does the same work by hand for TeamRank. Receive and ReceiveTaken send one and the same command
 * and store nothing, so each call made while connected goes out again. They differ in how they
 * treat a missing connection and which replies they read ranks from.
 */
#include "src/data/service/BadgeService.h"

#include "src/data/service/GameUserService.h"
#include "src/data/service/ServerFetch.h"
#include "src/data/service/ServerReply.h"

namespace brelm {
using engine::json::Json;

void BadgeService::Get(const std::function<void(const Badge*)>& call) {
  server_reply::FetchOwnEntry(CacheData, "BadgeService.Get", call);
}

void BadgeService::GetRank(const std::function<void(const std::vector<Badge>&)>& call) {
  server_reply::FetchTeamRank(Ranks, "BadgeService.Rank", call);
}

void BadgeService::TeamBadge(const std::function<void(const std::vector<Team>&)>& call) {
  // An empty list doubles as "not fetched yet", so an answer with no teams is asked for again on
  // the next call.
  if (!TeamRank.empty()) {
    if (call) call(TeamRank);
    return;
  }
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call({});
    return;
  }
  ZoltData::Instance().Send("TeamService.QueryTeamBadge", std::nullopt,
                            [this, call](const CmdDto& reply) {
                              std::vector<Team> list;
                              // Only a readable reply replaces TeamRank, so a failed one leaves
                              // the next call free to ask again.
                              if (server_reply::Read(reply, list) == server_reply::Payload::Read)
                                TeamRank = list;
                              if (call) call(list);
                            });
}

void BadgeService::Receive(const std::function<void(const std::map<std::string, int32_t>&)>& call,
                           const std::function<void()>& lost) {
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call({});
    return;
  }
  ZoltData::Instance().Send("BadgeService.Receive", std::nullopt, [call, lost](const CmdDto& reply) {
    server_reply::TellLost(reply, lost);
    std::map<std::string, int32_t> ranks;
    if (server_reply::Read(reply, ranks) != server_reply::Payload::Read) ranks.clear();
    if (call) call(ranks);
  });
}

void BadgeService::ReceiveTaken(const std::function<void(const std::map<std::string, int32_t>&)>& call,
                                const std::function<void()>& lost) {
  // Unlike in Receive, having no connection counts as lost here: nothing is sent, yet the earlier
  // claim being settled still has no answer.
  if (!ZoltData::Instance().CheckConnect()) {
    if (lost) lost();
    if (call) call({});
    return;
  }
  ZoltData::Instance().Send("BadgeService.Receive", std::nullopt, [call, lost](const CmdDto& reply) {
    server_reply::TellLost(reply, lost);
    std::map<std::string, int32_t> ranks;
    // The reply code is not tested here, because a refusal can carry the ranks too; a body that
    // does not convert leaves the map empty.
    if (!server_reply::Lost(reply) && !reply.data.empty()) {
      auto read = reply.ConvertData<std::map<std::string, int32_t>>();
      if (read) ranks = std::move(*read);
    }
    if (call) call(ranks);
  });
}

void BadgeService::ClearCache() {
  TeamRank.clear();
  Ranks.clear();
  CacheData.reset();
}

}  // namespace brelm
