/*
 * Loads the plant progress through a shared fetch helper and sends box claims to the server.
 * Neither claim touches CacheData, so an entry already in memory still shows the state before the
 * claim until ClearCache drops it.
 */
#include "src/data/service/BrelmPlantService.h"

#include "src/data/service/ServerFetch.h"
#include "src/data/service/ServerReply.h"

namespace brelm {
using engine::json::Json;

void BrelmPlantService::Get(const std::function<void(const BrelmPlant*)>& call) {
  server_reply::FetchOwnEntry(CacheData, "BrelmPlantService.Get", call);
}

void BrelmPlantService::Receive(int32_t index, const std::function<void(bool)>& call,
                                const std::function<void()>& lost) {
  // With no connection the claim never leaves, so `call` gets false and `lost` stays silent; a
  // false alone does not tell this case from a refusal.
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call(false);
    return;
  }
  ZoltData::Instance().Send("BrelmPlantService.Receive", Json{{"index", index}},
                            [call, lost](const CmdDto& reply) {
                              server_reply::TellLost(reply, lost);
                              // Success is judged by the reply code alone, and the body is not
                              // read.
                              if (call) call(reply.code == 0);
                            });
}

void BrelmPlantService::ReceiveAll(const std::function<void(const std::vector<int32_t>&)>& call,
                                   const std::function<void()>& lost) {
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call({});
    return;
  }
  ZoltData::Instance().Send("BrelmPlantService.ReceiveAll", std::nullopt,
                            [call, lost](const CmdDto& reply) {
                              server_reply::TellLost(reply, lost);
                              std::vector<int32_t> boxes;
                              // Clearing on a failed read keeps partly read indexes from being
                              // reported as claimed boxes.
                              if (server_reply::Read(reply, boxes) != server_reply::Payload::Read)
                                boxes.clear();
                              if (call) call(boxes);
                            });
}

void BrelmPlantService::ClearCache() {
  CacheData.reset();
}

}  // namespace brelm
