#include "tests/fakes/fake_team_events.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "engine/platform/log.h"

namespace brelm::fakes {
namespace {
using Json = TeamEvents::Json;
using Answer = TeamEvents::Answer;

int64_t IntOf(const Json& j, const char* key, int64_t fallback = 0) {
  if (!j.is_object()) return fallback;
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (it->is_number_integer() || it->is_number_unsigned()) return it->get<int64_t>();
  if (it->is_string()) {
    try {
      return std::stoll(it->get<std::string>());
    } catch (...) {
    }
  }
  return fallback;
}

std::string StrOf(const Json& j, const char* key) {
  if (!j.is_object()) return "";
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}

Answer Ok(const Json& data) {
  return {0, "ok", data.dump()};
}
Answer OkText(std::string text) {
  return {0, "ok", std::move(text)};
}
Answer Refuse(int code, std::string msg) {
  return {code, std::move(msg), ""};
}

int64_t TeamOf(const std::map<int64_t, Json>& users, int64_t uid) {
  auto it = users.find(uid);
  return it == users.end() ? 0 : IntOf(it->second, "TeamId");
}

std::vector<int64_t> Members(const std::map<int64_t, Json>& users, int64_t tid) {
  std::vector<int64_t> out;
  if (tid == 0) return out;
  for (const auto& [id, u] : users)
    if (IntOf(u, "TeamId") == tid) out.push_back(id);
  return out;
}

Json Row(const std::map<int64_t, Json>& users, int64_t uid, int32_t num) {
  auto it = users.find(uid);
  const Json u = it == users.end() ? Json::object() : it->second;
  std::string name = StrOf(u, "Name");
  if (name.empty()) name = "Player" + std::to_string(uid % 1000);
  return Json{{"id", uid},
              {"nickName", name},
              {"pass", u.value("pass", false)},
              {"num", num},
              {"regIcon", StrOf(u, "CityIcon")}};
}

}  // namespace

int64_t TeamEvents::NowLocked() const {
  return (frozen_ ? *frozen_ : static_cast<int64_t>(std::time(nullptr))) + offset_;
}

int64_t TeamEvents::Now() const {
  std::lock_guard lock(mutex_);
  return NowLocked();
}

void TeamEvents::FreezeClockAt(int64_t unixSeconds) {
  std::lock_guard lock(mutex_);
  frozen_ = unixSeconds;
}

void TeamEvents::AdvanceClock(int64_t seconds) {
  std::lock_guard lock(mutex_);
  offset_ += seconds;
}

int64_t TeamEvents::ClockOffset() const {
  std::lock_guard lock(mutex_);
  return offset_;
}

std::optional<int64_t> TeamEvents::EndOf(const Json& schedule, int type) {
  if (!schedule.is_array()) return std::nullopt;
  for (const Json& e : schedule) {
    if (IntOf(e, "type", -1) != type) continue;
    const std::string text = StrOf(e, "endTime");
    std::tm tm{};
    const char* rest = strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &tm);
    if (!rest || *rest != '\0') {
      engine::Log::Warning("fake backend: the end time \"" + text + "\" of event type " +
                           std::to_string(type) +
                           " cannot be read; the event counts as not running");
      return std::nullopt;
    }
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
  }
  return std::nullopt;
}

bool TeamEvents::Running(const Json& schedule, int type) const {
  auto end = EndOf(schedule, type);
  if (!end) return false;
  for (const Json& e : schedule)
    if (IntOf(e, "type", -1) == type && e.value("close", false)) return false;
  return *end > Now();
}

void TeamEvents::SetFault(const std::string& cmd, Fault fault) {
  std::lock_guard lock(mutex_);
  if (fault == Fault::None)
    faults_.erase(cmd);
  else
    faults_[cmd] = fault;
}

void TeamEvents::SetMate(int64_t uid, int32_t badgesPerHour, int32_t fuelPerHour) {
  std::lock_guard lock(mutex_);
  mates_[uid] = {badgesPerHour, fuelPerHour, NowLocked()};
}

void TeamEvents::SetCounts(int64_t uid, int32_t badges, int32_t fuel) {
  std::lock_guard lock(mutex_);
  badges_[uid] = badges;
  fuel_[uid] = fuel;
}

