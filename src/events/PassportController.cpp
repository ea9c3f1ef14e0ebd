/*
 * Runs the season pass on the record held by PassService: its clock, its keys and its claims.
 * GetData has to fill the three tables before keys are counted or tiers claimed. AddTaskNum adds
 * keys and raises TaskNum; FirstClaimable and ClaimTier then treat the tiers below TaskNum as
 * open. TickClock moves between season and rest by two time stamps, NowTime for the season's start
 * and IntervalTime for the start of the rest, negative while no rest runs.
 */
#include "src/events/PassportController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "src/app/DebugUtil.h"
#include "src/app/ResManager.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/app/UnlockUtil.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/PassService.h"
#include "src/events/EventReward.h"
#include "src/shop/RewardController.h"
#include "src/shop/ShopController.h"

namespace brelm {

namespace {

bool Has(const std::vector<int32_t>& list, int32_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

// The loads are nested, so each starts after the one before has succeeded, and nothing is stored
// until all three are in hand. A failure at any step leaves the members as they were, and a later
// call starts over.
void PassportController::GetData(std::function<void()> call, std::function<void()> onFailed) {
  if (FreePassCnfs) {
    if (call) call();
    return;
  }
  auto& res = ResManager::Instance();
  res.LoadJson<std::vector<PassportCnf>>(
      kFreePath,
      [this, call = std::move(call), onFailed](const std::vector<PassportCnf>& free) {
        ResManager::Instance().LoadJson<std::vector<PassportCnf>>(
            kPayPath,
            [this, free, call, onFailed](const std::vector<PassportCnf>& pay) {
              ResManager::Instance().LoadJson<std::vector<PassKeyCnf>>(
                  kKeyPath,
                  [this, free, pay, call](const std::vector<PassKeyCnf>& keys) {
                    // The free table last: it is the "loaded" mark the others hang on.
                    PayPassCnfs = pay;
                    PassKeyCnfs = keys;
                    FreePassCnfs = free;
                    if (call) call();
                  },
                  ResLoadType::ADDRESS_ABLES, onFailed);
            },
            ResLoadType::ADDRESS_ABLES, onFailed);
      },
      ResLoadType::ADDRESS_ABLES, onFailed);
}

void PassportController::Start(const std::vector<std::any>& param) {
  // The type is tested before any_cast, which would throw on a mismatch. Just an int of 1 asks for
  // the activation panel; no parameter or a bool does not.
  bool activate = !param.empty() && param[0].type() == typeid(int) && std::any_cast<int>(param[0]) == 1;
  UIMananger::Instance().ShowByName("UIPassport", [this, activate](UIPanel*) {
    UIMananger::Instance().HideByName(UIMananger::kMainControl);
    if (activate) OnClickActiveUI();
  });
}

void PassportController::OnClickActiveUI() {
  if (!PassService::Instance().IsActive()) UIMananger::Instance().ShowByName("UIPassActive");
}

void PassportController::AddTaskNum() {
  GetData([this] {
    auto& pass = PassService::Instance();
    const auto& keys = *PassKeyCnfs;
    // TaskNum counts from 1 and the rows from 0, so a TaskNum of 1 fills row 0.
    int32_t row = pass.TaskNum() - 1;
    if (keys.empty() || row < 0) {
      DebugUtil::LogError("通行证钥匙表为空或层数无效:" + std::to_string(pass.TaskNum()));
      return;
    }
    // A record from a longer table keeps filling the last row we have.
    row = std::min<int32_t>(row, static_cast<int32_t>(keys.size()) - 1);
    // With a Key of 3 and 1 key held, k is 2 and is just stored; with 2 held, k is 3, the row is
    // full and the count returns to 0.
    int32_t k = pass.TaskOnceNum() + 1;
    if (k < keys[row].Key) {
      pass.SetTaskOnceNum(k);
    } else {
      pass.SetTaskOnceNum(0);
      if (pass.TaskNum() + 1 < static_cast<int32_t>(keys.size())) pass.SetTaskNum(pass.TaskNum() + 1);
    }
    pass.SynCacheData();
  });
}

bool PassportController::HasUnclaimed() const { return FirstClaimable() >= 0; }

void PassportController::JudgeRedDot(std::function<void(bool)> call) {
  if (GameUserService::Instance().Lv() < UnlockUtil::UnlockPass) {
    if (call) call(false);
    return;
  }
  GetData([this, call = std::move(call)] {
    if (call) call(HasUnclaimed());
  });
}

void PassportController::InitTime() {
  auto& pass = PassService::Instance();
  // -1 stands for no start yet; a start already set is kept, or the running season would begin
  // again.
  if (pass.NowTime() != -1) return;
  pass.SetNowTime(TimeUtil::NowTime);
  pass.SynCacheData();
}

void PassportController::ActiveIntervalTime() {
  auto& pass = PassService::Instance();
  pass.SetIntervalTime(TimeUtil::NowTime);
  pass.SynCacheData();
}

void PassportController::ActiveNowTime() { PassService::Instance().ResetData(); }

int64_t PassportController::SeasonLeft(int64_t now) const {
  // The cast comes first so the sum is done in 64 bits. A start of 1000000 read at 2000000 leaves
  // 296000; after the end the result is negative.
  return static_cast<int64_t>(PersistTime) + PassService::Instance().NowTime() - now;
}

PassportController::Tick PassportController::TickClock(int64_t now, bool first) {
  auto& pass = PassService::Instance();
  // A record not yet loaded, or a pass still locked on the first tick, answers Locked. Later ticks
  // skip the unlock test.
  if (!pass.IsLoaded()) return {};
  if (first) {
    if (!ActivityService::Instance().IsUnlockPassport()) return {};
    if (pass.NowTime() == -1) pass.SetNowTime(now);
  }
  if (pass.IntervalTime() < 0) {
    int64_t elapsed = now - pass.NowTime();
    // For a start of 1000, a tick at 1296999 has 1 second left and one at 1297000 ends the season.
    if (elapsed < PersistTime) return {Clock::Season, PersistTime - elapsed};
    ActiveIntervalTime();
    TimeUtil::MaxPhyNum = kNormalMaxPhy;
    pass.SetIsActive(false);
    return {Clock::SeasonEnded, 0};
  }
  if (now - pass.IntervalTime() >= InveralTime) {
    ActiveNowTime();
    return {Clock::NewSeason, 0};
  }
  return {Clock::Rest, 0};
}

bool PassportController::TablesUsable() const {
  return FreePassCnfs && PayPassCnfs && PassKeyCnfs && !PassKeyCnfs->empty() &&
         FreePassCnfs->size() >= PassKeyCnfs->size() && PayPassCnfs->size() >= PassKeyCnfs->size();
}

// Walks the open tiers upwards, free before premium. With TaskNum 3, free tiers 0 and 1 claimed
// and premium tier 0 claimed, it returns 1 on an activated pass and 2 otherwise.
int PassportController::FirstClaimable() const {
  if (!FreePassCnfs) return -1;
  auto& pass = PassService::Instance();
  size_t payRows = PayPassCnfs ? PayPassCnfs->size() : 0;
  for (size_t i = 0; i < FreePassCnfs->size(); ++i) {
    auto tier = static_cast<int32_t>(i);
    if (tier >= pass.TaskNum()) break;
    if (!Has(pass.GetIndexFree(), tier)) return tier;
    if (pass.IsActive() && i < payRows && !Has(pass.GetIndexPay(), tier)) return tier;
  }
  return -1;
}

void PassportController::JudgeOpen() {
  if (FirstClaimable() < 0) return;
  UIMananger::Instance().ShowByName("UIPassport", [](UIPanel*) {
    UIMananger::Instance().HideByName(UIMananger::kMainControl);
  });
}

const std::vector<PropsClass>& PassportController::TierItems(int tier, bool pay) const {
  // Outlives the call, so a reference to it can be returned when the tier has no items.
  static const std::vector<PropsClass> kNone;
  const auto& table = pay ? PayPassCnfs : FreePassCnfs;
  if (!table || tier < 0 || tier >= static_cast<int>(table->size())) return kNone;
  const auto& items = (*table)[tier].PropsClass;
  return items ? *items : kNone;
}

bool PassportController::ClaimTier(int tier, bool pay) {
  auto& pass = PassService::Instance();
  if (!pass.IsLoaded() || tier < 0 || tier >= pass.TaskNum()) return false;
  if (pay && !pass.IsActive()) return false;
  if (Has(pay ? pass.GetIndexPay() : pass.GetIndexFree(), tier)) return false;
  const auto& items = TierItems(tier, pay);
  // Returns before the tier is marked, so a row without items leaves it unclaimed.
  if (items.empty()) {
    DebugUtil::LogError("通行证奖励表没有第" + std::to_string(tier) + "层");
    return false;
  }
  // Marked before the items are granted, so a further call for the same tier is refused by the
  // check above.
  if (pay)
    pass.AddIndexPay(tier);
  else
    pass.AddIndexFree(tier);
  RewardController::Instance().ClearRewardList();
  EventReward::GrantAll(items, pay ? "通行证付费奖励" : "通行证免费奖励");
  EventReward::PushProfileAndBag();
  if (!pay) pass.SynCacheData();
  return true;
}

void PassportController::Activate() {
  UIMananger::Instance().HideByName("UIPassActive");
  auto& pass = PassService::Instance();
  pass.SetIsActive(true);
  TimeUtil::MaxPhyNum = kActiveMaxPhy;
  GameUserService::Instance().SetEnergy(kActiveEnergy, "通行证激活");
  // Walks a copy, since a callback may change ActiveCall while it runs.
  auto calls = ActiveCall;
  for (auto& c : calls)
    if (c) c();
  ShopController::Instance().RaisePassAction(true);
  pass.SynCacheData();
}

}  // namespace brelm
