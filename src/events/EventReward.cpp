/*
 * Routes each paid item by its id to the energy timer, the coins or the inventory. Granting and
 * pushing are separate steps, so a caller can grant several items and then push once with
 * PushProfileAndBag.
 */
#include "src/events/EventReward.h"

#include "src/app/TimeUtil.h"
#include "src/data/service/BagService.h"
#include "src/data/service/GameUserService.h"
#include "src/shop/RewardController.h"
#include "src/ui/GeneralRewardShow.h"

namespace brelm {

void EventReward::Grant(int32_t id, int32_t num, const std::string& reason) {
  // For this id `num` is a length in seconds, not a count of items.
  if (id == kUnlimitedEnergy)
    TimeUtil::AddFreeEnergyTime(num);
  else if (id == kCoin)
    GameUserService::Instance().AddCoin(num, reason);
  else
    BagService::Instance().AddPropsNum(id, num);
}

void EventReward::GrantAll(const std::vector<PropsClass>& items, const std::string& reason) {
  auto& rewards = RewardController::Instance();
  for (const PropsClass& p : items) {
    Grant(p.PropsId, p.PropsNum, reason);
    // Listed entry by entry, so an id that occurs twice is also listed twice.
    rewards.AddRewardList(p);
  }
}

std::string EventReward::Label(int32_t id, int32_t num) {
  PropsClass p;
  p.PropsId = id;
  p.PropsNum = num;
  return GeneralRewardShow::NumLabel(p);
}

void EventReward::PushProfileAndBag() {
  GameUserService::Instance().SynCacheData();
  BagService::Instance().SynCacheData();
}

}  // namespace brelm
