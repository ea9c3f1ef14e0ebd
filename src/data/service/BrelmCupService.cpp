/*
 * Fetches the own cup entry and the ranking once, then serves both from memory until
 * ClearRankCache drops them together. The reward claim bypasses that memory and goes to the server
 * on every call made while connected.
 */
#include "src/data/service/BrelmCupService.h"

#include "src/data/service/ServerReply.h"

namespace brelm {

void BrelmCupService::Get(const std::function<void(const BrelmCup*)>& call) {
  if (CacheData) {
    if (call) call(&*CacheData);
    return;
  }
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call(nullptr);
    return;
  }
  ZoltData::Instance().SendJson("BrelmCupService.Get", "", [this, call](const CmdDto& reply) {
    server_reply::StoreOwnEntry(CacheData, reply, call);
  });
}

void BrelmCupService::Rank(const std::function<void(const std::vector<BrelmCup>&)>& call) {
  // An empty ranking is not treated as cached, so it is requested again each time.
  if (!CacheRank.empty()) {
    if (call) call(CacheRank);
    return;
  }
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call({});
    return;
  }
  ZoltData::Instance().SendJson("BrelmCupService.Rank", "", [this, call](const CmdDto& reply) {
    std::vector<BrelmCup> list;
    // The caller gets the list either way, but only a readable one is kept for later calls.
    if (server_reply::Read(reply, list) == server_reply::Payload::Read) CacheRank = list;
    if (call) call(list);
  });
}

void BrelmCupService::Receive(const std::function<void(int32_t)>& call,
                              const std::function<void()>& lost) {
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call(-1);
    return;
  }
  ZoltData::Instance().SendJson("BrelmCupService.Receive", "", [call, lost](const CmdDto& reply) {
    server_reply::TellLost(reply, lost);
    // Rank 0 is a real place, so an unreadable answer has to be -1 and callers must not test for
    // zero.
    if (call) call(server_reply::ReadInt(reply, -1));
  });
}

void BrelmCupService::ClearRankCache() {
  CacheRank.clear();
  CacheData.reset();
}

}  // namespace brelm
