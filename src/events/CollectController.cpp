/*
 * Measures a collected count against a table of milestones, pays each claimed row and restarts the
 * count when a period runs out. The count, the claimed rows and the period's start sit in
 * CollectService; the table stays here once loaded. GetCnfData may answer later, while Claim
 * returns false until the table is there. Number is read in two ways: TargetIndex compares the
 * count with each row's own value, the milestone, bar, claim and red dot code with running sums.
 */
#include "src/events/CollectController.h"

#include <algorithm>
#include <utility>

#include "src/app/ResManager.h"
#include "src/app/TimeUtil.h"
#include "src/app/ToolUtil.h"
#include "src/app/UIMananger.h"
#include "src/level/LevelController.h"
#include <any>
#include "src/data/service/BagService.h"
#include "src/events/EventReward.h"
#include "src/app/UnlockUtil.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/CollectService.h"
#include "src/data/service/GameUserService.h"

namespace brelm {

void CollectController::GetCnfData(std::function<void()> call, std::function<void()> onFailed) {
  if (homeCollectCnfs) {
    if (call) call();
    return;
  }
  // Two callers before the table arrives load it twice; the last copy to arrive stays.
  ResManager::Instance().LoadJson<std::vector<HomeCollectCnf>>(
      kCnfPath,
      [this, call = std::move(call)](const std::vector<HomeCollectCnf>& rows) {
        // Stored before the callback runs, because the callbacks passed in below dereference
        // homeCollectCnfs without testing it.
        homeCollectCnfs = rows;
        if (call) call();
      },
      ResLoadType::ADDRESS_ABLES, std::move(onFailed));
}

// With Numbers 10, 20 and 30, a count of 10 already gives row 1 and a count of 20 gives row 2,
// although the running sum at row 1 is 30.
int CollectController::TargetIndex(const std::vector<HomeCollectCnf>& cnfs, int32_t collectNum) {
  if (cnfs.empty()) return -1;
  // Against each row's own Number, not the running sums: the face changes early on purpose.
  for (size_t i = 0; i < cnfs.size(); ++i)
    if (cnfs[i].Number > collectNum) return static_cast<int>(i);
  return static_cast<int>(cnfs.size()) - 1;
}

// Numbers 10, 20 and 30 add up to 10, 30 and 60, so a count of 25 gives row 1 and a count of 60
// gives -1.
int CollectController::MilestoneIndex(const std::vector<HomeCollectCnf>& cnfs,
                                      int32_t collectNum) {
  int64_t sum = 0;
  for (size_t i = 0; i < cnfs.size(); ++i) {
    sum += cnfs[i].Number;
    if (collectNum < sum) return static_cast<int>(i);
  }
  return -1;
}

CollectController::Bar CollectController::BarFor(const std::vector<HomeCollectCnf>& cnfs,
                                                 int32_t collectNum) {
  Bar bar;
  if (cnfs.empty()) return bar;
  int64_t sum = 0;
  for (size_t i = 0; i < cnfs.size(); ++i) {
    sum += cnfs[i].Number;
    if (collectNum < sum) {
      bar.row = static_cast<int>(i);
      break;
    }
  }
  // Every milestone reached: the last one, which then reads past its Number.
  if (bar.row < 0) bar.row = static_cast<int>(cnfs.size()) - 1;
  bar.number = cnfs[bar.row].Number;
  // `sum` already includes the shown row, so adding its Number back takes off just the rows before
  // it. With Numbers 10, 20 and 30, a count of 25 gives 25 + 20 - 30 = 15 and a width of 890 * 15
  // / 20 = 667.5; a count of 70 gives 40 out of 30.
  bar.now = static_cast<int32_t>(collectNum + bar.number - sum);
  float share = bar.number > 0 ? kBarWidth * static_cast<float>(bar.now) / static_cast<float>(bar.number) : 0;
  bar.fill = std::max(share, kBarMinWidth);
  return bar;
}

int64_t CollectController::Threshold(const std::vector<HomeCollectCnf>& cnfs, int row) {
  int64_t sum = 0;
  for (int i = 0; i <= row && i < static_cast<int>(cnfs.size()); ++i) sum += cnfs[i].Number;
  return sum;
}

int64_t CollectController::PeriodLeft(int64_t now) const {
  return static_cast<int64_t>(PersistTime) + CollectService::Instance().StartTime() - now;
}

int64_t CollectController::TickPeriod(int64_t now) {
  auto& service = CollectService::Instance();
  if (!service.IsLoaded()) return 0;
  if (service.StartTime() < 0) {
    service.SetStartTime(now);
    service.SynCacheData();
  }
  int64_t left = PeriodLeft(now);
  // Zero seconds left does not restart yet: a period of 345600 begun at 1000 restarts from 346601
  // on. `left` is not worked out again, so the caller still sees the negative value.
  if (left < 0) {
    service.ResetStartData();
    service.SetStartTime(now);
    service.SynCacheData();
  }
  return left;
}

std::string CollectController::PeriodText(int64_t now) const {
  int64_t left = PeriodLeft(now);
  return left <= 0 ? std::string("00:00") : ToolUtil::Instance().StrTime(left);
}

float CollectController::ScrollTarget(int availableIndex, int rows) {
  if (availableIndex < 3 || rows <= 0) return 0;
  // Of 10 rows, index 4 gives 0.4 and index 8 gives 0.8, while index 9 falls through to 1.
  if (availableIndex <= rows - 2) return static_cast<float>(availableIndex) / static_cast<float>(rows);
  return 1;
}

void CollectController::OnClickDetail() {
  UIMananger::Instance().ShowByName("UICollectDetails", [](UIPanel*) {
    UIMananger::Instance().HideByName("UICollect");
  });
}

void CollectController::OnClickStart() {
  // Typed as std::function because std::any keeps the exact type: a bare lambda could not be cast
  // back to std::function<void()>.
  std::function<void()> close = [] { UIMananger::Instance().HideByName("UICollectDetails"); };
  LevelController::Instance().Start({std::any(close)});
}

bool CollectController::Claim(int row) {
  auto& service = CollectService::Instance();
  if (!homeCollectCnfs || row < 0 || row >= static_cast<int>(homeCollectCnfs->size()) ||
      !service.IsLoaded())
    return false;
  const auto& got = service.GetIndex();
  if (service.CollectNum() < Threshold(*homeCollectCnfs, row) ||
      std::find(got.begin(), got.end(), row) != got.end())
    return false;
  const HomeCollectCnf& cnf = (*homeCollectCnfs)[row];
  // Recorded ahead of the grant and the push, so a repeated call for this row stops at the check
  // above.
  service.AddGetIndex(row);
  if (IsGetNum > 0) --IsGetNum;
  EventReward::Grant(cnf.RewardID, cnf.RewardNum, "主页收集奖励");
  service.SynCacheData();
  EventReward::PushProfileAndBag();
  return true;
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
    // Worked out from the count as it is now, not read from TargetID, which keeps its value from
    // the last InitTargetID.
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
