#include "src/data/service/FreeEneService.h"

#include "src/data/service/ServerReply.h"

namespace brelm {
using engine::json::Json;

void FreeEneService::Get(const std::function<void(const std::vector<FreeEne>&)>& call) {
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call({});
    return;
  }
  ZoltData::Instance().Send("FreeEnergyService.GetList", Json::object(), [call](const CmdDto& reply) {
    std::vector<FreeEne> list;
    server_reply::ReadEach(reply, list);
    if (call) call(list);
  });
}

void FreeEneService::Receive(int64_t id, const std::function<void(bool)>& call) {
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call(false);
    return;
  }
  ZoltData::Instance().Send("FreeEnergyService.receiveEnergy", Json{{"fid", id}},
                            [call](const CmdDto& reply) {
                              if (call) call(reply.code == 0);
                            });
}

}  // namespace brelm
