/*
 * Keeps one copy of the reward table, which GetData loads on demand and hands out from memory
 * afterwards.
 */
#include "src/level/flow/SaveKingController.h"

#include <utility>

#include "src/app/ResManager.h"

namespace brelm {

void SaveKingController::GetData(std::function<void()> callback) {
  // An empty table that was read still counts as loaded, because the test is on the optional, not
  // its size.
  if (RewardData) {
    if (callback) callback();
    return;
  }
  ResManager::Instance().LoadJson<std::vector<GeneralRewardCnf>>(
      kRewardPath,
      [this, callback = std::move(callback)](const std::vector<GeneralRewardCnf>& rows) {
        RewardData = rows;
        if (callback) callback();
      },
      ResLoadType::ADDRESS_ABLES);
}

void SaveKingController::GetRewardData(std::function<void()> callback) {
  if (callback) callback();
}

}  // namespace brelm
