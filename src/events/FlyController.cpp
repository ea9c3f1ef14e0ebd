/*
 * Closes a race between several entrants: decides when it is over, sends the claim, pays the
 * player's win and picks the panel that follows. ClaimEnd registers the claim with
 * ServerClaimSettle before it calls FlyService, and a positive answer leads through FinishReward
 * to PayWin. A claim whose answer was lost goes through SettleLost, which ends in the same PayWin.
 * Both paths meet at MarkPaid, keyed by the race's id, and need the reward table loaded before
 * they can pay.
 */
#include "src/events/FlyController.h"

#include <memory>

#include "src/Script/UIScript/events/UIActFlyStart.h"
#include "src/app/DebugUtil.h"
#include "src/app/ResManager.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActiveStateService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/FlyService.h"
#include "src/data/service/GameUserService.h"
#include "src/events/EventTime.h"
#include "src/events/HomeActController.h"
#include "src/events/ServerClaimSettle.h"
#include "src/events/ServerEventReward.h"
#include "src/level/LevelController.h"
#include "src/shop/RewardController.h"

namespace brelm {

namespace {
constexpr const char* kRacePanel = "UIActFly";
}

bool FlyController::Running(const ActiveState* state) {
  // Exactly 0 seconds left counts as over, and so does a missing entry.
  return state && !state->close && EventTime::LeftSeconds(*state) > 0;
}

bool FlyController::ShouldClaim(const std::vector<Flying>& race, const ActiveState* state) {
  if (race.empty()) return false;
  // A missing schedule entry does not end a race by itself; then the first entrant's `end` flag
  // alone decides.
  return race.front().end || (state && !Running(state));
}

const Flying* FlyController::Winner(const std::vector<Flying>& race, int32_t winLv) {
  // Takes the first match in list order, not the highest count: with winLv 10 and counts 8, 11 and
  // 12, the entrant with 11 wins.
  for (const Flying& f : race)
    if (f.num >= winLv) return &f;
  return nullptr;
}

bool FlyController::EndWorthShowing(const std::vector<Flying>& race) {
  bool moved = false;
  for (const Flying& f : race) moved = moved || f.num >= 1;
  return race.size() >= 5 && moved;
}

void FlyController::Start(const std::vector<std::any>& param) {
  (void)param;
  UIMananger::Instance().ShowByName(kRacePanel);
}

void FlyController::GetFlys(std::function<void(const std::vector<Flying>&)> call) {
  FlyService::Instance().Get(call);
}

void FlyController::GetCnfData(std::function<void()> call, std::function<void()> failed) {
  if (generalRewardCnf) {
    if (call) call();
    return;
  }
  ResManager::Instance().LoadJson<std::vector<GeneralRewardCnf>>(
      kRewardPath,
      [this, call = std::move(call), failed](const std::vector<GeneralRewardCnf>& rows) {
        // An empty table is not stored, so the next call tries the load again; of a filled one the
        // first row alone is kept.
        if (rows.empty()) {
          DebugUtil::LogError("FlyController: the race's reward table is empty");
          if (failed) failed();
          return;
        }
        generalRewardCnf = rows.front();
        if (call) call();
      },
      ResLoadType::ADDRESS_ABLES, [failed] {
        DebugUtil::LogError("FlyController: the race's reward table cannot be read");
        if (failed) failed();
      });
}

void FlyController::FinishReward(const Flying& winner) {
  // Both values are copied out now, because `winner` points into the list held by the claim's
  // callback and may be gone when the schedule answers.
  const bool own = winner.otherId == GameUserService::Instance().Uid();
  const int64_t race = winner.id;
  ActiveStateService::Instance().GetType(kType, [this, own, race](const ActiveState* a) {
    const bool running = Running(a);
    auto& ui = UIMananger::Instance();
    if (!own) {
      if (!running) {
        ui.HideByName(kRacePanel);
        return;
      }
      ui.ShowByName(UIActFlyStart::kName, [](UIPanel*) { UIMananger::Instance().HideByName(kRacePanel); });
      return;
    }
    // The race panel loaded the table before it claimed, so this pays at once.
    GetCnfData([this, running, race] {
      // False here means there is nothing to show, for instance because the race was marked paid
      // before, so the panel closes with no reward pop-up.
      if (!PayWin(race, false)) {
        UIMananger::Instance().HideByName(kRacePanel);
        return;
      }
      ServerEventReward::Show(
          [running] {
            if (running) UIMananger::Instance().ShowByName(UIActFlyStart::kName);
          },
          kRacePanel);
    });
  });
}

bool FlyController::PayWin(int64_t race, bool settled) {
  // The table is tested first: without it MarkPaid does not run, and the race is not marked with
  // nothing paid out.
  if (!generalRewardCnf || !ServerClaimSettle::Instance().MarkPaid(ServerClaimSettle::RaceKey(race))) return false;
  std::vector<PropsClass> items = generalRewardCnf->PropsClass.value_or(std::vector<PropsClass>{});
  if (settled) {
    ServerEventReward::PaySettled(items, kCoinReason);
    return true;
  }
  RewardController::Instance().ClearRewardList();
  ServerEventReward::Grant(items, kCoinReason);
  ServerEventReward::Push({true, true});
  return true;
}

void FlyController::ClaimEnd(const std::vector<Flying>& race) {
  if (race.empty() || ServerClaimSettle::Instance().Holding(kType)) return;
  const Flying* w = Winner(race, WinLv);
  ServerClaim claim;
  claim.type = kType;
  // Taken from the first entrant, while FinishReward uses the winner's id. Both must be the same
  // number for MarkPaid to recognise one race on both paths.
  claim.race = race.front().id;
  // Settled before the request goes out, since SettleLost relies on it at a time when the list may
  // already show another race.
  claim.won = w && w->otherId == GameUserService::Instance().Uid();
  const int64_t id = ServerClaimSettle::Instance().Begin(claim);
  // Set by the second callback and read by the first, so it tells a lost answer from a refusal
  // only when the second callback runs first.
  auto lost = std::make_shared<bool>(false);
  FlyService::Instance().Receive(
      [this, race, id, lost](bool ok) {
        // Comes before the early return, so a refused claim is reported as answered too.
        ServerClaimSettle::Instance().Answered(id, *lost);
        if (!ok) return;
        if (const Flying* winner = Winner(race, WinLv)) FinishReward(*winner);
        FlyService::Instance().ClearCache();
        HomeActController::Instance().RefreshHomeBtn();
      },
      [lost] { *lost = true; });
}

// The table is loaded first because `settled` ignores PayWin's result: with no table it would
// answer true although nothing was paid.
void FlyController::SettleLost(const ServerClaim& claim, std::function<void(bool)> done) {
  GetCnfData(
      [this, claim, done] {
        // Dropped before the read, so that the race ids are not compared against a list kept from
        // before the claim.
        FlyService::Instance().ClearCache();
        FlyService::Instance().Get([this, claim, done](const std::vector<Flying>& now) {
          if (now.empty()) {
            done(false);
            return;
          }
          auto settled = [this, claim, done] {
            // A race that was not won skips the payment but still counts as settled and answers
            // true.
            if (claim.won) PayWin(claim.race, true);
            FlyService::Instance().ClearCache();
            HomeActController::Instance().RefreshHomeBtn();
            done(true);
          };
          // The back end starts the next race only once the last one is claimed.
          if (claim.race != 0 && now.front().id != claim.race) {
            // With a claim for race 7 and a list that now shows race 8, the payment follows
            // without a second request. A claim with race 0 cannot be compared and goes on to the
            // second request.
            settled();
            return;
          }
          // The same race, over: a second claim takes it now or is refused as taken already.
          auto lost = std::make_shared<bool>(false);
          FlyService::Instance().Receive(
              [settled, done, lost](bool) {
                // Lost once more: nothing is marked or paid, and the caller learns that the claim
                // is still open.
                if (*lost) {
                  done(false);
                  return;
                }
                settled();
              },
              [lost] { *lost = true; });
        });
      },
      [done] { done(false); });
}

void FlyController::OnClickDetails() { UIMananger::Instance().ShowByName(UIActFlyStart::kName); }

void FlyController::OnClickFlyClose() { UIMananger::Instance().HideByName(kRacePanel); }

void FlyController::OnClickStart() {
  ActiveStateService::Instance().GetType(kType, [this](const ActiveState* a) {
    if (Running(a)) {
      std::function<void()> close = [] {
        UIMananger::Instance().HideByName(UIActFlyStart::kName);
        UIMananger::Instance().HideByName(kRacePanel);
      };
      LevelController::Instance().Start({std::any(close)});
      return;
    }
    // The event ended while the card was open, so the player goes back to the race panel instead
    // of into a level.
    UIMananger::Instance().HideByName(UIActFlyStart::kName);
    Start({});
  });
}

void FlyController::JudgeIsPop() {
  std::string top = UIMananger::Instance().GetPeekUIPanel();
  DebugUtil::LogWarning("GetPeekUIPanel Fly:" + top);
  if (top != UIMananger::kMainControl) return;
  FlyService::Instance().Get([this](const std::vector<Flying>& list) {
    // The home screen is tested again because the list may arrive later, when another panel could
    // already cover it.
    if (EndWorthShowing(list) && ActivityService::Instance().IsUnlockFlyAct() && HomeActController::HomeOnTop())
      OpenEndUI();
  });
}

void FlyController::OpenEndUI() { UIMananger::Instance().ShowByName(UIActFlyStart::kName); }

}  // namespace brelm