int32_t TeamEvents::Badges(int64_t uid) const {
  std::lock_guard lock(mutex_);
  return BadgesLocked(uid, schedule_);
}

int32_t TeamEvents::Fuel(int64_t uid) const {
  std::lock_guard lock(mutex_);
  return FuelLocked(uid, schedule_);
}

bool TeamEvents::BadgeClaimed(int64_t uid) const {
  std::lock_guard lock(mutex_);
  return badge_claimed_.count(uid) > 0;
}

std::set<int> TeamEvents::RoadClaimed(int64_t uid) const {
  std::lock_guard lock(mutex_);
  auto it = road_claimed_.find(uid);
  return it == road_claimed_.end() ? std::set<int>{} : it->second;
}

void TeamEvents::AllowClockCommand(bool on) {
  std::lock_guard lock(mutex_);
  clock_command_ = on;
}

// A mate's growth stops at the event's end: the race is over for everyone.
int32_t TeamEvents::Grown(int64_t uid, int type, const Json& schedule) const {
  auto m = mates_.find(uid);
  if (m == mates_.end()) return 0;
  auto end = EndOf(schedule, type);
  if (!end) return 0;
  const int64_t until = std::min(*end, NowLocked());
  if (until <= m->second.since) return 0;
  const int64_t rate = type == kBadgeType ? m->second.badgesPerHour : m->second.fuelPerHour;
  return static_cast<int32_t>(rate * (until - m->second.since) / 3600);
}

int32_t TeamEvents::BadgesLocked(int64_t uid, const Json& schedule) const {
  auto it = badges_.find(uid);
  return (it == badges_.end() ? 0 : it->second) + Grown(uid, kBadgeType, schedule);
}

int32_t TeamEvents::FuelLocked(int64_t uid, const Json& schedule) const {
  auto it = fuel_.find(uid);
  return (it == fuel_.end() ? 0 : it->second) + Grown(uid, kRoadType, schedule);
}

