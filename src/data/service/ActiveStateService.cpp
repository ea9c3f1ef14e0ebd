/*
 * Fetches the live-event list and answers questions about a single event type. CheckShow builds on
 * GetType, which builds on Get, so callbacks run at once when the list is cached and otherwise
 * when the reply arrives.
 */
#include "src/data/service/ActiveStateService.h"

#include "engine/platform/log.h"

#include "src/data/service/ServerReply.h"

namespace brelm {

void ActiveStateService::Get(const std::function<void(const std::vector<ActiveState>&)>& call) {
  if (CacheData) {
    if (call) call(*CacheData);
    return;
  }
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call({});
    return;
  }
  ZoltData::Instance().Send(kQuery, std::nullopt, [this, call](const CmdDto& reply) {
    std::vector<ActiveState> list;
    // Only a reply that was read fills the cache; after any other, the next Get asks again.
    if (server_reply::Read(reply, list) == server_reply::Payload::Read) CacheData = list;
    for (const auto& a : list)
      if (a.type < 1 || a.type > 5)
        engine::Log::Warning("ActiveStateService: unknown event type " + std::to_string(a.type) + "; ignored");
    if (call) call(list);
  });
}

// The pointer refers into the list handed over by Get, so use it only inside the callback.
void ActiveStateService::GetType(int32_t type, const std::function<void(const ActiveState*)>& call) {
  Get([type, call](const std::vector<ActiveState>& list) {
    const ActiveState* found = nullptr;
    for (const auto& a : list) {
      if (a.type == type) {
        found = &a;
        break;
      }
    }
    if (call) call(found);
  });
}

void ActiveStateService::CheckShow(int32_t type, const std::function<void(bool)>& call) {
  GetType(type, [call](const ActiveState* a) {
    if (call) call(a != nullptr && !a->close);
  });
}

}  // namespace brelm
