/*
 * Answers the live-event commands from memory: Handle takes the lock, registers the player,
 * applies a set fault or passes the command to Rule, which works on the Player record and the
 * schedule. Nothing runs on a timer. Rivals' cups and steps are worked out from the clock whenever
 * they are asked for, and a race is found to have ended only when Settle looks at it. Public
 * methods take mutex_ once and the private helpers expect it held, so a helper that called a
 * public locking method would deadlock.
 */
#include "tests/fakes/fake_events.h"

#include <algorithm>
#include <ctime>

#include "engine/platform/log.h"
#include "tests/fakes/fake_fields.h"

namespace brelm::fakes {
namespace {

using Json = FakeEvents::Json;
using Reply = FakeEvents::Reply;

constexpr int64_t kWeek = 7 * 86400;
// Simulated players' ids start here. In the cup, an id minus this base gives back the rival's
// index, which picks the name and icon.
constexpr int64_t kRivalBase = 9000000000;
constexpr int kCupType = 1, kFlyType = 2, kPlantType = 5;

// The fourth value is Reply::silent; drop keeps its default of false. Ok sends JSON, while OkText
// sends the text exactly as given.
Reply Ok(const Json& data) { return {0, "ok", data.dump(), false}; }
Reply OkText(std::string text) { return {0, "ok", std::move(text), false}; }
Reply Fail(int code, std::string msg) { return {code, std::move(msg), "", false}; }

const std::vector<std::string> kNames = {
    "Mara",  "Tobi",  "Lena",  "Yusuf", "Aiko", "Pedro", "Ines",  "Oskar", "Nadia", "Chen",
    "Rosa",  "Emil",  "Farah", "Ivo",   "Jade", "Kofi",  "Lotte", "Milan", "Noor",  "Pia"};
const std::vector<std::string> kIcons = {"cn", "us", "de", "fr", "br", "jp", "eg", "in"};

}  // namespace

FakeEvents::FakeEvents() : names_(kNames) {
  epoch_ = NowLocked();
  schedule_ = Json::array();
  // Five events open for a week.
  for (int type = 1; type <= 5; ++type)
    schedule_.push_back(Json{{"type", type}, {"close", false}, {"endTime", LocalTimeText(epoch_ + kWeek)},
                             {"timeZone", "+08:00"}});
}

// The clock is called with mutex_ held, so it must not call back into this object. Rivals set off
// again from the new clock's now, which overwrites an earlier SetRivalsStart. The schedule's end
// times and the offset stay as they were, so a clock far from real time usually needs SetEnd as
// well.
void FakeEvents::SetClock(std::function<int64_t()> now) {
  std::lock_guard lock(mutex_);
  clock_ = std::move(now);
  epoch_ = NowLocked();
}

int64_t FakeEvents::NowLocked() const {
  return (clock_ ? clock_() : static_cast<int64_t>(std::time(nullptr))) + offset_.load();
}

int64_t FakeEvents::Now() const {
  std::lock_guard lock(mutex_);
  return NowLocked();
}

// Needs no lock because offset_ is atomic. Only the clock moves, not epoch_ or a race's start, so
// rivals gain the cups and steps of the skipped time.
void FakeEvents::AdvanceClock(int64_t seconds) { offset_ += seconds; }

int64_t FakeEvents::ClockOffset() const { return offset_.load(); }

void FakeEvents::AllowClockCommand(bool on) { clock_command_ = on; }

// ---- the schedule ----

void FakeEvents::SetSchedule(const Json& list) {
  std::lock_guard lock(mutex_);
  schedule_ = list;
}

// The reference points into schedule_ and holds only until the schedule next changes, so callers
// use it at once under the lock. A missing type is added open for a week, which means
// SetClosed(type, false) on a removed event starts it again.
Json& FakeEvents::EntryRef(int type) {
  if (!schedule_.is_array()) schedule_ = Json::array();
  for (Json& e : schedule_)
    if (IntOf(e, "type", 0) == type) return e;
  schedule_.push_back(Json{{"type", type}, {"close", false}, {"endTime", LocalTimeText(NowLocked() + kWeek)},
                           {"timeZone", "+08:00"}});
  return schedule_.back();
}

// Gives a copy, or a null Json when the type is not scheduled; callers tell the two apart with
// is_object().
Json FakeEvents::EntryOf(int type) const {
  if (schedule_.is_array())
    for (const Json& e : schedule_)
      if (IntOf(e, "type", 0) == type) return e;
  return Json();
}

int64_t FakeEvents::EndSeconds(const Json& entry) const {
  return ParseLocalTimeText(StrOf(entry, "endTime")).value_or(0);  // an end that cannot be read has passed
}

void FakeEvents::SetEnd(int type, int64_t end) {
  std::lock_guard lock(mutex_);
  EntryRef(type)["endTime"] = LocalTimeText(end);
}

void FakeEvents::SetClosed(int type, bool close) {
  std::lock_guard lock(mutex_);
  EntryRef(type)["close"] = close;
}

void FakeEvents::Remove(int type) {
  std::lock_guard lock(mutex_);
  if (!schedule_.is_array()) return;
  Json kept = Json::array();
  for (const Json& e : schedule_)
    if (IntOf(e, "type", 0) != type) kept.push_back(e);
  schedule_ = kept;
}

FakeEvents::Json FakeEvents::Schedule() const {
  std::lock_guard lock(mutex_);
  return schedule_;
}

bool FakeEvents::Running(int type) const {
  std::lock_guard lock(mutex_);
  Json e = EntryOf(type);
  // The end second itself no longer counts: an event ending at 1000 runs at 999 and not at 1000.
  return e.is_object() && !e.value("close", false) && EndSeconds(e) > NowLocked();
}

std::optional<int64_t> FakeEvents::EndOf(int type) const {
  std::lock_guard lock(mutex_);
  Json e = EntryOf(type);
  // The close flag and the clock play no part here: a closed or past event still gives its end.
  if (!e.is_object()) return std::nullopt;
  const std::string text = StrOf(e, "endTime");
  auto end = ParseLocalTimeText(text);
  if (!end)
    engine::Log::Warning("fake backend: the end time \"" + text + "\" of event type " +
                         std::to_string(type) + " cannot be read; the event counts as not running");
  return end;
}

void FakeEvents::SetFault(const std::string& cmd, Fault fault) {
  std::lock_guard lock(mutex_);
  faults_.Set(cmd, fault);
}

// ---- the players ----

FakeEvents::Player& FakeEvents::P(int64_t uid, const Json* user) {
  // try_emplace leaves a known player untouched, so starting counts reach only players first seen
  // after SetStartingCounts. References to map entries stay valid when other players are added.
  auto [it, fresh] = players_.try_emplace(uid);
  Player& p = it->second;
  if (fresh) {
    p.cups = start_cups_;
    p.water = start_water_;
    if (start_steps_ > 0) {
      // This race is made before the name and icon are filled in below; FlyingService.Rank copies
      // them into it later.
      p.race = NewRace(uid, p);
      p.race->own = start_steps_;
    }
  }
  if (user && user->is_object()) {
    p.name = StrOf(*user, "Name");
    p.icon = StrOf(*user, "CityIcon");
  }
  return p;
}

void FakeEvents::SetCupRivals(int count) {
  std::lock_guard lock(mutex_);
  cup_rivals_ = std::max(0, count);
}

void FakeEvents::SetRivalNames(std::vector<std::string> names) {
  std::lock_guard lock(mutex_);
  // names_ must never be empty, since its size is used as a divisor when names are picked.
  names_ = names.empty() ? kNames : std::move(names);
}

void FakeEvents::SetRivalsStart(int64_t unix) {
  std::lock_guard lock(mutex_);
  epoch_ = unix;
}

void FakeEvents::SetStartingCounts(int32_t cups, int32_t water, int32_t race_steps) {
  std::lock_guard lock(mutex_);
  start_cups_ = cups;
  start_water_ = water;
  start_steps_ = race_steps;
}

void FakeEvents::SetCups(int64_t uid, int32_t cups) {
  std::lock_guard lock(mutex_);
  P(uid).cups = cups;
}

void FakeEvents::SetWater(int64_t uid, int32_t water) {
  std::lock_guard lock(mutex_);
  P(uid).water = water;
}

void FakeEvents::SetRaceSteps(int64_t uid, int32_t steps) {
  std::lock_guard lock(mutex_);
  Player& p = P(uid);
  if (!p.race) p.race = NewRace(uid, p);
  p.race->own = steps;
  // The time is stamped once, on first reaching the win, because Settle compares it with the
  // rivals' finishing times.
  if (steps >= kRaceSteps && p.race->own_reached == 0) p.race->own_reached = NowLocked();
}

int32_t FakeEvents::Cups(int64_t uid) const {
  std::lock_guard lock(mutex_);
  // The getters look up with find, not P, so reading never creates a player. Someone not seen yet
  // reads as 0 even when starting counts are set.
  auto it = players_.find(uid);
  return it == players_.end() ? 0 : it->second.cups;
}

int32_t FakeEvents::Water(int64_t uid) const {
  std::lock_guard lock(mutex_);
  auto it = players_.find(uid);
  return it == players_.end() ? 0 : it->second.water;
}

int32_t FakeEvents::RaceSteps(int64_t uid) const {
  std::lock_guard lock(mutex_);
  auto it = players_.find(uid);
  return it == players_.end() || !it->second.race ? 0 : it->second.race->own;
}

int FakeEvents::CupPlace(int64_t uid) const {
  std::lock_guard lock(mutex_);
  auto table = CupTable(uid);
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].first == uid) return static_cast<int>(i);
  return -1;
}

