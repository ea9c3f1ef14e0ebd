#pragma once
// The fake data service's rules for the two team events, the team badge (schedule type 3) and
// the road race (type 4), by the connection's user id: won levels count while an event runs and
// the player has a team; the badge's end reward is claimed once after the end; each road box
// (team fuel 250, 500, 800) once per member. Simulated team mates gain badges and fuel as the
// server's clock moves. Any command can be made to answer an error, to drop the connection (the
// client is then not connected) or to stay silent.
//
// The server's clock and the window of an event type are small pieces kept here until the
// shared schedule takes them over: Now(), EndOf() and Running().
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace brelm::fakes {

class TeamEvents {
 public:
  using Json = nlohmann::ordered_json;
  static constexpr int kBadgeType = 3;
  static constexpr int kRoadType = 4;
  static constexpr int32_t kRoadBoxes[3] = {250, 500, 800};

  // LoseReply: the rule runs (a claim counts), then the connection drops before the answer.
  enum class Fault { None, Error, Drop, Silent, LoseReply };

  // What the hook answers for a command; none lets the other rules answer.
  struct Answer {
    int code = 0;
    std::string msg;
    std::string data;
    bool silent = false;
    bool drop = false;
  };

  // The server's now (Unix seconds): the real clock moved by what AdvanceClock added.
  int64_t Now() const;
  void AdvanceClock(int64_t seconds);
  int64_t ClockOffset() const;
  // Stops the real clock at `unixSeconds` (AdvanceClock still moves it), so tests on a frozen
  // client clock agree with the server to the second.
  void FreezeClockAt(int64_t unixSeconds);
  // The end (Unix seconds) of the schedule's entry of `type`; none without one or when its end
  // time cannot be read (logged).
  static std::optional<int64_t> EndOf(const Json& schedule, int type);
  // The entry of `type` is open and its end lies after the server's now.
  bool Running(const Json& schedule, int type) const;

  void SetFault(const std::string& cmd, Fault fault);
  // A team mate whose badges and fuel grow by these amounts per hour of the server's clock.
  void SetMate(int64_t uid, int32_t badgesPerHour, int32_t fuelPerHour);
  void SetCounts(int64_t uid, int32_t badges, int32_t fuel);
  int32_t Badges(int64_t uid) const;
  int32_t Fuel(int64_t uid) const;
  bool BadgeClaimed(int64_t uid) const;
  std::set<int> RoadClaimed(int64_t uid) const;
  // Lets "FakeServer.AdvanceClock" {"seconds"} move the clock from a client (tests only).
  void AllowClockCommand(bool on);

  // Called first for every command, with the service's users, teams and schedule.
  std::optional<Answer> Handle(int64_t uid, const std::string& cmd, const Json& param,
                               std::map<int64_t, Json>& users, std::map<int64_t, Json>& teams,
                               const Json& schedule);

 private:
  struct Mate {
    int32_t badgesPerHour = 0, fuelPerHour = 0;
    int64_t since = 0;
  };
  int32_t BadgesLocked(int64_t uid, const Json& schedule) const;
  int32_t FuelLocked(int64_t uid, const Json& schedule) const;
  int32_t Grown(int64_t uid, int type, const Json& schedule) const;
  int64_t NowLocked() const;

  mutable std::mutex mutex_;
  int64_t offset_ = 0;
  std::optional<int64_t> frozen_;
  bool clock_command_ = false;
  std::map<std::string, Fault> faults_;
  std::map<int64_t, Mate> mates_;
  std::map<int64_t, int32_t> badges_, fuel_;
  std::set<int64_t> badge_claimed_;
  // The ranks each badge claim paid: a second claim's refusal carries them.
  std::map<int64_t, Json> badge_ranks_;
  std::map<int64_t, std::set<int>> road_claimed_;
  // The last schedule seen, so the counters asked from a test grow as the server's do.
  Json schedule_ = Json::array();
};

}  // namespace brelm::fakes
