/*
 * Routes the badge event's panels and turns the server's rank answer into paid rewards. A claim
 * runs in a fixed order: reward tables, schedule entry, a claim registered with ServerClaimSettle,
 * the request, then the grant. SettleLost takes up a claim whose answer was lost and builds the
 * same items from the same tables. Both paths ask MarkPaid, with a key made of event type and
 * window, before they pay, so that one window is not paid by both.
 */
#include "src/events/BadgeController.h"

#include <memory>
#include <utility>

#include "engine/platform/log.h"
#include "src/app/DebugUtil.h"
#include "src/app/PosUtil.h"
#include "src/app/ResManager.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActiveStateService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/BadgeService.h"
#include "src/events/EventReward.h"
#include "src/events/EventTime.h"
#include "src/events/HomeActController.h"
#include "src/events/RewardTable.h"
#include "src/events/ServerClaimSettle.h"
#include "src/events/ServerEventReward.h"
#include "src/home/HomeController.h"
#include "src/level/LevelController.h"
#include "src/shop/RewardController.h"

namespace brelm {

namespace {

constexpr const char* kTeamPanel = "UIActTeam";
constexpr const char* kDetailsPanel = "UIActTeamDetails";

// Rank answers travel as "userRank" and "teamRank"; absent means no rank.
int32_t RankOf(const std::map<std::string, int32_t>& ranks, const char* key) {
  auto it = ranks.find(key);
  return it == ranks.end() ? -1 : it->second;
}

}  // namespace

// The box table is asked for only after the rank table has loaded, so `call` finds both filled; a
// failure at either step ends in `failed`.
void BadgeController::GetData(std::function<void()> call, std::function<void()> failed) {
  LoadRewardTable(
      "BadgeController", kRankPath, RankReward,
      [this, call = std::move(call), failed] {
        LoadRewardTable("BadgeController", kBoxPath, BoxReward, call, failed);
      },
      failed);
}

void BadgeController::GetMemberData(std::function<void(const std::vector<Badge>&)> call) {
  BadgeService::Instance().GetRank(call);
}

void BadgeController::GetTeamData(std::function<void(const std::vector<Team>&)> call) {
  BadgeService::Instance().TeamBadge(call);
}

void BadgeController::OnClickDetails() {
  UIMananger::Instance().ShowByName(kDetailsPanel);
}

void BadgeController::OnClickDetailClose() {
  UIMananger::Instance().HideByName(kDetailsPanel);
}

void BadgeController::OnClickStart() {
  ActiveStateService::Instance().GetType(kType, [](const ActiveState* a) {
    auto& ui = UIMananger::Instance();
    // Only the time decides here: a closed entry with time left still leads into a level.
    if (a && EventTime::LeftSeconds(*a) > 0) {
      // The type is spelled out because std::any keeps the exact type it is given; a bare lambda
      // would be stored as its own closure type, not as a std::function<void()>.
      std::function<void()> close = [] {
        UIMananger::Instance().HideByName(kDetailsPanel);
        UIMananger::Instance().HideByName(kTeamPanel);
      };
      LevelController::Instance().Start({std::any(close)});
      return;
    }
    ui.HideByName(kDetailsPanel);
    ui.ShowByName(kTeamPanel);
  });
}

void BadgeController::OnClickEndClose() {
  ActiveStateService::Instance().GetType(kType, [this](const ActiveState* a) {
    // Without a schedule entry the panel just hides, and the entry's close flag is not looked at:
    // only run-out time leads to a claim.
    if (a && EventTime::LeftSeconds(*a) <= 0) {
      CloseUI(false);
      return;
    }
    UIMananger::Instance().HideByName(kTeamPanel);
  });
}

std::vector<PropsClass> BadgeController::EndRewardItems(
    const std::map<std::string, int32_t>& ranks, const std::vector<GeneralRewardCnf>& boxes,
    const std::vector<GeneralRewardCnf>& teamRows) {
  std::vector<PropsClass> out;
  const int32_t userRank = RankOf(ranks, "userRank");
  const int32_t teamRank = RankOf(ranks, "teamRank");
  // The empty check protects BoxIndex, where 0 - 1 would wrap to a huge size_t. With 4 boxes, rank
  // 2 takes box 2 and rank 9 takes box 3; a team ranked 9 in a 4-row table gets nothing.
  if (userRank >= 0 && !boxes.empty()) {
    const auto& box = boxes[BoxIndex(static_cast<size_t>(userRank), boxes.size())];
    if (box.PropsClass) out.insert(out.end(), box.PropsClass->begin(), box.PropsClass->end());
  }
  if (teamRank >= 0 && static_cast<size_t>(teamRank) < teamRows.size()) {
    const auto& row = teamRows[static_cast<size_t>(teamRank)];
    if (row.PropsClass && !row.PropsClass->empty()) out.push_back(row.PropsClass->front());
  }
  return out;
}

void BadgeController::CloseUI(bool IsMemberReward) {
  (void)IsMemberReward;
  // One claim at a time: a second tap while the first is out sends nothing.
  if (claiming_) return;
  // No new claim goes out while ServerClaimSettle is holding this event; the panel only hides.
  if (ServerClaimSettle::Instance().Holding(kType)) {
    UIMananger::Instance().HideByName(kTeamPanel);
    return;
  }
  claiming_ = true;
  // The tables first: a claim the server marks done must find its rewards here.
  GetData(
      [this] {
        ActiveStateService::Instance().GetType(kType, [this](const ActiveState* a) {
          const std::string window = ServerClaimSettle::Window(a);
          // Registered before the request goes out, so the id is at hand for the answer. The
          // window is read once here and carried along, so the later payment key belongs to the
          // period that was claimed.
          const int64_t id = ServerClaimSettle::Instance().Begin(kType, window);
          // Shared by the two callbacks below: the failure one only sets it, and the answer one
          // passes it to Answered, so the flag has to be set before the answer callback runs.
          auto lost = std::make_shared<bool>(false);
          BadgeService::Instance().Receive(
              [this, id, lost, window](const std::map<std::string, int32_t>& ranks) {
                claiming_ = false;
                ServerClaimSettle::Instance().Answered(id, *lost);
                BadgeService::Instance().ClearCache();
                GrantEndReward(ranks, window);
              },
              [lost] { *lost = true; });
        });
      },
      [this] {
        // Without the tables nothing is claimed; the reward waits on the server.
        claiming_ = false;
        engine::Log::Error("BadgeController.CloseUI: no reward tables; nothing claimed");
        UIMananger::Instance().HideByName(kTeamPanel);
      });
}

void BadgeController::GrantEndReward(const std::map<std::string, int32_t>& ranks,
                                     const std::string& window) {
  auto& rewards = RewardController::Instance();
  rewards.ClearRewardList();
  const int32_t userRank = RankOf(ranks, "userRank");
  if (userRank >= 0) DebugUtil::LogError("CloseUI MemberRanking:" + std::to_string(userRank));
  auto items = EndRewardItems(ranks, BoxReward ? *BoxReward : std::vector<GeneralRewardCnf>{},
                              RankReward ? *RankReward : std::vector<GeneralRewardCnf>{});
  // Asked only when there is something to pay, so an answer without ranks does not use up the
  // window's key and a later settlement can still pay it.
  if (!items.empty() && !ServerClaimSettle::Instance().MarkPaid(ServerClaimSettle::Key(kType, window)))
    items.clear();
  EventReward::GrantAll(items, kCoinReason);
  auto& ui = UIMananger::Instance();
  if (rewards.RewardList.empty()) {
    ui.HideByName(kTeamPanel);
    HomeActController::Instance().RefreshHomeBtn();
    return;
  }
  rewards.AddRewardCall([] {});
  EventReward::PushProfileAndBag();
  rewards.SetRewardEndPos(PosUtil::Instance().HomeLevelPos);
  rewards.SetHitObject(HomeController::Instance().LevelBtn);
  // The ranking panel is hidden from the callback handed to the pop-up, not before the pop-up is
  // asked for.
  ui.ShowByName("UIReward", [](UIPanel*) {
    UIMananger::Instance().HideByName(kTeamPanel);
    HomeActController::Instance().RefreshHomeBtn();
  });
}

void BadgeController::SettleLost(const ServerClaim& claim, std::function<void(bool)> done) {
  GetData(
      [this, claim, done] {
        BadgeService::Instance().ClearCache();
        // The cache was dropped just before, so the claimed flag is not read from an entry kept
        // since before the claim.
        BadgeService::Instance().Get([this, claim, done](const Badge* own) {
          if (!own) {
            done(false);
            return;
          }
          // Not counted: the reward waits to be claimed as before.
          if (!own->receive) {
            done(true);
            return;
          }
          auto lost = std::make_shared<bool>(false);
          BadgeService::Instance().ReceiveTaken(
              [this, claim, done, lost](const std::map<std::string, int32_t>& ranks) {
                if (*lost) {
                  done(false);
                  return;
                }
                auto items = EndRewardItems(ranks, BoxReward ? *BoxReward : std::vector<GeneralRewardCnf>{},
                                            RankReward ? *RankReward : std::vector<GeneralRewardCnf>{});
                // Whichever branch is taken, the claim ends with done(true): an answer without
                // ranks and an already paid window are both final, and only a lost answer is tried
                // again.
                if (items.empty())
                  DebugUtil::LogError("BadgeController: the taken reward names no ranks; nothing is paid");
                else if (ServerClaimSettle::Instance().MarkPaid(ServerClaimSettle::Key(kType, claim.window)))
                  ServerEventReward::PaySettled(items, kCoinReason);
                BadgeService::Instance().ClearCache();
                HomeActController::Instance().RefreshHomeBtn();
                done(true);
              },
              [lost] { *lost = true; });
        });
      },
      [done] { done(false); });
}

// Home is checked twice: here to save the request, and again once the answer is in, because
// another panel may have opened meanwhile.
void BadgeController::JudgeIsPop() {
  std::string top = UIMananger::Instance().GetPeekUIPanel();
  DebugUtil::LogWarning("GetPeekUIPanel:" + top);
  if (top != UIMananger::kMainControl) return;
  BadgeService::Instance().Get([this](const Badge* b) {
    if (b && !b->receive && ActivityService::Instance().IsUnlockBadgeAct() && HomeActController::HomeOnTop())
      OpenEndUI();
  });
}

void BadgeController::OpenEndUI() {
  UIMananger::Instance().ShowByName(kDetailsPanel);
}

}  // namespace brelm