int FakeEvents::CupClaims(int64_t uid) const {
  std::lock_guard lock(mutex_);
  auto it = players_.find(uid);
  return it == players_.end() ? 0 : it->second.cup_claims;
}

int FakeEvents::RaceClaims(int64_t uid) const {
  std::lock_guard lock(mutex_);
  auto it = players_.find(uid);
  return it == players_.end() ? 0 : it->second.race_claims;
}

int FakeEvents::RacesWon(int64_t uid) const {
  std::lock_guard lock(mutex_);
  auto it = players_.find(uid);
  return it == players_.end() ? 0 : it->second.races_won;
}

std::set<int> FakeEvents::PlantBoxes(int64_t uid) const {
  std::lock_guard lock(mutex_);
  auto it = players_.find(uid);
  return it == players_.end() ? std::set<int>{} : it->second.plant_boxes;
}

// ---- the cup: rivals gain a cup every few minutes until the cup ends ----

int32_t FakeEvents::RivalCups(int i) const {
  int64_t until = NowLocked();
  Json e = EntryOf(kCupType);
  // Counts freeze at the cup's end, so the places no longer shift while players come to claim.
  if (e.is_object()) until = std::min(until, EndSeconds(e));
  // Rival 3 has a pace of 240 + 291 = 531 seconds and a head of 21 % 5 = 1; an hour after epoch_
  // that is 1 + 3600 / 531 = 7 cups.
  const int64_t pace = 240 + (i * 97) % 900;  // seconds a cup
  const int32_t head = (i * 7) % 5;
  return head + static_cast<int32_t>(std::max<int64_t>(0, until - epoch_) / pace);
}

