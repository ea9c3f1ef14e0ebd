#pragma once
// The fake data service's rules for the two team events, the team badge (schedule type 3) and
// the road race (type 4), by the connection's user id: won levels count while an event runs and
// the player has a team; the badge's end reward is claimed once after the end; each road box
// (team fuel 250, 500, 800) once per member. Simulated team mates gain badges and fuel as the
// server's clock moves. Any command can be made to answer an error, to drop the connection (the
// client is then not connected) or to stay silent.
//
// The windows and the clock are the shared schedule's (FakeEvents): moving its clock moves the
// mates and ends the events.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/fakes/fake_faults.h"

namespace brelm::fakes {

class FakeEvents;

class TeamEvents {
 public:
  using Json = nlohmann::ordered_json;
  static constexpr int kBadgeType = 3;
  static constexpr int kRoadType = 4;
  static constexpr int32_t kRoadBoxes[3] = {250, 500, 800};

  using Fault = fakes::Fault;

  // What the hook answers for a command; none lets the other rules answer.
  struct Answer {
    int code = 0;
    std::string msg;
    std::string data;
    bool silent = false;
    bool drop = false;
  };

  explicit TeamEvents(const FakeEvents& schedule) : schedule_(schedule) {}

  void SetFault(const std::string& cmd, Fault fault);
  // A team mate whose badges and fuel grow by these amounts per hour of the server's clock.
  void SetMate(int64_t uid, int32_t badgesPerHour, int32_t fuelPerHour);
  void SetCounts(int64_t uid, int32_t badges, int32_t fuel);
  int32_t Badges(int64_t uid) const;
  int32_t Fuel(int64_t uid) const;
  bool BadgeClaimed(int64_t uid) const;
  std::set<int> RoadClaimed(int64_t uid) const;

  // Called first for every command, with the service's users and teams.
  std::optional<Answer> Handle(int64_t uid, const std::string& cmd, const Json& param,
                               std::map<int64_t, Json>& users, std::map<int64_t, Json>& teams);

 private:
  struct Mate {
    int32_t badgesPerHour = 0, fuelPerHour = 0;
    int64_t since = 0;
  };
  int32_t BadgesLocked(int64_t uid) const;
  int32_t FuelLocked(int64_t uid) const;
  int32_t Grown(int64_t uid, int type) const;

  const FakeEvents& schedule_;
  mutable std::mutex mutex_;
  FaultTable faults_;
  std::map<int64_t, Mate> mates_;
  std::map<int64_t, int32_t> badges_, fuel_;
  std::set<int64_t> badge_claimed_;
  // The ranks each badge claim paid: a second claim's refusal carries them.
  std::map<int64_t, Json> badge_ranks_;
  std::map<int64_t, std::set<int>> road_claimed_;
};

}  // namespace brelm::fakes
