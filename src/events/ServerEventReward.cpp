/*
 * Grants reward items, pushes the records they changed and opens the reward pop-up. Grant reports
 * which records it touched, Push sends those, and Show opens the pop-up over the list Grant
 * filled, so the calls belong in that order. PaySettled runs this chain for late payments and
 * leaves out the list and the pop-up when another screen is on top.
 */
#include "src/events/ServerEventReward.h"

#include "src/app/PosUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/BagService.h"
#include "src/data/service/GameUserService.h"
#include "src/events/EventReward.h"
#include "src/home/HomeController.h"
#include "src/shop/RewardController.h"

namespace brelm {

ServerEventReward::Changed ServerEventReward::Grant(const std::vector<PropsClass>& items,
                                                    const std::string& reason, bool listed) {
  Changed changed;
  for (const PropsClass& p : items) {
    EventReward::Grant(p.PropsId, p.PropsNum, reason);
    if (p.PropsId == EventReward::kCoin || p.PropsId == EventReward::kUnlimitedEnergy)
      changed.profile = true;
    else
      changed.bag = true;
    if (listed) RewardController::Instance().AddRewardList(p);
  }
  return changed;
}

void ServerEventReward::Push(Changed changed) {
  if (changed.profile) GameUserService::Instance().SynCacheData();
  if (changed.bag) BagService::Instance().SynCacheData();
}

void ServerEventReward::PaySettled(const std::vector<PropsClass>& items, const std::string& reason) {
  if (items.empty()) return;
  if (UIMananger::Instance().GetPeekUIPanel() == UIMananger::kMainControl) {
    // Grant appends to the pending list, so leftovers of an earlier reward would show up beside
    // these items.
    RewardController::Instance().ClearRewardList();
    Push(Grant(items, reason));
    Show(nullptr, "");
    return;
  }
  // Another screen's pop-up may be showing its own list: this grant stays off it.
  Push(Grant(items, reason, false));
}

void ServerEventReward::Show(std::function<void()> after, const std::string& hide) {
  auto& reward = RewardController::Instance();
  reward.SetRewardEndPos(PosUtil::Instance().HomeLevelPos);
  reward.SetHitObject(HomeController::Instance().LevelBtn);
  if (after) reward.AddRewardCall(std::move(after));
  // The name is captured by value, because the callback may run after the caller's string is gone.
  UIMananger::Instance().ShowByName("UIReward", [hide](UIPanel*) {
    if (!hide.empty()) UIMananger::Instance().HideByName(hide);
  });
}

}  // namespace brelm
