/*
 * Runs an endless chain of reward steps over a table that repeats, within a timed period. The step
 * index and the period's start live in TreasureService, while the table is loaded once by GetCnf
 * and kept here. The index keeps growing and is reduced modulo the row count whenever a row is
 * needed. Take pays nothing until both the table and the record are loaded, so GetCnf has to
 * succeed first.
 */
#include "src/events/TreasureController.h"

#include <memory>
#include <utility>

#include "src/app/ResManager.h"
#include "src/app/UIMananger.h"
#include "src/app/UnlockUtil.h"
#include "src/data/service/GameUserService.h"
#include "src/app/DebugUtil.h"
#include "src/app/TimeUtil.h"
#include "src/data/service/TreasureService.h"
#include "src/events/EventReward.h"
#include "src/shop/RewardController.h"

namespace brelm {

// A failed load leaves treasureCnfs unset, so the next call tries again.
void TreasureController::GetCnf(std::function<void()> call, std::function<void()> onFailed) {
  if (treasureCnfs) {
    if (call) call();
    return;
  }
  ResManager::Instance().LoadJson<std::vector<TreasureCnf>>(
      kCnfPath,
      [this, call = std::move(call)](const std::vector<TreasureCnf>& rows) {
        treasureCnfs = rows;
        if (call) call();
      },
      ResLoadType::ADDRESS_ABLES, std::move(onFailed));
}

// Wraps past the last row: index 4 with 5 rows gives 4, 0, 1. A table shorter than three rows
// repeats, so index 3 with 2 rows gives 1, 0, 1. The sum is 64-bit to keep the largest index from
// overflowing.
std::vector<int> TreasureController::ShownRows(int32_t getIndex, size_t rows) {
  std::vector<int> out;
  if (rows == 0 || getIndex < 0) return out;
  for (int k = 0; k < kShownSteps; ++k)
    out.push_back(static_cast<int>((static_cast<int64_t>(getIndex) + k) % static_cast<int64_t>(rows)));
  return out;
}

int64_t TreasureController::PeriodLeft(int64_t now) const {
  return static_cast<int64_t>(CountDown) - (now - TreasureService::Instance().StartTime());
}

int64_t TreasureController::TickPeriod(int64_t now, bool pushStart) {
  auto& service = TreasureService::Instance();
  // The full length stands in until the record is loaded, so an unloaded record is neither started
  // nor reset.
  if (!service.IsLoaded()) return CountDown;
  if (service.StartTime() < 0) {
    service.SetStartTime(now);
    if (pushStart) service.SynCacheData();
  }
  int64_t left = PeriodLeft(now);
  if (left <= 0) service.Reset();
  return left;
}

const std::vector<PropsClass>& TreasureController::Items(size_t row) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::vector<PropsClass> kNone;
  if (!treasureCnfs || row >= treasureCnfs->size() || !(*treasureCnfs)[row].PropsClass) return kNone;
  return *(*treasureCnfs)[row].PropsClass;
}

TreasureController::Paid TreasureController::Take(int32_t step) {
  auto& service = TreasureService::Instance();
  if (!treasureCnfs || treasureCnfs->empty() || !service.IsLoaded() || step != service.GetIndex())
    return Paid::Nothing;
  const auto& items = Items(static_cast<size_t>(step) % treasureCnfs->size());
  // Moved on before paying, so a repeated call with the same step fails the check above and pays
  // nothing. With 5 rows, step 7 pays row 2 and leaves the index at 8.
  service.SetGetIndex(step + 1);
  RewardController::Instance().ClearRewardList();
  Paid paid = Paid::Popup;
  if (items.size() == 1 && !EventReward::IsBooster(items[0].PropsId)) {
    // The same routing as several items: only coins are coins.
    EventReward::Grant(items[0].PropsId, items[0].PropsNum, "法老宝藏奖励");
    paid = Paid::Float;
  } else {
    EventReward::GrantAll(items, "法老宝藏奖励");
  }
  EventReward::PushProfileAndBag();
  service.SynCacheData();
  return paid;
}

void TreasureController::ShowUIActTreasure() { UIMananger::Instance().ShowByName("UIActTreasure"); }

void TreasureController::JudgeRedDot(std::function<void(bool)> call) {
  auto& user = GameUserService::Instance();
  if (!user.IsLoaded() || user.Lv() < UnlockUtil::UnlockTreasure) {
    if (call) call(false);
    return;
  }
  // Shared, since the success and the failure callback both need the one function and it can be
  // moved into only one of them.
  auto answer = std::make_shared<std::function<void(bool)>>(std::move(call));
  GetCnf([this, answer] {
    auto& call = *answer;
    bool dot = false;
    if (!treasureCnfs->empty()) {
      size_t i = static_cast<size_t>(TreasureService::Instance().GetIndex()) % treasureCnfs->size();
      dot = (*treasureCnfs)[i].Price <= 0;
    }
    if (call) call(dot);
  }, [answer] {
    if (*answer) (*answer)(false);
  });
}

}  // namespace brelm