std::vector<std::pair<int64_t, int32_t>> FakeEvents::CupTable(int64_t uid) const {
  std::vector<std::pair<int64_t, int32_t>> table;
  auto me = players_.find(uid);
  // The player must go in first: the stable sort keeps insertion order among equal counts. A row's
  // index after sorting is the place, from 0.
  table.push_back({uid, me == players_.end() ? 0 : me->second.cups});
  for (int i = 0; i < cup_rivals_; ++i) table.push_back({kRivalBase + i, RivalCups(i)});
  // The player stays ahead of rivals on the same count.
  std::stable_sort(table.begin(), table.end(), [](auto& a, auto& b) { return a.second > b.second; });
  return table;
}

// ---- the race: four rivals climb a step every few minutes; the first at the win ends it ----

FakeEvents::Race FakeEvents::NewRace(int64_t uid, const Player& p) {
  Race r;
  // Ids run across all players. They also vary the names, paces and heads, so successive races
  // differ without any random numbers.
  r.id = next_race_++;
  r.start = NowLocked();
  r.racers.push_back({uid, p.name, p.icon, 0});
  // Race 1 gets paces 450, 570, 690 and 810 with heads 1, 2, 3 and 0. Its first rival needs 14
  // more steps and so wins after 14 * 450 = 6300 seconds.
  for (int k = 0; k < kRacers - 1; ++k) {
    const int n = static_cast<int>((r.id * 3 + k) % names_.size());
    // Distinct paces, so two rivals never reach the win in the same second.
    r.racers.push_back({kRivalBase + 1000 + r.id * 10 + k, names_[n], kIcons[(r.id + k) % kIcons.size()],
                        420 + 120 * k + (r.id % 3) * 30, static_cast<int32_t>((r.id + k) % 4)});
  }
  return r;
}

// Only the player's steps are stored; a rival's follow from the time `at`, capped at the win and
// never below the head.
int32_t FakeEvents::Steps(const Race& r, size_t i, int64_t at) const {
  if (i == 0) return r.own;
  const Racer& who = r.racers[i];
  return static_cast<int32_t>(
      std::min<int64_t>(kRaceSteps, who.head + std::max<int64_t>(0, at - r.start) / who.pace));
}

