/*
 * Asks the data service for the energy gifts and claims one by its id, keeping nothing in memory
 * between calls. Each request checks the connection first and answers the caller directly when
 * there is none.
 */
#include "src/data/service/FreeEneService.h"

#include "src/data/service/ServerReply.h"

namespace brelm {
using engine::json::Json;

void FreeEneService::Get(const std::function<void(const std::vector<FreeEne>&)>& call,
                         const std::function<void()>& failed) {
  if (!ZoltData::Instance().CheckConnect()) {
    if (failed) failed();
    if (call) call({});
    return;
  }
  ZoltData::Instance().Send("FreeEnergyService.GetList", Json::object(), [call, failed](const CmdDto& reply) {
    std::vector<FreeEne> list;
    // Only a reply judged an Error triggers failed; a good reply with no gifts gives call the same
    // empty list without it, so failed is what tells the two apart.
    if (server_reply::ReadEach(reply, list) == server_reply::Payload::Error && failed) failed();
    if (call) call(list);
  });
}

void FreeEneService::Receive(int64_t id, const std::function<void(bool)>& call,
                             const std::function<void()>& lost) {
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call(false);
    return;
  }
  ZoltData::Instance().Send("FreeEnergyService.receiveEnergy", Json{{"fid", id}},
                            [call, lost](const CmdDto& reply) {
                              server_reply::TellLost(reply, lost);
                              // Success rests on the reply code alone; no data is read from the
                              // reply, so the caller must update its own energy and list.
                              if (call) call(reply.code == 0);
                            });
}

}  // namespace brelm
