/*
 * Fills the caller's slot from a JSON table on the first successful load and answers later calls
 * from the slot.
 */
#include "src/events/RewardTable.h"

#include <string>
#include <utility>

#include "engine/platform/log.h"
#include "src/app/ResManager.h"

namespace brelm {

void LoadRewardTable(const char* owner, const char* path,
                     std::optional<std::vector<GeneralRewardCnf>>& slot, std::function<void()> then,
                     std::function<void()> failed) {
  if (slot) {
    if (then) then();
    return;
  }
  // The slot is captured by reference, and owner and path as bare pointers, so all three must stay
  // alive until the load answers.
  ResManager::Instance().LoadJson<std::vector<GeneralRewardCnf>>(
      path,
      [&slot, then = std::move(then)](const std::vector<GeneralRewardCnf>& rows) {
        slot = rows;
        if (then) then();
      },
      ResLoadType::ADDRESS_ABLES,
      [owner, path, failed = std::move(failed)] {
        engine::Log::Error(std::string(owner) + ": the table " + path + " cannot be read");
        if (failed) failed();
      });
}

}  // namespace brelm
