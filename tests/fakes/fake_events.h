#pragma once
// The fake data service's live events: the schedule (one entry per event type, each end
// movable), and the trophy cup, the flying race and plant growth played against simulated
// players that move as the server's clock runs. Claims are the server's to allow, by the
// connection's user id: each box, rank or race pays once, a second claim gets the refusal.
//
// The server's clock is real time unless a test hands in its own (the game's virtual clock,
// shared with a child process), moved on by what AdvanceClock added. It is the one clock of
// every event: other event files of the fake service read it through Now() and the schedule
// through Running() and EndOf().
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/fakes/fake_backend.h"
#include "tests/fakes/fake_faults.h"

namespace brelm::fakes {

class FakeEvents {
 public:
  using Json = nlohmann::ordered_json;
  using Reply = FakeBackend::Reply;

  using Fault = fakes::Fault;

  // The plant's boxes open at this much water.
  static constexpr int32_t kPlantBoxes[3] = {200, 500, 1000};
  // The steps that win a flying race.
  static constexpr int32_t kRaceSteps = 15;
  static constexpr int kRacers = 5;

  FakeEvents();

  // ---- the clock ----
  // Unix seconds of the server; `now` replaces the real clock (empty: the real clock again).
  void SetClock(std::function<int64_t()> now);
  int64_t Now() const;
  // Moves the server's clock on by `seconds`, whichever clock runs it; the moves add up.
  void AdvanceClock(int64_t seconds);
  int64_t ClockOffset() const;
  // Lets "FakeServer.AdvanceClock" {"seconds"} move the clock from a client (tests only).
  void AllowClockCommand(bool on);

  // ---- the schedule ----
  // Replaces the whole schedule with `list` as sent (bad entries included).
  void SetSchedule(const Json& list);
  // The entry of `type` ends at Unix second `end` (added, open, when missing).
  void SetEnd(int type, int64_t end);
  // The entry of `type` ends `seconds` from the server's now.
  void SetEndIn(int type, int64_t seconds) { SetEnd(type, Now() + seconds); }
  void SetClosed(int type, bool close);
  void Remove(int type);
  // The entry of `type` exists, is open and ends after now.
  bool Running(int type) const;
  // The end of `type` in Unix seconds; none when it is not scheduled or its end time cannot be
  // read (logged).
  std::optional<int64_t> EndOf(int type) const;
  // The whole schedule as the game is sent it.
  Json Schedule() const;

  // ---- faults ----
  void SetFault(const std::string& cmd, Fault fault);

  // ---- the players ----
  // How many simulated players stand in the cup's ranking (20 by default; thousands for a
  // test of a long list).
  void SetCupRivals(int count);
  // Their names come from this list, in turn (markup included, to prove it is shown as is).
  void SetRivalNames(std::vector<std::string> names);
  // When the rivals set off (their counts grow from then); the clock's now by default.
  void SetRivalsStart(int64_t unix);
  // What a player the server has not seen yet starts with (race steps in a first race).
  void SetStartingCounts(int32_t cups, int32_t water, int32_t race_steps = 0);
  void SetCups(int64_t uid, int32_t cups);
  void SetWater(int64_t uid, int32_t water);
  // The player's steps in the current race (a race starts when missing).
  void SetRaceSteps(int64_t uid, int32_t steps);

  int32_t Cups(int64_t uid) const;
  int32_t Water(int64_t uid) const;
  int32_t RaceSteps(int64_t uid) const;
  // The player's place (from 0) in the cup ranking as it stands.
  int CupPlace(int64_t uid) const;
  // Claims the server allowed.
  int CupClaims(int64_t uid) const;
  int RaceClaims(int64_t uid) const;
  int RacesWon(int64_t uid) const;
  std::set<int> PlantBoxes(int64_t uid) const;

  // The command's answer, or nullopt when the command is not one of these events'. `user` is
  // the player's record (name and city icon). "LevelService.GameWin" is counted here and then
  // left to the other rules (nullopt), so that every event sees the win.
  std::optional<Reply> Handle(int64_t uid, const std::string& cmd, const Json& param, const Json& user);

 private:
  struct Racer {
    int64_t uid = 0;
    std::string name;
    std::string icon;
    int64_t pace = 0;  // seconds a step (simulated players)
    int32_t head = 0;  // steps already climbed when the player joined
  };
  struct Race {
    int64_t id = 0;
    int64_t start = 0;
    std::vector<Racer> racers;  // the player first
    int32_t own = 0;            // the player's steps
    int64_t own_reached = 0;    // when the player reached the win
    std::optional<int64_t> ended;
    bool claimed = false;
  };
  struct Player {
    int32_t cups = 0;
    int32_t water = 0;
    bool cup_claimed = false;
    int cup_claims = 0;
    int race_claims = 0;
    int races_won = 0;
    std::set<int> plant_boxes;
    std::optional<Race> race;
    std::string name;
    std::string icon;
  };

  // The clock, with mutex_ held.
  int64_t NowLocked() const;
  Json EntryOf(int type) const;
  Json& EntryRef(int type);
  int64_t EndSeconds(const Json& entry) const;
  std::optional<Reply> Rule(int64_t uid, const std::string& cmd, const Json& param);
  Player& P(int64_t uid, const Json* user = nullptr);

  // The cup.
  int32_t RivalCups(int i) const;
  std::vector<std::pair<int64_t, int32_t>> CupTable(int64_t uid) const;
  // The race.
  Race NewRace(int64_t uid, const Player& p);
  int32_t Steps(const Race& r, size_t i, int64_t at) const;
  void Settle(Race& r) const;
  int Winner(const Race& r) const;

  mutable std::mutex mutex_;
  std::function<int64_t()> clock_;
  std::atomic<int64_t> offset_{0};
  std::atomic<bool> clock_command_{false};
  Json schedule_;
  FaultTable faults_;
  std::map<int64_t, Player> players_;
  int cup_rivals_ = 20;
  std::vector<std::string> names_;
  int64_t next_race_ = 1;
  int64_t epoch_ = 0;  // when the rivals set off
  int32_t start_cups_ = 0, start_water_ = 0, start_steps_ = 0;
};

}  // namespace brelm::fakes