void FakeEvents::Settle(Race& r) const {
  // Once set, the end is final, so a later finisher cannot change the result.
  if (r.ended) return;
  // A player short of the win counts as never finishing. The end is the moment the first racer got
  // there, not the moment of this call: race 1 first looked at after 7000 seconds still ends at
  // 6300.
  int64_t first = r.own >= kRaceSteps ? r.own_reached : INT64_MAX;
  for (size_t i = 1; i < r.racers.size(); ++i)
    first = std::min(first, r.start + (kRaceSteps - r.racers[i].head) * r.racers[i].pace);
  if (first <= NowLocked()) r.ended = first;
}

int FakeEvents::Winner(const Race& r) const {
  if (!r.ended) return -1;
  // The player is tested first and so wins a tie with a rival in the same second.
  if (r.own >= kRaceSteps && r.own_reached <= *r.ended) return 0;
  for (size_t i = 1; i < r.racers.size(); ++i)
    if (Steps(r, i, *r.ended) >= kRaceSteps) return static_cast<int>(i);
  return -1;
}

// ---- the commands ----

std::optional<Reply> FakeEvents::Handle(int64_t uid, const std::string& cmd, const Json& param,
                                        const Json& user) {
  std::lock_guard lock(mutex_);
  P(uid, &user);
  Reply r;
  // Error, Disconnect and Silent return before Rule, so no claim or win is counted. The player has
  // already been registered above.
  switch (const Fault fault = faults_.Of(cmd)) {
    case Fault::Error: return Fail(500, "server error");
    case Fault::Disconnect: r.drop = true; return r;
    case Fault::Silent: r.silent = true; return r;
    case Fault::LoseReply:
    case Fault::LateReply:
      // The rule runs first so that its claim counts. With nullopt there is no answer here to
      // lose, so the fault is not applied: a GameWin is counted and then passed on as usual.
      if (!Rule(uid, cmd, param)) return std::nullopt;
      (fault == Fault::LoseReply ? r.drop : r.silent) = true;
      return r;
    case Fault::None: break;
  }
  return Rule(uid, cmd, param);
}

