/*
 * Serves the flying race from memory where it can and from the data service otherwise. Get fills
 * the cache that ClearCache empties, while Receive sends the claim and leaves the cached racers
 * alone. Without a connection both answer at once and send nothing.
 */
#include "src/data/service/FlyService.h"

#include "src/data/service/ServerReply.h"

namespace brelm {

void FlyService::Get(const std::function<void(const std::vector<Flying>&)>& call) {
  if (CacheData && !CacheData->empty()) {
    // The callback sees the cached list itself, not a copy, so calling ClearCache inside it
    // empties the list being read.
    if (call) call(*CacheData);
    return;
  }
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call({});
    return;
  }
  ZoltData::Instance().Send("FlyingService.Rank", std::nullopt, [this, call](const CmdDto& reply) {
    std::vector<Flying> list;
    // A reply that is not read leaves the old cache in place. An empty list may be stored, but the
    // next Get asks again.
    if (server_reply::Read(reply, list) == server_reply::Payload::Read) CacheData = list;
    if (call) call(list);
  });
}

void FlyService::Receive(const std::function<void(bool)>& call, const std::function<void()>& lost) {
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call(false);
    return;
  }
  ZoltData::Instance().Send("FlyingService.Receive", std::nullopt, [call, lost](const CmdDto& reply) {
    server_reply::TellLost(reply, lost);
    if (call) call(server_reply::ReadBool(reply));
  });
}

void FlyService::ClearCache() {
  // The optional stays set with no racers in it, which Get treats like no cache.
  if (CacheData) CacheData->clear();
}

}  // namespace brelm
