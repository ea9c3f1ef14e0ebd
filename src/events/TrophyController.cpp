/*
 * Claims the cup reward for the player's place once the event has ended, and pays it from the
 * reward table. CloseUI loads the table, stores the claim and then asks the service for the place,
 * which Pay turns into items. If the answer is lost, Pay gives nothing and SettleLost later reads
 * the cup to find out whether the claim counted. Both build the same paid key from the window
 * stored with the claim, so one of them at most pays.
 */
#include "src/events/TrophyController.h"

#include <memory>

#include "src/app/DebugUtil.h"
#include "src/app/ResManager.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActiveStateService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/BrelmCupService.h"
#include "src/events/EventTime.h"
#include "src/events/HomeActController.h"
#include "src/events/RewardTable.h"
#include "src/events/ServerClaimSettle.h"
#include "src/events/ServerEventReward.h"
#include "src/shop/RewardController.h"

namespace brelm {

// A null state does not count as ended, so OnClickClose then hides the panel without claiming.
// StartPanelTexts treats null the other way and shows the ended texts.
bool TrophyController::Ended(const ActiveState* state) {
  return state && EventTime::LeftSeconds(*state) <= 0;
}

// The place is a zero-based row: with 3 rows, 0 to 2 are looked up, while -1 and 3 give null. The
// pointer goes into the table and is good only as long as the table is unchanged.
const std::vector<PropsClass>* TrophyController::PlaceItems(const std::vector<GeneralRewardCnf>& table,
                                                            int32_t place) {
  if (place < 0 || place >= static_cast<int32_t>(table.size()) || !table[place].PropsClass) return nullptr;
  return &*table[place].PropsClass;
}

TrophyController::StartTexts TrophyController::StartPanelTexts(const ActiveState* state) {
  if (state && !Ended(state)) return {"开始", "通关收集奖杯以获得惊人奖励！", "开始"};
  return {"结束", "活动已结束", "结束"};
}

void TrophyController::RankData(std::function<void(const std::vector<BrelmCup>&)> call) {
  BrelmCupService::Instance().Rank(call);
}

void TrophyController::GetData(std::function<void()> call, std::function<void()> failed) {
  LoadRewardTable("TrophyController", kRewardPath, BoxReward, std::move(call), std::move(failed));
}

void TrophyController::CloseUI() {
  if (claiming_) return;
  if (ServerClaimSettle::Instance().Holding(kType)) {
    UIMananger::Instance().HideByName("UITrophy");
    EndClaim();
    return;
  }
  // Held from here until the answer or the table's failure, so further closes in between send no
  // second claim.
  claiming_ = true;
  GetData(
      [this] {
        ActiveStateService::Instance().GetType(kType, [this](const ActiveState* a) {
          const std::string window = ServerClaimSettle::Window(a);
          const int64_t id = ServerClaimSettle::Instance().Begin(kType, window);
          // Shared by the two callbacks below. The answer callback reads it, so the lost callback
          // has to run first for the loss to be noticed.
          auto lost = std::make_shared<bool>(false);
          BrelmCupService::Instance().Receive(
              [this, id, lost, window](int32_t place) {
                claiming_ = false;
                ServerClaimSettle::Instance().Answered(id, *lost);
                // A lost answer is passed on as place -1, which has no row, so the panel closes
                // without a payment and the stored claim is left to SettleLost.
                Pay(*lost ? -1 : place, window);
              },
              [lost] { *lost = true; });
        });
      },
      // Without the table nothing is claimed, so nothing is lost; the panel goes.
      [this] {
        claiming_ = false;
        UIMananger::Instance().HideByName("UITrophy");
      });
}

void TrophyController::EndClaim() {
  BrelmCupService::Instance().ClearRankCache();
  HomeActController::Instance().RefreshHomeBtn();
}

void TrophyController::Pay(int32_t place, const std::string& window) {
  const std::vector<PropsClass>* items = BoxReward ? PlaceItems(*BoxReward, place) : nullptr;
  // The key is marked only when there are items, so a place without a reward uses up no key. A key
  // that was already paid takes the same path as no reward.
  if (items && !ServerClaimSettle::Instance().MarkPaid(ServerClaimSettle::Key(kType, window))) items = nullptr;
  if (!items) {
    DebugUtil::Log("奖杯领取:" + std::to_string(place) + " 无奖励");
    UIMananger::Instance().HideByName("UITrophy");
    EndClaim();
    return;
  }
  RewardController::Instance().ClearRewardList();
  ServerEventReward::Changed changed = ServerEventReward::Grant(*items, kCoinReason);
  (void)changed;
  // Both records go up, whatever the row held.
  ServerEventReward::Push({true, true});
  // The first half of EndClaim; the home button's refresh waits for the pop-up's continuation
  // instead.
  BrelmCupService::Instance().ClearRankCache();
  ServerEventReward::Show([] { HomeActController::Instance().RefreshHomeBtn(); }, "UITrophy");
}

void TrophyController::SettleLost(const ServerClaim& claim, std::function<void(bool)> done) {
  GetData(
      [this, claim, done] {
        BrelmCupService::Instance().ClearRankCache();
        BrelmCupService::Instance().Get([this, claim, done](const BrelmCup* cup) {
          if (!cup) {
            done(false);
            return;
          }
          // Not counted: the cup waits to be claimed as before.
          if (cup->receive) {
            // The callback runs after GetData succeeded, which is why BoxReward is read here
            // without the check Pay makes.
            const std::vector<PropsClass>* items = PlaceItems(*BoxReward, cup->rank);
            DebugUtil::Log("奖杯领取(补):" + std::to_string(cup->rank));
            if (items && ServerClaimSettle::Instance().MarkPaid(ServerClaimSettle::Key(kType, claim.window)))
              ServerEventReward::PaySettled(*items, kCoinReason);
          }
          EndClaim();
          // Settled in all three cases: paid now, paid before, or not counted. Dropping the claim
          // lets Holding pass again, so an uncounted cup can be claimed anew. Only a missing cup
          // or table answers false and leads to a retry.
          done(true);
        });
      },
      [done] { done(false); });
}

void TrophyController::OnClickDetails() { UIMananger::Instance().ShowByName("UITrophyDetails"); }

// The state decides what closing means: after the end it claims, before that it just hides the
// panel.
void TrophyController::OnClickClose() {
  ActiveStateService::Instance().GetType(kType, [this](const ActiveState* a) {
    if (Ended(a))
      CloseUI();
    else
      UIMananger::Instance().HideByName("UITrophy");
  });
}

void TrophyController::OnClickStart() {
  ActiveStateService::Instance().GetType(kType, [](const ActiveState* a) {
    auto& ui = UIMananger::Instance();
    ui.HideByName("UITrophyStart");
    if (Ended(a))
      ui.ShowByName("UITrophy");
    else
      ui.HideByName("UITrophy");
  });
}

void TrophyController::JudgeIsPop() {
  std::string top = UIMananger::Instance().GetPeekUIPanel();
  DebugUtil::Log("GetPeekUIPanel Trophy:" + top);
  if (top != UIMananger::kMainControl) return;
  // The cup may arrive later, when another panel has opened, so the home screen is checked again
  // before the pop-up. A missing or already received cup opens nothing.
  BrelmCupService::Instance().Get([this](const BrelmCup* c) {
    if (c && !c->receive && ActivityService::Instance().IsUnlockCupAct() && HomeActController::HomeOnTop())
      OpenEndUI();
  });
}

void TrophyController::OpenEndUI() { UIMananger::Instance().ShowByName("UITrophyStart"); }

}  // namespace brelm
