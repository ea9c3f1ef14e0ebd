/*
 * Sends the player from the gift list to the team page or the purchase panel, and claims energy
 * gifts from the service. ClaimGift records the claim before sending it and closes the record when
 * the answer comes; SettleLost decides an unanswered claim by checking whether the gift is still
 * listed. Both ask MarkPaid with the same gift key before adding energy, which keeps one gift from
 * paying twice.
 */
#include "src/team/FreeEneController.h"

#include <any>
#include <algorithm>
#include <memory>

#include "engine/platform/log.h"
#include "src/Script/UIScript/team/UIFreeEnergy.h"
#include "src/app/ComUtil.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/FreeEneService.h"
#include "src/data/service/GameUserService.h"
#include "src/events/ServerClaimSettle.h"
#include "src/ui/SCUtil.h"
#include "src/ui/SrcollRectUpdata.h"

namespace brelm {

void FreeEneController::Get(const std::function<void(const std::vector<FreeEne>&)>& call) {
  FreeEneService::Instance().Get(call);
}

void FreeEneController::OnClickJoin() {
  UIMananger::Instance().Hide<UIFreeEnergy>();
  SrcollRectUpdata* bar = SCUtil::srcollRectUpdata.Get();
  if (!bar) {
    engine::Log::Warning("FreeEneController: the pager's tab bar is not up; no page turn");
    return;
  }
  bar->SetPageIndex(kTeamPage);
}

void FreeEneController::OnRequestEnergy() {
  OnClickJoin();
  if (SetUnionShowIndex) {
    SetUnionShowIndex(kChatView);
  } else {
    engine::Log::Warning("FreeEneController: the team page is not up; it stays on its own view");
  }
}

bool FreeEneController::EnergyCanRise() {
  // Checked before the cap, so the unlimited tip wins when both hold.
  if (TimeUtil::IsFreePhy) {
    ComUtil::Tips("无限体力中", 1);
    return false;
  }
  if (GameUserService::Instance().Energy() >= TimeUtil::MaxPhyNum) {
    ComUtil::Tips("体力已满", 1);
    return false;
  }
  return true;
}

void FreeEneController::OnClickBuyEnergy() {
  UIMananger::Instance().ShowByName("UIPropsPurchase", {}, {std::any(kEnergyId)});
}

void FreeEneController::ClaimGift(int64_t id, std::function<void(bool)> answered) {
  // While a claim of this type is held, another tap gets false without a request.
  if (ServerClaimSettle::Instance().Holding(kClaimType)) {
    if (answered) answered(false);
    return;
  }
  ServerClaim claim;
  claim.type = kClaimType;
  claim.gift = id;
  // Begun before the request leaves, so a claim that never gets an answer still has a record to
  // settle.
  const int64_t claimId = ServerClaimSettle::Instance().Begin(claim);
  // Shared by both callbacks: the failure one sets it and the answer one reads it, so the failure
  // has to be reported first.
  auto lost = std::make_shared<bool>(false);
  FreeEneService::Instance().Receive(
      id,
      [id, claimId, lost, answered](bool ok) {
        ServerClaimSettle::Instance().Answered(claimId, *lost);
        if (ok && ServerClaimSettle::Instance().MarkPaid(ServerClaimSettle::GiftKey(id))) {
          GameUserService& user = GameUserService::Instance();
          user.AddEnergy(1, kClaimReason);
          user.SynCacheData();
        }
        if (answered) answered(ok);
      },
      [lost] { *lost = true; });
}

void FreeEneController::SettleLost(const ServerClaim& claim, std::function<void(bool)> done) {
  auto failed = std::make_shared<bool>(false);
  FreeEneService::Instance().Get(
      [claim, done, failed](const std::vector<FreeEne>& list) {
        // A failed fetch also delivers an empty list, which without this flag would look like a
        // taken gift and pay out.
        if (*failed) {
          done(false);
          return;
        }
        // For gift 7, a list of 5 and 9 means it was taken, so one energy is added; a list of 5
        // and 7 means it was not, and nothing is paid. Either way the claim is settled with true.
        const bool waiting = std::any_of(list.begin(), list.end(), [&](const FreeEne& g) { return g.id == claim.gift; });
        if (!waiting && ServerClaimSettle::Instance().MarkPaid(ServerClaimSettle::GiftKey(claim.gift))) {
          GameUserService& user = GameUserService::Instance();
          user.AddEnergy(1, kClaimReason);
          user.SynCacheData();
        }
        done(true);
      },
      [failed] { *failed = true; });
}

}  // namespace brelm
