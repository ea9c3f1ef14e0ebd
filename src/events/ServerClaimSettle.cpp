/*
 * Keeps a claim on record from before it is sent until its outcome is known, and sends unanswered
 * ones to the controller of their event type. Begin stores the claim and puts its id in busy_;
 * Answered releases it and either drops the record or starts Settle. Settle hands the stored
 * claims outside busy_ to SettleOne, whose done callback drops a settled claim or counts a try and
 * schedules another pass. busy_ lives only in memory, so after a restart a stored claim is free to
 * be picked up by the next Settle.
 */
#include "src/events/ServerClaimSettle.h"

#include "engine/loop/loop.h"
#include "src/app/DebugUtil.h"
#include "src/data/backend/ZoltData.h"
#include "src/data/service/ServerClaimService.h"
#include "src/events/BadgeController.h"
#include "src/events/BrelmPlantController.h"
#include "src/events/FlyController.h"
#include "src/events/RoadRaceController.h"
#include "src/events/TrophyController.h"
#include "src/team/FreeEneController.h"

namespace brelm {

std::string ServerClaimSettle::Window(const ActiveState* state) {
  return state ? ActiveState::EndText(*state) : std::string();
}

// A negative box leaves the third part off, while box 0 keeps it: type 4 in window W gives 4|W,
// and with box 0 it gives 4|W|0. The direct payment and the settling must build the key from the
// same window text, or MarkPaid would not see that they pay the same thing.
std::string ServerClaimSettle::Key(int32_t type, const std::string& window, int32_t box) {
  std::string key = std::to_string(type) + "|" + window;
  if (box >= 0) key += "|" + std::to_string(box);
  return key;
}

std::string ServerClaimSettle::RaceKey(int64_t race) {
  // Without the race's id every race would share one key; such races are not marked.
  return race == 0 ? std::string() : "2|race " + std::to_string(race);
}

int64_t ServerClaimSettle::Begin(ServerClaim claim) {
  const int64_t id = ServerClaimService::Instance().Open(std::move(claim));
  // Marked busy before the caller sends the request, so a pass started for another claim leaves
  // this one alone until Answered.
  busy_.insert(id);
  return id;
}

int64_t ServerClaimSettle::Begin(int32_t type, const std::string& window, std::vector<int32_t> boxes) {
  ServerClaim claim;
  claim.type = type;
  claim.window = window;
  claim.boxes = std::move(boxes);
  return Begin(std::move(claim));
}

void ServerClaimSettle::Answered(int64_t id, bool lost) {
  // Released first, since the Settle below skips ids still in busy_.
  busy_.erase(id);
  if (!lost) {
    ServerClaimService::Instance().Drop(id);
    return;
  }
  DebugUtil::LogWarning("ServerClaimSettle: claim " + std::to_string(id) +
                        " got no answer; the event's state is asked what it took");
  Settle();
}

bool ServerClaimSettle::Holding(int32_t type) {
  if (!ServerClaimService::Instance().HasOpen(type)) return false;
  DebugUtil::LogWarning("ServerClaimSettle: a claim of event " + std::to_string(type) +
                        " whose answer was lost is settled first");
  Settle();
  return true;
}

bool ServerClaimSettle::MarkPaid(const std::string& key) {
  if (ServerClaimService::Instance().MarkPaid(key)) return true;
  DebugUtil::LogError("ServerClaimSettle: " + key + " is paid already; nothing is paid");
  return false;
}

size_t ServerClaimSettle::Waiting() { return ServerClaimService::Instance().OpenClaims().size(); }

void ServerClaimSettle::Reset() {
  busy_.clear();
  if (retry_) engine::CancelInvoke(retry_);
  retry_ = 0;
}

void ServerClaimSettle::Retry() {
  if (retry_) return;
  retry_ = engine::Invoke(kRetrySeconds, [this] {
    // Zeroed before Settle, because Retry returns early while retry_ is set and the pass could not
    // schedule the next one.
    retry_ = 0;
    Settle();
  });
}

void ServerClaimSettle::Settle() {
  // A copy, as done can drop claims from the store while the loop runs, at once for an unknown
  // type.
  const auto open = ServerClaimService::Instance().OpenClaims();
  if (open.empty()) return;
  // Starts a reconnect when the socket is gone; the retry finds it open.
  if (!ZoltData::Instance().CheckConnect()) {
    Retry();
    return;
  }
  for (const ServerClaim& c : open)
    if (!busy_.count(c.id)) SettleOne(c);
}

void ServerClaimSettle::SettleOne(const ServerClaim& claim) {
  const int64_t id = claim.id;
  busy_.insert(id);
  auto done = [this, id](bool settled) {
    busy_.erase(id);
    auto& store = ServerClaimService::Instance();
    if (settled) {
      store.Drop(id);
      return;
    }
    // With a limit of 40, a count of 39 still schedules a retry and 40 drops the claim unpaid. A
    // pass that stops at the connection check in Settle counts no try.
    if (store.CountTry(id) >= kMaxTries) {
      DebugUtil::LogError("ServerClaimSettle: claim " + std::to_string(id) +
                          " could not be settled; given up");
      store.Drop(id);
      return;
    }
    Retry();
  };
  switch (claim.type) {
    case TrophyController::kType:
      TrophyController::Instance().SettleLost(claim, done);
      return;
    case FlyController::kType:
      FlyController::Instance().SettleLost(claim, done);
      return;
    case BadgeController::kType:
      BadgeController::Instance().SettleLost(claim, done);
      return;
    case RoadRaceController::kType:
      RoadRaceController::Instance().SettleLost(claim, done);
      return;
    case BrelmPlantController::kType:
      BrelmPlantController::Instance().SettleLost(claim, done);
      return;
    case FreeEneController::kClaimType:
      FreeEneController::Instance().SettleLost(claim, done);
      return;
    default:
      DebugUtil::LogError("ServerClaimSettle: a stored claim of unknown event " +
                          std::to_string(claim.type) + " is dropped");
      done(true);
  }
}

}  // namespace brelm