std::optional<Reply> FakeEvents::Rule(int64_t uid, const std::string& cmd, const Json& param) {
  Player& me = P(uid);
  // Repeats the test of Running(), which would lock mutex_ a second time.
  auto running = [this](int type) {
    Json e = EntryOf(type);
    return e.is_object() && !e.value("close", false) && EndSeconds(e) > NowLocked();
  };

  if (cmd == "ActiveStateService.Query") return Ok(schedule_);
  if (cmd == "FakeServer.AdvanceClock") {
    if (!clock_command_) return Fail(404, "unknown command " + cmd);
    // Without "seconds" the clock stays put, and the reply just tells the time.
    offset_ += IntOf(param, "seconds", 0);
    return Ok(Json{{"now", NowLocked()}});
  }

  if (cmd == "LevelService.GameWin") {
    const int64_t cleared = IntOf(param, "ClearNum", -1);
    if (cleared < 0) return std::nullopt;  // the common rule refuses it
    if (running(kCupType)) me.cups += 1;
    if (running(kPlantType)) me.water += static_cast<int32_t>(cleared);
    if (running(kFlyType)) {
      if (!me.race) me.race = NewRace(uid, me);
      // Settling before the step closes a race that a rival has already won, so this win adds
      // nothing to it.
      Settle(*me.race);
      if (!me.race->ended && !me.race->claimed && me.race->own < kRaceSteps) {
        if (++me.race->own >= kRaceSteps) me.race->own_reached = NowLocked();
        // Settling again ends the race at once when this was the player's last step.
        Settle(*me.race);
      }
    }
    return std::nullopt;
  }

  // The trophy cup.
  if (cmd == "BrelmCupService.Get") {
    if (!EntryOf(kCupType).is_object()) return Ok(Json());
    auto table = CupTable(uid);
    int place = 0;
    while (place < static_cast<int>(table.size()) && table[place].first != uid) ++place;
    return Ok(Json{{"id", uid}, {"receive", me.cup_claimed}, {"nickName", me.name}, {"pass", false},
                   {"num", me.cups}, {"rank", place}, {"regIcon", me.icon}});
  }
  if (cmd == "BrelmCupService.Rank") {
    Json list = Json::array();
    if (!EntryOf(kCupType).is_object()) return Ok(list);
    auto table = CupTable(uid);
    for (size_t i = 0; i < table.size(); ++i) {
      auto [id, num] = table[i];
      const bool own = id == uid;
      // Meaningful for rivals only; in the player's own row the checks on `own` keep it from being
      // used as an index.
      const int r = static_cast<int>(id - kRivalBase);
      list.push_back(Json{{"id", id}, {"receive", own && me.cup_claimed},
                          {"nickName", own ? me.name : names_[r % names_.size()]},
                          {"pass", !own && r % 6 == 1}, {"num", num}, {"rank", i},
                          {"regIcon", own ? me.icon : kIcons[r % kIcons.size()]}});
    }
    return Ok(list);
  }
  if (cmd == "BrelmCupService.Receive") {
    Json e = EntryOf(kCupType);
    if (!e.is_object()) return Fail(404, "no cup event");
    // Claims open once the cup has ended or been closed. cup_claimed is never reset, so moving the
    // end later does not allow a second claim.
    if (running(kCupType)) return Fail(409, "the cup still runs");
    if (me.cup_claimed) return Fail(409, "already received");
    me.cup_claimed = true;
    ++me.cup_claims;
    // The answer is the place as plain text, "0" for the first.
    auto table = CupTable(uid);
    for (size_t i = 0; i < table.size(); ++i)
      if (table[i].first == uid) return OkText(std::to_string(i));
    return OkText("-1");
  }

  // The flying race.
  if (cmd == "FlyingService.Rank") {
    Json list = Json::array();
    if (!me.race) {
      // Looking at the ranking starts a race while the event runs; afterwards a player without one
      // gets an empty list.
      if (!running(kFlyType)) return Ok(list);
      me.race = NewRace(uid, me);
    }
    Race& r = *me.race;
    Settle(r);
    // An ended race is shown as it stood at its end: in race 1, at 6300 seconds, the second rival
    // stays at 2 + 6300 / 570 = 13 steps.
    const int64_t at = r.ended ? *r.ended : NowLocked();
    r.racers[0].name = me.name;
    r.racers[0].icon = me.icon;
    for (size_t i = 0; i < r.racers.size(); ++i)
      list.push_back(Json{{"id", r.id}, {"otherId", r.racers[i].uid}, {"end", r.ended.has_value()},
                          {"nickName", r.racers[i].name}, {"pass", i == 2},
                          {"num", Steps(r, i, at)}, {"rank", 0}, {"regIcon", r.racers[i].icon}});
    return Ok(list);
  }
  if (cmd == "FlyingService.Receive") {
    if (!me.race) return OkText("false");
    Race& r = *me.race;
    Settle(r);
    // An unfinished race can be claimed once the event is over, but then has no winner and adds
    // nothing to races_won.
    if (r.claimed || (!r.ended && running(kFlyType))) return OkText("false");
    r.claimed = true;
    ++me.race_claims;
    // The winner must be read before the next line, which may overwrite the race that r refers to.
    if (Winner(r) == 0) ++me.races_won;
    // While the event lasts the next race starts at once.
    if (running(kFlyType)) me.race = NewRace(uid, me);
    return OkText("true");
  }

  // Plant growth.
  if (cmd == "BrelmPlantService.Get") {
    if (!EntryOf(kPlantType).is_object()) return Ok(Json());
    // The claimed boxes go out twice, as an array and as the same array in text form, in ascending
    // order.
    Json boxes(std::vector<int>(me.plant_boxes.begin(), me.plant_boxes.end()));
    return Ok(Json{{"TargetNum", me.water}, {"GetBox", boxes}, {"box", boxes.dump()}});
  }
  if (cmd == "BrelmPlantService.Receive") {
    const int64_t index = IntOf(param, "index", -1);
    if (index < 0 || index >= 3) return Fail(400, "no such box");
    // With 600 water, boxes 0 and 1 (200 and 500) open and box 2 (1000) is refused. Only the water
    // decides, not whether the event still runs.
    if (me.water < kPlantBoxes[index]) return Fail(409, "box not open");
    // The insert both checks and records the claim; it fails when the box is already in the set.
    if (!me.plant_boxes.insert(static_cast<int>(index)).second) return Fail(409, "already claimed");
    return OkText("");
  }
  if (cmd == "BrelmPlantService.ReceiveAll") {
    Json got = Json::array();
    // Lists only boxes newly claimed by this call: with 600 water and box 0 already taken the
    // answer is [1], and a repeat gives an empty list. The water test must come first, or closed
    // boxes would be recorded as claimed.
    for (int i = 0; i < 3; ++i)
      if (me.water >= kPlantBoxes[i] && me.plant_boxes.insert(i).second) got.push_back(i);
    return Ok(got);
  }
  return std::nullopt;
}

}  // namespace brelm::fakes
