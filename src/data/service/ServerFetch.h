#pragma once
// The read-through fetches the event services share: a kept answer is given at once, no
// connection answers empty, and otherwise the service is asked and a readable answer kept.
#include <functional>
#include <optional>
#include <vector>

#include "engine/json/json.h"
#include "src/data/backend/ZoltData.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/ServerReply.h"

namespace brelm::server_reply {

// The player's own entry of an event; null when offline or on an error reply.
template <class D>
void FetchOwnEntry(std::optional<D>& cache, const char* command,
                   const std::function<void(const D*)>& call) {
  if (cache) {
    if (call) call(&*cache);
    return;
  }
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call(nullptr);
    return;
  }
  ZoltData::Instance().Send(command, std::nullopt, [&cache, call](const CmdDto& reply) {
    StoreOwnEntry(cache, reply, call);
  });
}

// The own team's ranking of an event; an error reply answers an empty list and keeps nothing.
template <class D>
void FetchTeamRank(std::vector<D>& ranks, const char* command,
                   const std::function<void(const std::vector<D>&)>& call) {
  if (!ranks.empty()) {
    if (call) call(ranks);
    return;
  }
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call({});
    return;
  }
  engine::json::Json params{{"teamId", GameUserService::Instance().TeamId()}};
  ZoltData::Instance().Send(command, params, [&ranks, call](const CmdDto& reply) {
    std::vector<D> list;
    if (Read(reply, list) == Payload::Read) ranks = list;
    if (call) call(list);
  });
}

}  // namespace brelm::server_reply
