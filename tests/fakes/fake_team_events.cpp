/*
 * Answers the badge and road race commands from counts held per user id. Handle runs first for a
 * command: it applies a scripted fault, adds to the counts on a won level, or answers a list or a
 * claim, and returns nullopt where other rules should answer. A count is a stored number plus a
 * mate's growth, worked out from the schedule's clock at each read, so nothing has to tick. Team
 * membership comes from the users map passed in, while counts, claims and faults sit behind one
 * mutex.
 */
#include "tests/fakes/fake_team_events.h"

#include <algorithm>
#include <vector>

#include "tests/fakes/fake_events.h"
#include "tests/fakes/fake_fields.h"

namespace brelm::fakes {
namespace {
using Json = TeamEvents::Json;
using Answer = TeamEvents::Answer;

Answer Ok(const Json& data) {
  return {0, "ok", data.dump()};
}
Answer OkText(std::string text) {
  return {0, "ok", std::move(text)};
}
Answer Refuse(int code, std::string msg) {
  return {code, std::move(msg), ""};
}

// 0 stands for no team, and also for a user id that is not in the map.
int64_t TeamOf(const std::map<int64_t, Json>& users, int64_t uid) {
  auto it = users.find(uid);
  return it == users.end() ? 0 : IntOrTextOf(it->second, "TeamId");
}

// Ids come out in ascending order, as the map holds them; the stable sorts below rely on this to
// break ties. Team 0 has no members, so players without a team are not grouped together.
std::vector<int64_t> Members(const std::map<int64_t, Json>& users, int64_t tid) {
  std::vector<int64_t> out;
  if (tid == 0) return out;
  for (const auto& [id, u] : users)
    if (IntOrTextOf(u, "TeamId") == tid) out.push_back(id);
  return out;
}

Json Row(const std::map<int64_t, Json>& users, int64_t uid, int32_t num) {
  auto it = users.find(uid);
  const Json u = it == users.end() ? Json::object() : it->second;
  std::string name = StrOf(u, "Name");
  // A user without a name still gets a label: uid 20001 becomes "Player1".
  if (name.empty()) name = "Player" + std::to_string(uid % 1000);
  return Json{{"id", uid},
              {"nickName", name},
              {"pass", u.value("pass", false)},
              {"num", num},
              {"regIcon", StrOf(u, "CityIcon")}};
}

}  // namespace

void TeamEvents::SetFault(const std::string& cmd, Fault fault) {
  std::lock_guard lock(mutex_);
  faults_.Set(cmd, fault);
}

void TeamEvents::SetMate(int64_t uid, int32_t badgesPerHour, int32_t fuelPerHour) {
  std::lock_guard lock(mutex_);
  // Setting a mate again restarts the growth from now; what had grown before is not kept in
  // badges_ or fuel_.
  mates_[uid] = {badgesPerHour, fuelPerHour, schedule_.Now()};
}

void TeamEvents::SetCounts(int64_t uid, int32_t badges, int32_t fuel) {
  std::lock_guard lock(mutex_);
  badges_[uid] = badges;
  fuel_[uid] = fuel;
}

int32_t TeamEvents::Badges(int64_t uid) const {
  std::lock_guard lock(mutex_);
  return BadgesLocked(uid);
}

int32_t TeamEvents::Fuel(int64_t uid) const {
  std::lock_guard lock(mutex_);
  return FuelLocked(uid);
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

// A mate's growth stops at the event's end: the race is over for everyone.
int32_t TeamEvents::Grown(int64_t uid, int type) const {
  // Growth runs from the moment SetMate was called up to the event's end or now, whichever is
  // earlier, and is 0 when the schedule has no event of this type.
  auto m = mates_.find(uid);
  if (m == mates_.end()) return 0;
  auto end = schedule_.EndOf(type);
  if (!end) return 0;
  const int64_t until = std::min(*end, schedule_.Now());
  if (until <= m->second.since) return 0;
  const int64_t rate = type == kBadgeType ? m->second.badgesPerHour : m->second.fuelPerHour;
  // The 64-bit product is taken before the division, which drops fractions: 10 an hour over 5400
  // seconds gives 15, over 300 seconds gives 0.
  return static_cast<int32_t>(rate * (until - m->second.since) / 3600);
}

// The caller holds mutex_. It is not recursive, so the rules in Handle must use this and
// FuelLocked, not the public Badges and Fuel.
int32_t TeamEvents::BadgesLocked(int64_t uid) const {
  auto it = badges_.find(uid);
  return (it == badges_.end() ? 0 : it->second) + Grown(uid, kBadgeType);
}

int32_t TeamEvents::FuelLocked(int64_t uid) const {
  auto it = fuel_.find(uid);
  return (it == fuel_.end() ? 0 : it->second) + Grown(uid, kRoadType);
}

std::optional<Answer> TeamEvents::Handle(int64_t uid, const std::string& cmd, const Json& p,
                                         std::map<int64_t, Json>& users,
                                         std::map<int64_t, Json>& teams) {
  // LoseReply and LateReply still carry out the command and spoil just its answer; the other
  // faults return before any count or claim changes.
  Fault lose = Fault::None;
  {
    std::lock_guard lock(mutex_);
    switch (const Fault fault = faults_.Of(cmd)) {
      case Fault::LoseReply:
      case Fault::LateReply:
        lose = fault;
        break;
      case Fault::Error:
        return Refuse(500, "scripted error");
      case Fault::Disconnect:
        return Answer{0, "", "", false, true};
      case Fault::Silent:
        return Answer{0, "", "", true, false};
      case Fault::None:
        break;
    }
  }
  if (lose != Fault::None) {
    {
      std::lock_guard lock(mutex_);
      faults_.Set(cmd, Fault::None);
    }
    // With the fault lifted, the second call goes through the normal rules. Neither lock may be
    // held here, since that call locks mutex_ itself. The fault is put back afterwards, so it
    // stays until SetFault changes it.
    std::optional<Answer> counted = Handle(uid, cmd, p, users, teams);
    {
      std::lock_guard lock(mutex_);
      faults_.Set(cmd, lose);
    }
    if (!counted) return counted;
    return lose == Fault::LoseReply ? Answer{0, "", "", false, true} : Answer{0, "", "", true, false};
  }
  const bool badgeOn = schedule_.Running(kBadgeType);
  const bool roadOn = schedule_.Running(kRoadType);
  std::lock_guard lock(mutex_);
  const int64_t tid = TeamOf(users, uid);

  // Won levels: the other rules count them too, so this only adds and lets them answer.
  if (cmd == "LevelService.GameWin") {
    // A win without a usable ClearNum reads as -1 and counts for nothing. With both events
    // running, ClearNum 12 adds one badge and 12 fuel.
    const int64_t cleared = IntOrTextOf(p, "ClearNum", -1);
    if (cleared >= 0 && tid != 0) {
      if (badgeOn) badges_[uid] += 1;
      if (roadOn) fuel_[uid] += static_cast<int32_t>(cleared);
    }
    return std::nullopt;
  }

  // Highest count first; equal counts keep ascending uid order.
  auto byCount = [&](std::vector<int64_t> ids, bool badge) {
    std::stable_sort(ids.begin(), ids.end(), [&](int64_t a, int64_t b) {
      return badge ? BadgesLocked(a) > BadgesLocked(b)
                   : FuelLocked(a) > FuelLocked(b);
    });
    return ids;
  };
  auto teamBadge = [&](int64_t team) {
    auto ids = Members(users, team);
    // A team with no members among the users shows its stored badge number. The lookup would
    // insert an unknown team, but callers pass a key of teams or the claimant's own team, which
    // has a member.
    if (ids.empty()) return static_cast<int32_t>(IntOrTextOf(teams[team], "badge"));
    int32_t sum = 0;
    for (int64_t id : ids) sum += BadgesLocked(id);
    return sum;
  };

  // ---- the team badge ----
  if (cmd == "BadgeService.Get") {
    Json e = Row(users, uid, BadgesLocked(uid));
    e["receive"] = badge_claimed_.count(uid) > 0;
    e["receiveTeam"] = badge_claimed_.count(uid) > 0;
    return Ok(e);
  }
  if (cmd == "BadgeService.Rank") {
    // A player without a team who sends no teamId matches 0 with 0 and gets an empty list.
    if (IntOrTextOf(p, "teamId") != tid) return Refuse(403, "not your team");
    Json list = Json::array();
    for (int64_t id : byCount(Members(users, tid), true))
      list.push_back(Row(users, id, BadgesLocked(id)));
    return Ok(list);
  }
  if (cmd == "TeamService.QueryTeamBadge") {
    std::vector<Json> list;
    for (auto& [id, t] : teams) {
      // The sum goes into a copy, so the stored team keeps its own badge number.
      Json row = t;
      row["badge"] = teamBadge(id);
      list.push_back(row);
    }
    std::stable_sort(list.begin(), list.end(), [](const Json& a, const Json& b) {
      return IntOrTextOf(a, "badge") > IntOrTextOf(b, "badge");
    });
    return Ok(Json(list));
  }
  if (cmd == "BadgeService.Receive") {
    if (!schedule_.EndOf(kBadgeType)) return Refuse(404, "no badge event");
    if (badgeOn) return Refuse(403, "the event is still running");
    if (badge_claimed_.count(uid)) {
      Answer taken = Refuse(409, "already received");
      // The ranks are those saved at the claim, even if counts have changed since.
      if (auto r = badge_ranks_.find(uid); r != badge_ranks_.end()) taken.data = r->second.dump();
      return taken;
    }
    // Leaving before the insert keeps the claim open for a player who joins a team later.
    if (tid == 0) return Ok(Json::object());
    badge_claimed_.insert(uid);
    const auto mates = byCount(Members(users, tid), true);
    Json ranks = Json::object();
    // Ranks count from 0, so the best member has 0.
    ranks["userRank"] =
        static_cast<int>(std::find(mates.begin(), mates.end(), uid) - mates.begin());
    int teamRank = 0;
    const int32_t mine = teamBadge(tid);
    // Only teams with strictly more badges push the rank down: 30 against 50, 30 and 10 gives 1.
    for (auto& [other, t] : teams)
      if (other != tid && teamBadge(other) > mine) ++teamRank;
    ranks["teamRank"] = teamRank;
    badge_ranks_[uid] = ranks;
    return Ok(ranks);
  }

  // ---- the road race ----
  auto teamFuel = [&] {
    int64_t sum = 0;
    for (int64_t id : Members(users, tid)) sum += FuelLocked(id);
    return sum;
  };
  auto claimedText = [&] {
    const auto& got = road_claimed_[uid];
    // The field is JSON text inside a string, in ascending order: boxes 0 and 2 give "[0,2]".
    return Json(std::vector<int>(got.begin(), got.end())).dump();
  };
  if (cmd == "RoadRaceService.Get") {
    Json e = Row(users, uid, FuelLocked(uid));
    e["receive"] = claimedText();
    return Ok(e);
  }
  if (cmd == "RoadRaceService.Rank") {
    if (IntOrTextOf(p, "teamId") != tid) return Refuse(403, "not your team");
    Json list = Json::array();
    for (int64_t id : byCount(Members(users, tid), false))
      list.push_back(Row(users, id, FuelLocked(id)));
    return Ok(list);
  }
  if (cmd == "RoadRaceService.Receive") {
    const int64_t index = IntOrTextOf(p, "index", -1);
    // The insert stands last so that a box is recorded only once the other conditions hold; it
    // fails for a box already taken. Claims are open while the race still runs.
    const bool ok = schedule_.EndOf(kRoadType) && tid != 0 && index >= 0 && index < 3 &&
                    teamFuel() >= kRoadBoxes[index] &&
                    road_claimed_[uid].insert(static_cast<int>(index)).second;
    return OkText(ok ? "true" : "false");
  }
  if (cmd == "RoadRaceService.ReceiveAll") {
    Json got = Json::array();
    if (schedule_.EndOf(kRoadType) && tid != 0) {
      // Lists just the boxes taken by this call: with 600 fuel and box 0 claimed before, the
      // answer is [1].
      const int64_t total = teamFuel();
      for (int i = 0; i < 3; ++i)
        if (total >= kRoadBoxes[i] && road_claimed_[uid].insert(i).second) got.push_back(i);
    }
    return Ok(got);
  }
  return std::nullopt;
}

}  // namespace brelm::fakes
