#pragma once
// The gift list's ways out to other screens: the page of teams (to join one or to ask team mates
// for energy) and the energy purchase panel; and the gift list itself, asked of the data service
// each time (nothing is cached).
#include <functional>
#include <vector>

#include "src/app/BaseController.h"
#include "src/data/model/FreeEne.h"
#include "src/data/model/ServerClaim.h"

namespace brelm {

class FreeEneController : public BaseController<FreeEneController> {
 public:
  static constexpr int kTeamPage = 3;
  // The team page's view where team mates are asked for energy.
  static constexpr int kChatView = 4;
  static constexpr int kEnergyId = 10006;
  // Stored gift claims whose answer was lost carry this in place of an event type.
  static constexpr int32_t kClaimType = 100;
  static constexpr const char* kClaimReason = "免费体力";

  // Switches the page of teams to one of its views; the team page sets it when it comes up.
  // Unset, asking for energy only turns the pager (and logs).
  inline static std::function<void(int)> SetUnionShowIndex;

  // The gifts waiting for the player; an empty list when not connected (at once) or on an error.
  void Get(const std::function<void(const std::vector<FreeEne>&)>& call);
  void OnClickJoin();
  void OnRequestEnergy();
  void OnClickBuyEnergy();
  // Takes gift `id`: one energy when the service allows it, then `answered` with whether it
  // did. A claim whose answer is lost is settled later; none leaves while one waits.
  void ClaimGift(int64_t id, std::function<void(bool)> answered);
  // A gift claim whose answer was lost: a gift gone from the list was taken, and its energy is
  // granted once. `done` with false when the list could not be had (tried again later).
  void SettleLost(const ServerClaim& claim, std::function<void(bool)> done);

  // The refill and purchase buttons refuse alike while energy cannot go up (unlimited energy
  // runs, or it is at the cap), with a tip of 1 s; true when the tap may go on.
  static bool EnergyCanRise();
};

}  // namespace brelm
