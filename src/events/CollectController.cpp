#include "src/events/CollectController.h"

#include <algorithm>
#include <utility>

#include "src/app/ResManager.h"
#include "src/app/UnlockUtil.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/CollectService.h"
#include "src/data/service/GameUserService.h"

namespace brelm {

void CollectController::GetCnfData(std::function<void()> call) {
  if (homeCollectCnfs) {
    if (call) call();
    return;
  }
  // Two callers before the table arrives load it twice; the last copy to arrive stays.
  ResManager::Instance().LoadJson<std::vector<HomeCollectCnf>>(
      kCnfPath,
      [this, call = std::move(call)](const std::vector<HomeCollectCnf>& rows) {
        homeCollectCnfs = rows;
        if (call) call();
      },
      ResLoadType::ADDRESS_ABLES);
}

int CollectController::TargetIndex(const std::vector<HomeCollectCnf>& cnfs, int32_t collectNum) {
  if (cnfs.empty()) return -1;
  // Against each row's own Number, not the running sums: the face changes early on purpose.
  for (size_t i = 0; i < cnfs.size(); ++i)
    if (cnfs[i].Number > collectNum) return static_cast<int>(i);
  return static_cast<int>(cnfs.size()) - 1;
}

int CollectController::MilestoneIndex(const std::vector<HomeCollectCnf>& cnfs,
                                      int32_t collectNum) {
  int64_t sum = 0;
  for (size_t i = 0; i < cnfs.size(); ++i) {
    sum += cnfs[i].Number;
    if (collectNum < sum) return static_cast<int>(i);
  }
  return -1;
}

void CollectController::InitTargetID() {
  if (!ActivityService::Instance().IsUnlockCollect()) {
    TargetID = 0;
    return;
  }
  GetCnfData([this] {
    int i = TargetIndex(*homeCollectCnfs, CollectService::Instance().CollectNum());
    TargetID = i < 0 ? 0 : (*homeCollectCnfs)[i].ID;
  });
}

void CollectController::AddCollectID(int32_t id, int32_t num) {
  GetCnfData([this, id, num] {
    auto& service = CollectService::Instance();
    int i = TargetIndex(*homeCollectCnfs, service.CollectNum());
    // A new period may have moved the target while the level ran: then the items are lost.
    if (i >= 0 && (*homeCollectCnfs)[i].ID == id) service.AddCollectNum(num);
  });
}

void CollectController::JudgeRedDot(std::function<void(bool)> call) {
  if (GameUserService::Instance().Lv() < UnlockUtil::UnlockCollect) {
    if (call) call(false);
    return;
  }
  GetCnfData([this, call = std::move(call)] {
    auto& service = CollectService::Instance();
    const auto& got = service.GetIndex();
    int32_t count = service.CollectNum();
    int64_t sum = 0;
    bool dot = false;
    for (size_t i = 0; i < homeCollectCnfs->size() && !dot; ++i) {
      sum += (*homeCollectCnfs)[i].Number;
      dot = count >= sum && std::find(got.begin(), got.end(), static_cast<int32_t>(i)) == got.end();
    }
    if (call) call(dot);
  });
}

}  // namespace brelm
