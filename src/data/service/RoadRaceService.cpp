/*
 * Reads the own entry and the team ranking through the shared fetch helpers and sends box claims
 * to the back end. A claim needs a connection and a cached entry, so Get has to succeed first; its
 * reply leaves that entry unchanged. After ClearCache the next Get and GetRank ask the back end
 * again.
 */
#include "src/data/service/RoadRaceService.h"

#include "src/data/service/GameUserService.h"
#include "src/data/service/ServerFetch.h"
#include "src/data/service/ServerReply.h"

namespace brelm {
using engine::json::Json;

void RoadRaceService::Get(const std::function<void(const RoadRace*)>& call) {
  server_reply::FetchOwnEntry(CacheData, "RoadRaceService.Get", call);
}

void RoadRaceService::GetRank(const std::function<void(const std::vector<RoadRace>&)>& call) {
  server_reply::FetchTeamRank(ranks, "RoadRaceService.Rank", call);
}

void RoadRaceService::Receive(int32_t index, const std::function<void(bool)>& call,
                              const std::function<void()>& lost) {
  // Nothing has been sent on this path, so `lost` does not run.
  if (!ZoltData::Instance().CheckConnect() || !CacheData) {
    if (call) call(false);
    return;
  }
  ZoltData::Instance().Send("RoadRaceService.Receive", Json{{"index", index}},
                            [call, lost](const CmdDto& reply) {
                              server_reply::TellLost(reply, lost);
                              if (call) call(server_reply::ReadBool(reply));
                            });
}

void RoadRaceService::ReceiveAll(const std::function<void(const std::vector<int32_t>&)>& call,
                                 const std::function<void()>& lost) {
  if (!ZoltData::Instance().CheckConnect() || !CacheData) {
    if (call) call({});
    return;
  }
  ZoltData::Instance().Send("RoadRaceService.ReceiveAll", std::nullopt, [call, lost](const CmdDto& reply) {
    server_reply::TellLost(reply, lost);
    std::vector<int32_t> boxes;
    // An error, an absent payload and a claim that opened nothing all reach the caller as an empty
    // list.
    if (server_reply::Read(reply, boxes) != server_reply::Payload::Read) boxes.clear();
    if (call) call(boxes);
  });
}

void RoadRaceService::ClearCache() {
  ranks.clear();
  CacheData.reset();
}

}  // namespace brelm