std::optional<Answer> TeamEvents::Handle(int64_t uid, const std::string& cmd, const Json& p,
                                         std::map<int64_t, Json>& users,
                                         std::map<int64_t, Json>& teams, const Json& schedule) {
  bool lose = false;
  {
    std::lock_guard lock(mutex_);
    schedule_ = schedule;
    auto f = faults_.find(cmd);
    if (f != faults_.end()) {
      switch (f->second) {
        case Fault::LoseReply:
          lose = true;
          break;
        case Fault::Error:
          return Refuse(500, "scripted error");
        case Fault::Drop:
          return Answer{0, "", "", false, true};
        case Fault::Silent:
          return Answer{0, "", "", true, false};
        case Fault::None:
          break;
      }
    }
  }
  if (lose) {
    {
      std::lock_guard lock(mutex_);
      faults_.erase(cmd);
    }
    std::optional<Answer> counted = Handle(uid, cmd, p, users, teams, schedule);
    {
      std::lock_guard lock(mutex_);
      faults_[cmd] = Fault::LoseReply;
    }
    if (!counted) return counted;
    return Answer{0, "", "", false, true};
  }
  if (cmd == "FakeServer.AdvanceClock") {
    std::lock_guard lock(mutex_);
    if (!clock_command_) return Refuse(404, "unknown command " + cmd);
    offset_ += IntOf(p, "seconds");
    return Ok(Json{{"now", NowLocked()}});
  }
  const bool badgeOn = Running(schedule, kBadgeType);
  const bool roadOn = Running(schedule, kRoadType);
  std::lock_guard lock(mutex_);
  const int64_t tid = TeamOf(users, uid);

  // Won levels: the other rules count them too, so this only adds and lets them answer.
  if (cmd == "LevelService.GameWin") {
    const int64_t cleared = IntOf(p, "ClearNum", -1);
    if (cleared >= 0 && tid != 0) {
      if (badgeOn) badges_[uid] += 1;
      if (roadOn) fuel_[uid] += static_cast<int32_t>(cleared);
    }
    return std::nullopt;
  }

  auto byCount = [&](std::vector<int64_t> ids, bool badge) {
    std::stable_sort(ids.begin(), ids.end(), [&](int64_t a, int64_t b) {
      return badge ? BadgesLocked(a, schedule) > BadgesLocked(b, schedule)
                   : FuelLocked(a, schedule) > FuelLocked(b, schedule);
    });
    return ids;
  };
  auto teamBadge = [&](int64_t team) {
    auto ids = Members(users, team);
    if (ids.empty()) return static_cast<int32_t>(IntOf(teams[team], "badge"));
    int32_t sum = 0;
    for (int64_t id : ids) sum += BadgesLocked(id, schedule);
    return sum;
  };

  // ---- the team badge ----
  if (cmd == "BadgeService.Get") {
    Json e = Row(users, uid, BadgesLocked(uid, schedule));
    e["receive"] = badge_claimed_.count(uid) > 0;
    e["receiveTeam"] = badge_claimed_.count(uid) > 0;
    return Ok(e);
  }
  if (cmd == "BadgeService.Rank") {
    if (IntOf(p, "teamId") != tid) return Refuse(403, "not your team");
    Json list = Json::array();
    for (int64_t id : byCount(Members(users, tid), true))
      list.push_back(Row(users, id, BadgesLocked(id, schedule)));
    return Ok(list);
  }
  if (cmd == "TeamService.QueryTeamBadge") {
    std::vector<Json> list;
    for (auto& [id, t] : teams) {
      Json row = t;
      row["badge"] = teamBadge(id);
      list.push_back(row);
    }
    std::stable_sort(list.begin(), list.end(), [](const Json& a, const Json& b) {
      return IntOf(a, "badge") > IntOf(b, "badge");
    });
    return Ok(Json(list));
  }
  if (cmd == "BadgeService.Receive") {
    if (!EndOf(schedule, kBadgeType)) return Refuse(404, "no badge event");
    if (badgeOn) return Refuse(403, "the event is still running");
    if (badge_claimed_.count(uid)) {
      Answer taken = Refuse(409, "already received");
      if (auto r = badge_ranks_.find(uid); r != badge_ranks_.end()) taken.data = r->second.dump();
      return taken;
    }
    if (tid == 0) return Ok(Json::object());
    badge_claimed_.insert(uid);
    const auto mates = byCount(Members(users, tid), true);
    Json ranks = Json::object();
    ranks["userRank"] =
        static_cast<int>(std::find(mates.begin(), mates.end(), uid) - mates.begin());
    int teamRank = 0;
    const int32_t mine = teamBadge(tid);
    for (auto& [other, t] : teams)
      if (other != tid && teamBadge(other) > mine) ++teamRank;
    ranks["teamRank"] = teamRank;
    badge_ranks_[uid] = ranks;
    return Ok(ranks);
  }

  // ---- the road race ----
  auto teamFuel = [&] {
    int64_t sum = 0;
    for (int64_t id : Members(users, tid)) sum += FuelLocked(id, schedule);
    return sum;
  };
  auto claimedText = [&] {
    const auto& got = road_claimed_[uid];
    return Json(std::vector<int>(got.begin(), got.end())).dump();
  };
  if (cmd == "RoadRaceService.Get") {
    Json e = Row(users, uid, FuelLocked(uid, schedule));
    e["receive"] = claimedText();
    return Ok(e);
  }
  if (cmd == "RoadRaceService.Rank") {
    if (IntOf(p, "teamId") != tid) return Refuse(403, "not your team");
    Json list = Json::array();
    for (int64_t id : byCount(Members(users, tid), false))
      list.push_back(Row(users, id, FuelLocked(id, schedule)));
    return Ok(list);
  }
  if (cmd == "RoadRaceService.Receive") {
    const int64_t index = IntOf(p, "index", -1);
    const bool ok = EndOf(schedule, kRoadType) && tid != 0 && index >= 0 && index < 3 &&
                    teamFuel() >= kRoadBoxes[index] &&
                    road_claimed_[uid].insert(static_cast<int>(index)).second;
    return OkText(ok ? "true" : "false");
  }
  if (cmd == "RoadRaceService.ReceiveAll") {
    Json got = Json::array();
    if (EndOf(schedule, kRoadType) && tid != 0) {
      const int64_t total = teamFuel();
      for (int i = 0; i < 3; ++i)
        if (total >= kRoadBoxes[i] && road_claimed_[uid].insert(i).second) got.push_back(i);
    }
    return Ok(got);
  }
  return std::nullopt;
}

}  // namespace brelm::fakes
