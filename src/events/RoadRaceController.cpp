/*
 * Claims the race's three boxes from the server and pays their items out of the local box table. A
 * claim runs in a fixed order: fetch the event record for its window, register with
 * ServerClaimSettle, ask the server, report the answer, then let TakeBoxes drop what was already
 * paid before items are granted. claiming_ and the claims held by ServerClaimSettle keep a second
 * claim from starting meanwhile. SettleLost also pays through TakeBoxes, so a late settlement and
 * a normal answer do not both pay a box.
 */
#include "src/events/RoadRaceController.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/platform/log.h"
#include "src/Script/UIScript/events/UIRoadRaceStart.h"
#include "src/Script/UIScript/team/UINull.h"
#include "src/app/DebugUtil.h"
#include "src/app/PosUtil.h"
#include "src/app/ResManager.h"
#include "src/app/UIMananger.h"
#include "src/app/UnlockUtil.h"
#include "src/data/service/ActiveStateService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/RoadRaceService.h"
#include "src/events/EventReward.h"
#include "src/events/HomeActController.h"
#include "src/events/ServerClaimSettle.h"
#include "src/events/ServerEventReward.h"
#include "src/home/HomeController.h"
#include "src/shop/RewardController.h"

namespace brelm {

namespace {

constexpr const char* kRacePanel = "UIRoadRace";
constexpr int kBoxCount = 3;

bool Claimed(const std::vector<int32_t>& claimed, int index) {
  return std::find(claimed.begin(), claimed.end(), index) != claimed.end();
}

void FlyToLevelButton() {
  auto& rewards = RewardController::Instance();
  rewards.SetRewardEndPos(PosUtil::Instance().HomeLevelPos);
  rewards.SetHitObject(HomeController::Instance().LevelBtn);
}

void HideNull() {
  if (UIMananger::Instance().GetActiveByName(UINull::kName))
    UIMananger::Instance().HideByName(UINull::kName);
}

// UINull swallows taps until the pop-up's continuation lowers it; the race panel goes once the
// pop-up is up. The pop-up opens only once the blocker is up: both load their templates on later
// frames, and a blocker that arrived second would sit over the pop-up for good.
void ShowRewardPopUp() {
  UIMananger::Instance().ShowByName(UINull::kName, [](UIPanel*) {
    UIMananger::Instance().ShowByName(
        "UIReward", [](UIPanel*) { UIMananger::Instance().HideByName(kRacePanel); });
  });
}

}  // namespace

void RoadRaceController::GetData(std::function<void()> call, std::function<void()> failed) {
  if (BoxReward) {
    if (call) call();
    return;
  }
  ResManager::Instance().LoadJson<std::vector<GeneralRewardCnf>>(
      kBoxPath,
      [this, call = std::move(call)](const std::vector<GeneralRewardCnf>& rows) {
        if (rows.size() < static_cast<size_t>(kBoxCount))
          engine::Log::Error("RoadRaceController: " + std::string(kBoxPath) + " holds " +
                             std::to_string(rows.size()) +
                             " boxes of 3; the missing ones pay nothing");
        // A table with too few rows is still kept, so the boxes it does hold can pay; BoxItems
        // gives an empty list for the others.
        BoxReward = rows;
        if (call) call();
      },
      ResLoadType::ADDRESS_ABLES,
      [failed = std::move(failed)] {
        engine::Log::Error(std::string("RoadRaceController: the table ") + kBoxPath +
                           " cannot be read");
        if (failed) failed();
      });
}

void RoadRaceController::GetRankData(std::function<void(const std::vector<RoadRace>&)> call) {
  RoadRaceService::Instance().GetRank(call);
}

// Returns a copy, empty when the table is not loaded, the index has no row or the row has no
// items.
std::vector<PropsClass> RoadRaceController::BoxItems(int32_t index) const {
  if (!BoxReward || index < 0 || static_cast<size_t>(index) >= BoxReward->size()) return {};
  const auto& box = (*BoxReward)[static_cast<size_t>(index)];
  return box.PropsClass ? *box.PropsClass : std::vector<PropsClass>{};
}

// Answers 0 for a box out of reach or an unknown index, 1 for one to claim and 2 for a claimed
// one. Without an own entry a reached box also reads as 2. A total equal to the threshold is
// enough.
int RoadRaceController::BoxState(int index, int64_t total, const RoadRace* own) {
  if (index < 0 || index >= kBoxCount || total < BoxNum[index]) return 0;
  if (!own || Claimed(own->receiveBox(), index)) return 2;
  return 1;
}

bool RoadRaceController::HasOpenBox(int64_t total, const std::vector<int32_t>& claimed) {
  for (int i = 0; i < kBoxCount; ++i)
    if (total >= BoxNum[i] && !Claimed(claimed, i)) return true;
  return false;
}

// Guards twice against double pay: `seen` within one answer, MarkPaid across answers. An answer of
// 0, 2, 0 yields the items of box 0 and box 2; if box 2 was already marked for this window, just
// those of box 0.
std::vector<PropsClass> RoadRaceController::TakeBoxes(const std::string& window,
                                                      const std::vector<int32_t>& boxes) {
  std::vector<PropsClass> items;
  std::set<int32_t> seen;
  for (int32_t i : boxes) {
    if (!seen.insert(i).second) {
      engine::Log::Warning("RoadRaceController: box " + std::to_string(i) +
                           " answered twice; paid once");
      continue;
    }
    const auto box = BoxItems(i);
    if (box.empty())
      engine::Log::Error("RoadRaceController: box " + std::to_string(i) + " has no items");
    // The window is part of the key, so the same box index in another race is paid anew.
    if (!ServerClaimSettle::Instance().MarkPaid(ServerClaimSettle::Key(kType, window, i))) continue;
    items.insert(items.end(), box.begin(), box.end());
  }
  return items;
}

void RoadRaceController::SettleLost(const ServerClaim& claim, std::function<void(bool)> done) {
  GetData(
      [this, claim, done] {
        // Without this, Get could answer with an entry cached before the lost claim.
        RoadRaceService::Instance().ClearCache();
        RoadRaceService::Instance().Get([this, claim, done](const RoadRace* own) {
          if (!own) {
            done(false);
            return;
          }
          // Pays just what the claim asked for and the server now lists as claimed: a claim for 1
          // and 2 against a list of 0 and 1 pays box 1.
          std::vector<int32_t> taken;
          for (int32_t i : claim.boxes)
            if (Claimed(own->receiveBox(), i)) taken.push_back(i);
          ServerEventReward::PaySettled(TakeBoxes(claim.window, taken), kCoinReason);
          RoadRaceService::Instance().ClearCache();
          HomeActController::Instance().RefreshHomeBtn();
          // Settled even when no box was paid, since the server has answered.
          done(true);
        });
      },
      [done] { done(false); });
}

void RoadRaceController::OnClickBox(int32_t index) {
  if (!BoxReward || claiming_ || ServerClaimSettle::Instance().Holding(kType)) return;
  // Raised before the event record is requested, so a second tap while it is on its way is
  // refused.
  claiming_ = true;
  ActiveStateService::Instance().GetType(kType, [this, index](const ActiveState* a) {
    const std::string window = ServerClaimSettle::Window(a);
    // Registered before the request goes out, so a lost answer leaves a claim that SettleLost can
    // take up.
    const int64_t id = ServerClaimSettle::Instance().Begin(kType, window, {index});
    // Shared by the two callbacks below; Answered sees true only if the second one ran before the
    // first.
    auto lost = std::make_shared<bool>(false);
    RoadRaceService::Instance().Receive(
        index,
        [this, index, id, lost, window](bool ok) {
          // Released before the early returns, or a refused claim would keep blocking the boxes.
          claiming_ = false;
          ServerClaimSettle::Instance().Answered(id, *lost);
          if (!ok) return;
          auto& rewards = RewardController::Instance();
          rewards.ClearRewardList();
          const auto items = TakeBoxes(window, {index});
          if (items.empty()) return;
          EventReward::GrantAll(items, kCoinReason);
          FlyToLevelButton();
          // ShowRewardPopUp hides the race panel, so the continuation brings it back before
          // lowering the blocker, then has the home screen's red dot judged again.
          rewards.AddRewardCall([] {
            UIMananger::Instance().ShowByName(kRacePanel);
            HideNull();
            HomeController& home = HomeController::Instance();
            if (home.HomeRedDotCall) home.HomeRedDotCall();
          });
          EventReward::PushProfileAndBag();
          RoadRaceService::Instance().ClearCache();
          HomeActController::Instance().RefreshHomeBtn();
          ShowRewardPopUp();
        },
        [lost] { *lost = true; });
  });
}

void RoadRaceController::OnClickDetails() {
  UIMananger::Instance().ShowByName(UIRoadRaceStart::kName, {}, {std::any(1)});
}

void RoadRaceController::OnClickReward() {
  if (claiming_) return;
  // A claim still to be settled may cover these boxes, so the tap just closes the panel.
  if (ServerClaimSettle::Instance().Holding(kType)) {
    UIMananger::Instance().HideByName(kRacePanel);
    return;
  }
  claiming_ = true;
  // The table first: the server marks every box it answers as claimed, so the answer must find
  // the boxes' items here. The own entry tells which boxes this claim may take, should its answer
  // be lost.
  GetData(
      [this] {
        ActiveStateService::Instance().GetType(kType, [this](const ActiveState* a) {
          const std::string window = ServerClaimSettle::Window(a);
          RoadRaceService::Instance().Get([this, window](const RoadRace* own) {
            // Lists the boxes not yet claimed, reached or not, since the server decides which to
            // give. With box 0 claimed it holds 1 and 2; without an own entry, all three.
            std::vector<int32_t> boxes;
            for (int32_t i = 0; i < kBoxCount; ++i)
              if (!own || !Claimed(own->receiveBox(), i)) boxes.push_back(i);
            const int64_t id = ServerClaimSettle::Instance().Begin(kType, window, std::move(boxes));
            auto lost = std::make_shared<bool>(false);
            RoadRaceService::Instance().ReceiveAll(
                [this, id, lost, window](const std::vector<int32_t>& boxes) {
                  claiming_ = false;
                  ServerClaimSettle::Instance().Answered(id, *lost);
                  auto& rewards = RewardController::Instance();
                  rewards.ClearRewardList();
                  // Pays by the server's answer, whose `boxes` hides the outer list of the same
                  // name, already moved into Begin.
                  EventReward::GrantAll(TakeBoxes(window, boxes), kCoinReason);
                  // With nothing granted the panel closes directly. Otherwise the pop-up closes
                  // it, and unlike after a single box claim the continuation does not bring it
                  // back.
                  if (!rewards.RewardList.empty()) {
                    FlyToLevelButton();
                    rewards.AddRewardCall([] { HideNull(); });
                    EventReward::PushProfileAndBag();
                    ShowRewardPopUp();
                  } else {
                    UIMananger::Instance().HideByName(kRacePanel);
                  }
                  RoadRaceService::Instance().ClearCache();
                  HomeActController::Instance().RefreshHomeBtn();
                },
                [lost] { *lost = true; });
          });
        });
      },
      [this] {
        // Without the table nothing is claimed; the boxes stay open on the server.
        claiming_ = false;
        UIMananger::Instance().HideByName(kRacePanel);
      });
}

void RoadRaceController::CheckReceive(std::function<void(bool)> call) {
  RoadRaceService::Instance().Get([call = std::move(call)](const RoadRace* r) {
    // Counts claimed boxes alone and does not ask whether the others were reached: two claimed
    // still pass, three do not.
    bool ok = r && GameUserService::Instance().Lv() >= UnlockUtil::UnlockRoad &&
              r->receiveBox().size() < 3;
    if (call) call(ok);
  });
}

void RoadRaceController::JudgeIsPop() {
  std::string top = UIMananger::Instance().GetPeekUIPanel();
  DebugUtil::LogWarning("GetPeekUIPanel Road:" + top);
  if (top != UIMananger::kMainControl) return;
  CheckReceive([this](bool ok) {
    if (!ok) return;
    RoadRaceService::Instance().Get([this](const RoadRace* r) {
      // The stored unlock is needed besides the level that CheckReceive tests, so a race not yet
      // unlocked gets no end card.
      if (r && ActivityService::Instance().IsUnlockRoad() && HomeActController::HomeOnTop()) OpenEndUI();
    });
  });
}

void RoadRaceController::OpenEndUI() {
  if (GameUserService::Instance().TeamId() != 0) {
    UIMananger::Instance().ShowByName(UIRoadRaceStart::kName, {}, {std::any(1)});
    return;
  }
  // Without a team no card opens; the strip is redrawn instead.
  HomeActController::Instance().RefreshHomeBtn();
  DebugUtil::LogWarning("没有加入公会，不打开公路赛活动");
}

void RoadRaceController::JudgeRedDot(std::function<void(bool)> call) {
  auto& user = GameUserService::Instance();
  if (user.Lv() < UnlockUtil::UnlockRoad || user.TeamId() == 0) {
    if (call) call(false);
    return;
  }
  ActiveStateService::Instance().CheckShow(kType, [call](bool shown) {
    if (!shown) {
      if (call) call(false);
      return;
    }
    RoadRaceService::Instance().Get([call](const RoadRace* own) {
      if (!own) {
        if (call) call(false);
        return;
      }
      // Copied because the rank arrives in a later callback, when `own` may no longer be valid.
      std::vector<int32_t> claimed = own->receiveBox();
      RoadRaceService::Instance().GetRank([call, claimed](const std::vector<RoadRace>& team) {
        // Boxes open on the team's sum, not the player's own num: entries of 40, 25 and 10 make
        // 75, enough for an unclaimed box with a threshold of 75 or less.
        int64_t total = 0;
        for (const auto& e : team) total += e.num;
        if (call) call(HasOpenBox(total, claimed));
      });
    });
  });
}

}  // namespace brelm
