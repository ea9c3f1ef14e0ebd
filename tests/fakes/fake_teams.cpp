/*
 * Checks team and chat commands before the common handler sees them, and answers the member and
 * chat lists itself. HandleTeams works on references to the backend's own users, teams and chats;
 * its checks return a refusal, or nullopt to let the command go on. It does not carry out joins,
 * team changes, messages or helps, so a command that passes here has not yet changed a user, a
 * team or a chat entry.
 */
#include "tests/fakes/fake_teams.h"

#include <algorithm>
#include <ctime>

#include "tests/fakes/fake_fields.h"

namespace brelm::fakes {
namespace {
using Json = FakeBackend::Json;
using Reply = FakeBackend::Reply;

Reply Refuse(int code, std::string msg) { return {code, std::move(msg), "", false}; }

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is two bytes but counts
// 1. The limits thus treat scripts alike.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// True for an empty string too; only ASCII white space counts as blank.
bool Blank(const std::string& s) {
  for (unsigned char c : s)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
  return true;
}

std::string Today() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

// A team's settings as sent by CreateTeam and UpdTeam; the text is stored as the player typed it.
std::optional<Reply> CheckTeamFields(const Json& p) {
  if (!p.is_object()) return Refuse(400, "no team");
  std::string name = StrOf(p, "name");
  if (CodePoints(name) > kFakeTeamNameMax) return Refuse(400, "team name too long");
  // A missing name passes, so an update may send just the fields it changes; a name that is
  // present but not text reads as empty and is refused.
  if (p.contains("name") && (name.empty() || Blank(name))) return Refuse(400, "a team needs a name");
  if (CodePoints(StrOf(p, "desc")) > kFakeTeamDescMax) return Refuse(400, "description too long");
  if (p.contains("levelLimit")) {
    // The fallback of -1 makes a limit that is not a number fail the range check; 0 and 60
    // themselves pass.
    int64_t lim = IntOf(p, "levelLimit", -1);
    if (lim < 0 || lim > 60) return Refuse(400, "level limit out of range");
  }
  if (p.contains("icon")) {
    std::string icon = StrOf(p, "icon");
    // Empty draws the first logo.
    if (!icon.empty() && (icon.size() != 1 || icon[0] < '1' || icon[0] > '8')) return Refuse(400, "no such logo");
  }
  if (p.contains("state") && !p["state"].is_boolean()) return Refuse(400, "recruiting is a yes or no");
  return std::nullopt;
}

}  // namespace

std::optional<Reply> HandleTeams(const TeamsWorld& w, int64_t uid, const std::string& cmd, const Json& p,
                                 const std::string& todayArg) {
  const std::string today = todayArg.empty() ? Today() : todayArg;
  // 0 when the user is unknown or in no team.
  auto myTeam = [&] {
    auto u = w.users.find(uid);
    return u == w.users.end() ? int64_t(0) : IntOf(u->second, "TeamId");
  };
  if (cmd == "UserService.JoinTeam") {
    auto t = w.teams.find(IntOf(p, "teamId"));
    if (t == w.teams.end() || myTeam() != 0) return std::nullopt;  // the common rules answer
    // A full team is reported before one that is not recruiting, so a team that is both answers
    // 409.
    if (IntOf(t->second, "member") >= kFakeTeamCap) return Refuse(409, "team full");
    if (!t->second.value("state", false)) return Refuse(403, "team not recruiting");
    return std::nullopt;
  }
  if (cmd == "TeamService.CreateTeam" || cmd == "TeamService.UpdTeam") return CheckTeamFields(p);
  if (cmd == "UserService.GetTeamUser") {
    // In rank order: the details panel numbers the rows and gives the first three medals.
    const int64_t tid = IntOf(p, "TeamId");
    // Pointers into the users map let the sort run without copying records; the map is not changed
    // meanwhile. Equal levels stay in uid order, and a missing Lv counts as 1.
    std::vector<const Json*> members;
    for (const auto& [id, u] : w.users)
      if (tid != 0 && IntOf(u, "TeamId") == tid) members.push_back(&u);
    std::stable_sort(members.begin(), members.end(),
                     [](const Json* a, const Json* b) { return IntOf(*a, "Lv", 1) > IntOf(*b, "Lv", 1); });
    Json out = Json::array();
    for (const Json* u : members) out.push_back(*u);
    return Reply{0, "ok", out.dump(), false};
  }
  if (cmd == "TeamChatService.QueryTeamChat") {
    // Kept oldest first; the game lists the newest first.
    const int64_t tid = IntOf(p, "tid");
    if (tid == 0 || tid != myTeam()) return Refuse(403, "not your team");
    const auto& list = w.chats[tid];
    Json out = Json::array();
    for (auto it = list.rbegin(); it != list.rend(); ++it) out.push_back(*it);
    return Reply{0, "ok", out.dump(), false};
  }
  if (cmd == "TeamChatService.SendChatMsg") {
    const int64_t type = IntOf(p, "type", -1);
    const std::string msg = StrOf(p, "msg");
    if (type != 0 && type != 1) return Refuse(400, "players send messages and help requests only");
    // Only a message (type 0) needs text; a help request (type 1) may be blank.
    if (type == 0 && Blank(msg)) return Refuse(400, "empty message");
    if (CodePoints(msg) > kFakeChatMax) return Refuse(400, "message too long");
    const int64_t tid = myTeam();
    if (type == 1 && tid != 0) {
      // createTime starts with its date, so a prefix match finds today's requests: "2030-01-02
      // 09:15:00" matches "2030-01-02". Other members' requests do not count against this player.
      for (const Json& e : w.chats[tid])
        if (IntOf(e, "type") == 1 && IntOf(e, "uid") == uid && StrOf(e, "createTime").rfind(today, 0) == 0)
          return Refuse(409, "one help request a day");
    }
    return std::nullopt;
  }
  if (cmd == "TeamChatService.AddHelp") {
    const int64_t tid = myTeam();
    if (tid == 0) return Refuse(409, "not in a team");
    const std::string id = StrOf(p, "chatId");
    for (const Json& e : w.chats[tid]) {
      if (StrOf(e, "id") != id || IntOf(e, "type") != 1) continue;
      // helpUid holds a JSON array as text. Parsing without exceptions turns broken text into a
      // value that is not an array, which then does not refuse. With four helpers a fifth passes;
      // with five the next is refused.
      auto helpers = Json::parse(StrOf(e, "helpUid").empty() ? "[]" : StrOf(e, "helpUid"), nullptr, false);
      if (helpers.is_array() && int(helpers.size()) >= kFakeHelpsPerRequest)
        return Refuse(409, "request already complete");
    }
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace brelm::fakes
