/*
 * Sends the clear count of a won level and passes on whether the server accepted it; without a
 * connection it answers false and keeps nothing to send later.
 */
#include "src/data/service/LevelService.h"

#include "engine/json/json.h"
#include "src/data/backend/ZoltData.h"

namespace brelm {

void LevelService::GameWin(int32_t num, const std::function<void(bool)>& call) {
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call(false);
    return;
  }
  ZoltData::Instance().Send("LevelService.GameWin", engine::json::Json{{"ClearNum", num}},
                            [call](const CmdDto& reply) {
                              if (call) call(reply.code == 0);
                            });
}

}  // namespace brelm
