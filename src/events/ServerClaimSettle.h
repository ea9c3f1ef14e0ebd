#pragma once
// Claims of the server-held events whose answer is lost. A claim is stored before it leaves;
// its answer drops it again. When no answer comes (the connection went, the time-out passed)
// the back end may well have counted it, so it stays stored, new claims of that event wait, and
// once the service is reachable again the event's own state is asked what the claim took: what
// was taken and never paid is paid once, and what was not taken can be claimed again. Every
// payment marks its key paid in the same stored record, so nothing is paid twice, whatever the
// order of answers, settles and restarts.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "src/app/Singleton.h"
#include "src/data/model/ActiveState.h"
#include "src/data/model/ServerClaim.h"

namespace brelm {

class ServerClaimSettle : public Singleton<ServerClaimSettle> {
 public:
  // Settling attempts without an answer before a claim is given up (logged).
  static constexpr int32_t kMaxTries = 40;
  // Seconds of game time between attempts while claims wait.
  static constexpr double kRetrySeconds = 2.0;

  // The event window a claim belongs to: the schedule's end of the event.
  static std::string Window(const ActiveState* state);
  // Keys of what a claim pays.
  static std::string Key(int32_t type, const std::string& window, int32_t box = -1);
  static std::string RaceKey(int64_t race);
  static std::string GiftKey(int64_t gift) { return "gift " + std::to_string(gift); }

  // Stores `claim` before it is sent; answers its id.
  int64_t Begin(ServerClaim claim);
  // The same for a claim of event `type` in `window` that may take `boxes`.
  int64_t Begin(int32_t type, const std::string& window, std::vector<int32_t> boxes = {});
  // Its answer came: a plain answer drops it, a lost one keeps it and starts settling.
  void Answered(int64_t id, bool lost);
  // A lost claim of `type` waits for its settling: no new claim of that event may leave. The
  // caller ends its flow as for a claim that paid nothing; settling is started.
  bool Holding(int32_t type);
  // Marks `key` paid; false when it already was, then the caller pays nothing.
  bool MarkPaid(const std::string& key);
  // Settles every waiting claim that is not on its way now; reconnects first when needed and
  // tries again later while any waits.
  void Settle();
  size_t Waiting();

  // Tests and a restart in place: forgets what is on its way (the stored claims stay).
  void Reset();

 private:
  friend class Singleton<ServerClaimSettle>;
  ServerClaimSettle() = default;
  void SettleOne(const ServerClaim& claim);
  void Retry();

  std::set<int64_t> busy_;  // claims whose request or settling is on its way
  uint64_t retry_ = 0;      // the scheduled retry
};

}  // namespace brelm
