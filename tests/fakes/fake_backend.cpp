/*
 * Runs a game backend inside the test process: it accepts WebSocket clients, decodes their
 * encrypted JSON requests and answers from in-memory users, teams, chats and gifts. Connecting
 * ties a connection to a player id taken from the URL; a message is then recorded, answered by a
 * test's script or by State::Handle, and encoded again. The answer goes back at once, or through a
 * queue drained by a sender thread when a delay was drawn. Chaos settings, lost replies and
 * silence act on that same path, so tests can provoke failures. One mutex covers the game state
 * and another the send queue.
 */
#include "tests/fakes/fake_backend.h"

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <map>
#include <mutex>
#include <queue>
#include <random>
#include <set>
#include <thread>

#include "engine/crypto/crypto.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "tests/fakes/fake_events.h"
#include "tests/fakes/fake_fields.h"
#include "tests/fakes/fake_teams.h"

namespace brelm::fakes {
namespace {
using Json = FakeBackend::Json;
using Clock = std::chrono::steady_clock;

std::string NowText() { return LocalTimeText(std::time(nullptr)); }

// Wall-clock time, because the value goes out in reply frames. Send deadlines use the steady Clock
// instead, so a change of system time cannot shift them.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

constexpr int kTeamCap = kFakeTeamCap;

}  // namespace

// Held by shared_ptr so that the disconnect hook can keep its own reference to it.
class FakeBackend::State {
 public:
  // Guards the game data, scripts, chaos settings and connection maps. It is not recursive, so
  // code running under it, Handle included, must not call FakeBackend methods that lock it again.
  mutable std::mutex mutex;
  std::map<std::string, Script> scripts;
  Chaos chaos;
  std::mt19937 rng{1};
  bool silent = false;
  std::set<std::string> lose_reply;
  // Filled only for connections that OnConnect accepted; OnMessage gives no answer to a connection
  // without an entry.
  std::map<FakeWsServer::ConnectionId, int64_t> conn_uid;
  std::map<FakeWsServer::ConnectionId, int> conn_drop_after;  // requests left before a drop
  std::vector<Request> requests;

  std::map<int64_t, Json> users;
  // The latest payload of each SyncData command per player, kept as the client sent it, for Pushed
  // to return.
  std::map<int64_t, std::map<std::string, Json>> pushed;
  std::map<int64_t, Json> teams;
  // Stays above the ids of teams put in through AddTeam, so CreateTeam cannot hand out one of
  // theirs.
  int64_t next_tid = 1000;
  std::map<int64_t, std::vector<Json>> chats;
  int64_t next_chat = 1;
  std::vector<Json> gifts;
  int64_t next_gift = 1;
  // Must be declared before team_events, which is constructed with a reference to the object this
  // points to.
  std::shared_ptr<FakeEvents> events = std::make_shared<FakeEvents>();
  // Event progress per player.
  std::map<int64_t, int32_t> wins;          // won levels: badge, cup, race and road scores
  TeamEvents team_events{*events};

  // The delayed sender.
  struct Pending {
    Clock::time_point at;
    FakeWsServer::ConnectionId id;
    std::string frame;
    // Together with std::greater this turns the priority queue into a min-heap, so top() is the
    // frame due earliest.
    bool operator>(const Pending& o) const { return at > o.at; }
  };
  // Separate from the state mutex, so queueing or waiting for a frame never holds up request
  // handling.
  std::mutex send_mutex;
  std::condition_variable send_cv;
  std::priority_queue<Pending, std::vector<Pending>, std::greater<>> later;
  bool stopping = false;
  std::thread sender;

  // Creates the player on first use: operator[] inserts a null value, which is not an object and
  // so gets the defaults. Player 12345 becomes "Player345" at level 1 with no team. The reference
  // stays valid while other players are added, since std::map does not move its nodes.
  Json& UserOf(int64_t uid) {
    auto& u = users[uid];
    if (!u.is_object()) {
      u = Json{{"uid", uid}, {"Name", "Player" + std::to_string(uid % 1000)}, {"Lv", 1},
               {"EnglishName", ""}, {"TeamId", 0}};
    }
    return u;
  }
  int64_t TeamOf(int64_t uid) { return IntOrTextOf(UserOf(uid), "TeamId"); }

  Json Entry(int64_t uid, int32_t num) {
    const Json& u = UserOf(uid);
    return Json{{"id", uid}, {"nickName", StrOf(u, "Name")}, {"pass", false}, {"num", num},
                {"regIcon", StrOf(u, "CityIcon")}};
  }

  // Scans the user records rather than the team's member number. The result is in ascending uid
  // order, which ExitTeam relies on when it picks a new leader; team 0 means no team and gives an
  // empty list.
  std::vector<int64_t> Members(int64_t tid) {
    std::vector<int64_t> out;
    for (auto& [id, u] : users)
      if (tid != 0 && IntOrTextOf(u, "TeamId") == tid) out.push_back(id);
    return out;
  }

  // The player's rank (from 0) among `ids` by won levels.
  int RankAmong(int64_t uid, std::vector<int64_t> ids) {
    std::stable_sort(ids.begin(), ids.end(), [&](int64_t a, int64_t b) { return wins[a] > wins[b]; });
    auto it = std::find(ids.begin(), ids.end(), uid);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
  }

  Reply Handle(int64_t uid, const std::string& cmd, const Json& p);
};

namespace {
// The payload is dumped to text, so the reply frame carries JSON inside a JSON string and the
// client has to parse twice.
FakeBackend::Reply Ok(const Json& data) { return {0, "ok", data.dump(), false}; }
FakeBackend::Reply OkText(std::string text) { return {0, "ok", std::move(text), false}; }
FakeBackend::Reply OkEmpty() { return {0, "ok", "", false}; }
FakeBackend::Reply Fail(int code, std::string msg) { return {code, std::move(msg), "", false}; }
}  // namespace

// The caller must hold the state mutex. The first handler to return a value wins: team events,
// then teams, then player events, and only then the branches below. A command that an earlier
// handler answers therefore never reaches its branch here, and one that nobody knows ends in 404.
FakeBackend::Reply FakeBackend::State::Handle(int64_t uid, const std::string& cmd, const Json& p) {
  Json& me = UserOf(uid);
  if (auto a = team_events.Handle(uid, cmd, p, users, teams)) return {a->code, a->msg, a->data, a->silent, a->drop};
  if (auto r = HandleTeams({users, teams, chats}, uid, cmd, p)) return *r;
  if (cmd == "keep_heart") return OkEmpty();
  if (auto r = events->Handle(uid, cmd, p, me)) return *r;

  // ---- pushes ----
  if (cmd == "UserService.SyncData") {
    if (!p.is_object()) return Fail(400, "no record");
    // The pushed record replaces the stored one whole, so fields the client leaves out are lost.
    // The old TeamId has to be read before the assignment to me overwrites it.
    Json rec = p;
    rec["uid"] = uid;
    rec["TeamId"] = IntOrTextOf(me, "TeamId");  // the team is the server's to change
    me = rec;
    pushed[uid][cmd] = p;
    return OkEmpty();
  }
  // Catches the SyncData command of any other service. The suffix is 9 characters long, and the
  // size test also keeps the subtraction from wrapping below zero for short commands.
  if (cmd.size() > 9 && cmd.compare(cmd.size() - 9, 9, ".SyncData") == 0) {
    if (cmd == "TeamService.SyncData") {
      int64_t tid = TeamOf(uid);
      // count() comes first so that teams[tid] cannot insert an empty team. An accepted push is
      // only stored for Pushed; the entry in teams stays as it was.
      if (!teams.count(tid) || IntOrTextOf(teams[tid], "leadId") != uid) return Fail(403, "not the leader");
    }
    pushed[uid][cmd] = p;
    return OkEmpty();
  }

  // ---- players ----
  if (cmd == "UserService.GetTeamUser") {
    Json list = Json::array();
    for (int64_t id : Members(IntOrTextOf(p, "TeamId"))) list.push_back(users[id]);
    return Ok(list);
  }
  if (cmd == "UserService.Rank") {
    // An empty region ranks all players. The stable sort leaves players of equal level in
    // ascending uid order, so results are repeatable.
    std::string region = StrOf(p, "EnglishName");
    std::vector<Json> list;
    for (auto& [id, u] : users)
      if (region.empty() || StrOf(u, "EnglishName") == region) list.push_back(u);
    std::stable_sort(list.begin(), list.end(),
                     [](const Json& a, const Json& b) { return IntOrTextOf(a, "Lv") > IntOrTextOf(b, "Lv"); });
    return Ok(Json(list));
  }
  if (cmd == "UserService.JoinTeam") {
    int64_t tid = IntOrTextOf(p, "teamId");
    if (TeamOf(uid) != 0) return Fail(409, "already in a team");
    auto it = teams.find(tid);
    if (it == teams.end()) return Fail(404, "no such team");
    Json& t = it->second;
    if (IntOrTextOf(t, "member") >= kTeamCap) return Fail(409, "team full");
    // A record without Lv counts as level 1.
    if (IntOrTextOf(me, "Lv", 1) < IntOrTextOf(t, "levelLimit")) return Fail(403, "level too low");
    // The member number is stored, not derived, so it must change together with the player's
    // TeamId, here and in ExitTeam.
    t["member"] = IntOrTextOf(t, "member") + 1;
    me["TeamId"] = tid;
    return OkEmpty();
  }
  if (cmd == "UserService.ExitTeam") {
    int64_t tid = TeamOf(uid);
    if (tid == 0 || !teams.count(tid)) return Fail(409, "not in a team");
    // Cleared before Members is called, so the leaver is not among those who remain. If leader 5
    // leaves a team of 5, 7 and 9, the list is 7, 9 and player 7 takes over; with nobody left the
    // team is erased, after which t must not be used.
    me["TeamId"] = 0;
    Json& t = teams[tid];
    t["member"] = IntOrTextOf(t, "member") - 1;
    if (IntOrTextOf(t, "leadId") == uid) {
      auto rest = Members(tid);
      if (rest.empty()) {
        teams.erase(tid);
      } else {
        t["leadId"] = rest.front();
      }
    }
    return OkEmpty();
  }

  // ---- events ----
  if (cmd == "LevelService.GameWin") {
    // The default of -1 marks a missing field, so a ClearNum of 0 is still accepted.
    int64_t cleared = IntOrTextOf(p, "ClearNum", -1);
    if (cleared < 0) return Fail(400, "ClearNum missing");
    // One request counts as one win whatever ClearNum says. The team's badge and score go up by
    // one as well, if the player's team exists.
    wins[uid] += 1;
    if (int64_t tid = TeamOf(uid); teams.count(tid)) {
      teams[tid]["badge"] = IntOrTextOf(teams[tid], "badge") + 1;
      teams[tid]["score"] = IntOrTextOf(teams[tid], "score") + 1;
    }
    return OkEmpty();
  }
  if (cmd == "FreeEnergyService.GetList") {
    Json list = Json::array();
    // Gifts stay in the list after being taken; the state flag hides them here.
    for (auto& g : gifts)
      if (IntOrTextOf(g, "uid") == uid && !g.value("state", false)) list.push_back(g);
    return Ok(list);
  }
  if (cmd == "FreeEnergyService.receiveEnergy") {
    int64_t fid = IntOrTextOf(p, "fid");
    for (auto& g : gifts) {
      if (IntOrTextOf(g, "id") != fid) continue;
      if (IntOrTextOf(g, "uid") != uid) return Fail(403, "not your gift");
      if (g.value("state", false)) return Fail(409, "already taken");
      // Marking the gift is the whole effect: a second request for it gets 409, and the user
      // record is not changed.
      g["state"] = true;
      return OkEmpty();
    }
    return Fail(404, "no such gift");
  }

  // ---- teams ----
  if (cmd == "TeamService.CreateTeam") {
    if (TeamOf(uid) != 0) return Fail(409, "already in a team");
    if (StrOf(p, "name").empty()) return Fail(400, "a team needs a name");
    // Starts from the client's fields so that extras such as an icon survive, then overwrites
    // those the server owns. A client cannot choose its own tid, leader or score.
    Json t = p.is_object() ? p : Json::object();
    int64_t tid = next_tid++;
    t["tid"] = tid;
    t["leadId"] = uid;
    t["member"] = 1;
    t["score"] = 0;
    t["badge"] = 0;
    t["helpNum"] = 0;
    teams[tid] = t;
    me["TeamId"] = tid;
    return Ok(t);
  }
  if (cmd == "TeamService.GetTeam") {
    auto it = teams.find(IntOrTextOf(p, "tid"));
    if (it == teams.end()) return Fail(404, "no such team");
    return Ok(it->second);
  }
  if (cmd == "TeamService.QueryTeamTidAndName") {
    std::string q = StrOf(p, "tidAndName");
    Json list = Json::array();
    // Without this an empty query would match all teams, because find("") succeeds on any name.
    if (q.empty()) return Ok(list);
    // The id must match in full while the name may match in part: "100" does not find team 1000 by
    // its id, but does find a team named "Top100".
    for (auto& [tid, t] : teams)
      if (std::to_string(tid) == q || StrOf(t, "name").find(q) != std::string::npos) list.push_back(t);
    return Ok(list);
  }
  if (cmd == "TeamService.Rank" || cmd == "TeamService.RecomTeam") {
    std::string region = StrOf(p, "EnglishName");
    std::vector<Json> list;
    for (auto& [tid, t] : teams) {
      if (!region.empty() && StrOf(t, "EnglishName") != region) continue;
      // Recommendations leave out full teams and the player's own; the ranking keeps both.
      if (cmd == "TeamService.RecomTeam" && (IntOrTextOf(t, "member") >= kTeamCap || tid == TeamOf(uid))) continue;
      list.push_back(t);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const Json& a, const Json& b) { return IntOrTextOf(a, "score") > IntOrTextOf(b, "score"); });
    // Cut after sorting, so the ten kept are those with the highest scores.
    if (cmd == "TeamService.RecomTeam" && list.size() > 10) list.resize(10);
    return Ok(Json(list));
  }
  if (cmd == "TeamService.UpdTeam") {
    int64_t tid = TeamOf(uid);
    auto it = teams.find(tid);
    if (it == teams.end()) return Fail(409, "not in a team");
    if (IntOrTextOf(it->second, "leadId") != uid) return Fail(403, "only the leader edits the team");
    // Only these fields can be edited; others in the request are ignored, and absent ones keep
    // their value. The contains() test is required because p is const and [] on a const object
    // needs the key to exist.
    for (const char* k : {"icon", "state", "name", "levelLimit", "desc"})
      if (p.is_object() && p.contains(k)) it->second[k] = p[k];
    return OkEmpty();
  }
  if (cmd == "TeamChatService.QueryTeamChat") {
    int64_t tid = IntOrTextOf(p, "tid");
    // A player without a team has TeamId 0, so a request for team 0 would pass the comparison
    // alone.
    if (tid == 0 || tid != TeamOf(uid)) return Fail(403, "not your team");
    return Ok(Json(chats[tid]));
  }
  if (cmd == "TeamChatService.SendChatMsg") {
    int64_t tid = TeamOf(uid);
    if (tid == 0) return Fail(409, "not in a team");
    // Ids run "c1", "c2" and so on across all teams. helpUid holds a JSON array as text, which
    // AddHelp parses and writes back.
    Json e{{"id", "c" + std::to_string(next_chat++)}, {"tid", tid}, {"type", IntOrTextOf(p, "type")},
           {"uid", uid}, {"nickName", StrOf(me, "Name")}, {"msg", StrOf(p, "msg")},
           {"helpUid", "[]"}, {"createTime", NowText()}, {"timeZone", "+08:00"}};
    chats[tid].push_back(e);
    return Ok(e);
  }
  if (cmd == "TeamChatService.AddHelp") {
    std::string id = StrOf(p, "chatId");
    int64_t tid = TeamOf(uid);
    // Searches only the helper's own team chat, so an entry of another team ends in 404.
    for (auto& e : chats[tid]) {
      if (StrOf(e, "id") != id) continue;
      if (IntOrTextOf(e, "type") != 1) return Fail(400, "not a help request");
      if (IntOrTextOf(e, "uid") == uid) return Fail(403, "cannot help yourself");
      // An empty text is read as an empty list. The field grows from "[]" to "[7]" to "[7,9]" as
      // players 7 and 9 help, and a uid already in it is refused.
      auto helpers = Json::parse(StrOf(e, "helpUid").empty() ? "[]" : StrOf(e, "helpUid"));
      for (auto& h : helpers)
        if (h.get<int64_t>() == uid) return Fail(409, "already helped");
      helpers.push_back(uid);
      e["helpUid"] = helpers.dump();
      // The gift belongs to the player who asked, with the helper as sender. The asker then finds
      // it through FreeEnergyService.GetList and takes it by this id.
      gifts.push_back(Json{{"id", next_gift++}, {"uid", IntOrTextOf(e, "uid")}, {"teamId", tid},
                           {"msgId", id}, {"sendName", StrOf(me, "Name")}, {"sendUid", uid},
                           {"state", false}, {"time", NowText()}});
      if (teams.count(tid)) teams[tid]["helpNum"] = IntOrTextOf(teams[tid], "helpNum") + 1;
      return OkEmpty();
    }
    return Fail(404, "no such chat entry");
  }
  return Fail(404, "unknown command " + cmd);
}

// ---- FakeBackend ----

FakeBackend::FakeBackend(Options options)
    : options_(std::move(options)), state_(std::make_shared<State>()) {
  const auto& settings = engine::Settings::Get();
  // Options left empty fall back to the engine's settings. The id is used twice, to check the
  // connection URL and as an input to the cipher, so client and fake must agree on it.
  if (options_.app_id.empty()) options_.app_id = settings.GetString("app.id");
  if (options_.app_secret.empty()) options_.app_secret = settings.GetString("app.secret");
  server_ = std::make_unique<FakeWsServer>(FakeWsServerOptions{.port = options_.port});
  FakeWsServer::Hooks hooks;
  hooks.onConnect = [this](FakeWsServer::ConnectionId id, const std::string& target) {
    OnConnect(id, target);
  };
  hooks.onMessage = [this](FakeWsServer::ConnectionId id, const std::string& text) {
    return OnMessage(id, text);
  };
  // Captures the shared state instead of this, so the hook does not depend on the FakeBackend
  // object itself.
  hooks.onDisconnect = [state = state_](FakeWsServer::ConnectionId id) {
    std::lock_guard lock(state->mutex);
    state->conn_uid.erase(id);
    state->conn_drop_after.erase(id);
  };
  server_->SetHooks(hooks);
  // The raw pointers are valid for the thread's whole life because the destructor joins it before
  // anything is released. After each wake the loop checks everything afresh, so spurious wakeups
  // do no harm and a newly queued frame that is due sooner is noticed.
  state_->sender = std::thread([state = state_.get(), this] {
    std::unique_lock lock(state->send_mutex);
    while (true) {
      if (state->stopping) return;
      if (state->later.empty()) {
        state->send_cv.wait(lock);
        continue;
      }
      auto at = state->later.top().at;
      if (Clock::now() < at) {
        state->send_cv.wait_until(lock, at);
        continue;
      }
      // Copied because top() returns a const reference, which pop() then invalidates.
      State::Pending p = state->later.top();
      state->later.pop();
      // Released during the send so that SendLater is not blocked by network work.
      lock.unlock();
      server_->Send(p.id, std::move(p.frame));
      lock.lock();
    }
  });
}

FakeBackend::~FakeBackend() {
  {
    // The flag is set under the lock so that the sender cannot check it, miss the notification and
    // then wait forever.
    std::lock_guard lock(state_->send_mutex);
    state_->stopping = true;
  }
  state_->send_cv.notify_all();
  // The thread calls server_->Send, so it must have ended before the server is destroyed. Frames
  // still queued at this point are discarded.
  if (state_->sender.joinable()) state_->sender.join();
  server_->Stop();
  server_.reset();
}

bool FakeBackend::Start() { return server_->Start(); }
void FakeBackend::Stop() { server_->Stop(); }
bool FakeBackend::Restart() { return server_->Restart(); }
FakeWsServer& FakeBackend::Server() { return *server_; }
uint16_t FakeBackend::Port() const { return server_->Port(); }
std::string FakeBackend::Endpoint() const { return server_->Url("/websocket"); }

// An empty script removes the override, and the command goes back to Handle.
void FakeBackend::SetScript(const std::string& cmd, Script script) {
  std::lock_guard lock(state_->mutex);
  if (script) {
    state_->scripts[cmd] = std::move(script);
  } else {
    state_->scripts.erase(cmd);
  }
}

// Reseeding makes the random draws start over from the given seed. The drop_connection chance is
// drawn on connect, so it affects only connections opened later; the other settings apply from the
// next request.
void FakeBackend::SetChaos(Chaos chaos) {
  std::lock_guard lock(state_->mutex);
  state_->chaos = chaos;
  state_->rng.seed(chaos.seed);
}

// The command is still carried out; the client loses the connection instead of getting the answer.
// This lets a test check how a retry behaves after the change has been made.
void FakeBackend::SetLoseReply(const std::string& cmd, bool on) {
  std::lock_guard lock(state_->mutex);
  if (on) state_->lose_reply.insert(cmd); else state_->lose_reply.erase(cmd);
}

// While silent, requests are still recorded but not carried out, and the client gets no answer.
void FakeBackend::SetSilent(bool silent) {
  std::lock_guard lock(state_->mutex);
  state_->silent = silent;
}

std::vector<FakeBackend::Request> FakeBackend::Requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}

size_t FakeBackend::CountOf(const std::string& cmd) const {
  std::lock_guard lock(state_->mutex);
  return std::count_if(state_->requests.begin(), state_->requests.end(),
                       [&](const Request& r) { return r.cmd == cmd; });
}

void FakeBackend::AddTeam(const Json& team) {
  std::lock_guard lock(state_->mutex);
  int64_t tid = IntOrTextOf(team, "tid");
  state_->teams[tid] = team;
  // Adding team 1500 makes 1501 the next id, while adding team 5 leaves the counter where it was.
  state_->next_tid = std::max(state_->next_tid, tid + 1);
}

void FakeBackend::SetUser(int64_t uid, const Json& user) {
  std::lock_guard lock(state_->mutex);
  Json u = user;
  // The uid argument wins over any uid inside the record.
  u["uid"] = uid;
  state_->users[uid] = u;
}

std::optional<Json> FakeBackend::User(int64_t uid) const {
  std::lock_guard lock(state_->mutex);
  auto it = state_->users.find(uid);
  if (it == state_->users.end()) return std::nullopt;
  return it->second;
}

std::optional<Json> FakeBackend::Team(int64_t tid) const {
  std::lock_guard lock(state_->mutex);
  auto it = state_->teams.find(tid);
  if (it == state_->teams.end()) return std::nullopt;
  return it->second;
}

void FakeBackend::AddChat(int64_t tid, const Json& entry) {
  std::lock_guard lock(state_->mutex);
  state_->chats[tid].push_back(entry);
}

void FakeBackend::AddGift(const Json& gift) {
  std::lock_guard lock(state_->mutex);
  state_->gifts.push_back(gift);
}

void FakeBackend::SetSchedule(const Json& list) { state_->events->SetSchedule(list); }

FakeEvents& FakeBackend::Events() { return *state_->events; }

void FakeBackend::SetProgress(int64_t uid, int32_t plant_target) {
  state_->events->SetWater(uid, plant_target);
}

TeamEvents& FakeBackend::TeamEventsFake() { return state_->team_events; }

// Looks up with find() on both levels, so asking never creates entries; nullopt means the player
// has not pushed that command.
std::optional<Json> FakeBackend::Pushed(int64_t uid, const std::string& cmd) const {
  std::lock_guard lock(state_->mutex);
  auto u = state_->pushed.find(uid);
  if (u == state_->pushed.end()) return std::nullopt;
  auto c = u->second.find(cmd);
  if (c == u->second.end()) return std::nullopt;
  return c->second;
}

// Encrypts first, then makes Base64 text of the result; Decode reverses the two steps. A failed
// encryption gives an empty string.
std::string FakeBackend::Encode(const std::string& json) const {
  auto cipher = engine::crypto::AesCbcEncrypt(json, options_.app_secret, options_.app_id);
  return cipher ? engine::crypto::Base64Encode(*cipher) : std::string();
}

std::optional<std::string> FakeBackend::Decode(const std::string& frame) const {
  auto bytes = engine::crypto::Base64Decode(frame);
  if (!bytes) return std::nullopt;
  auto plain = engine::crypto::AesCbcDecrypt(*bytes, options_.app_secret, options_.app_id);
  if (!plain) return std::nullopt;
  return *plain.value;
}

void FakeBackend::OnConnect(FakeWsServer::ConnectionId id, const std::string& target) {
  // "/websocket/<app id>/<user id>"
  auto last = target.rfind('/');
  // For "/websocket/app/42" these are the slashes on either side of "app". The test for 0 matters
  // because last - 1 would otherwise wrap around and search the whole string.
  auto before = last == std::string::npos || last == 0 ? std::string::npos : target.rfind('/', last - 1);
  int64_t uid = 0;
  std::string app;
  if (before != std::string::npos) {
    app = target.substr(before + 1, last - before - 1);
    try {
      uid = std::stoll(target.substr(last + 1));
    } catch (...) {
      // stoll throws on text that is not a number or is out of range; uid 0 then leads to the
      // rejection below.
      uid = 0;
    }
  }
  if (uid <= 0 || app != options_.app_id) {
    server_->Close(id, 4001, "unknown application or player");
    return;
  }
  std::lock_guard lock(state_->mutex);
  state_->conn_uid[id] = uid;
  if (state_->chaos.drop_connection > 0) {
    // Each request has this chance of being the one after which the connection goes.
    std::geometric_distribution<int> life(state_->chaos.drop_connection);
    // The distribution counts the requests survived and can give 0, hence the 1: a draw of 0 drops
    // the connection on its first request. With a chance of 0.25 the drop comes on the fourth
    // request on average.
    state_->conn_drop_after[id] = 1 + life(state_->rng);
  }
}

void FakeBackend::SendLater(FakeWsServer::ConnectionId id, std::string frame,
                            std::chrono::milliseconds delay) {
  {
    std::lock_guard lock(state_->send_mutex);
    // Ordered by due time, not by arrival: a frame delayed 10 ms overtakes one queued just before
    // it with 50 ms.
    state_->later.push({Clock::now() + delay, id, std::move(frame)});
  }
  // Wakes the sender even if it is waiting for a later deadline, since this frame may be due
  // sooner.
  state_->send_cv.notify_all();
}

// Returns the frames to send right away; an empty list means no answer now. The state lock is
// taken twice, with the script run in between.
std::vector<std::string> FakeBackend::OnMessage(FakeWsServer::ConnectionId id, const std::string& text) {
  auto json = Decode(text);
  std::optional<Json> req;
  if (json) {
    // With exceptions turned off, bad JSON comes back as a discarded value and is counted as
    // undecodable, like a failed decryption.
    req = Json::parse(*json, nullptr, false);
    if (req->is_discarded() || !req->is_object()) req.reset();
  }
  if (!req) {
    undecodable_++;
    engine::Log::Warning("fake backend: a frame that does not decode");
    return {};
  }
  std::string cmd = StrOf(*req, "cmd");
  std::string reqId = StrOf(*req, "reqId");
  Json param = req->contains("param") ? (*req)["param"] : Json();

  Reply reply;
  std::chrono::milliseconds delay{0};
  bool garble = false;
  bool drop = false;
  Script script;
  int64_t uid = 0;
  {
    std::lock_guard lock(state_->mutex);
    auto u = state_->conn_uid.find(id);
    if (u == state_->conn_uid.end()) return {};
    uid = u->second;
    // Recorded before the drop and silence checks, so tests also see requests that got no answer.
    state_->requests.push_back({uid, cmd, param, *req});
    if (auto d = state_->conn_drop_after.find(id); d != state_->conn_drop_after.end()) {
      // A connection dropped here goes before Handle runs, so the request changes nothing. A lost
      // reply, by contrast, comes after the change.
      if (--d->second <= 0) drop = true;
    }
    if (!drop) {
      auto s = state_->scripts.find(cmd);
      // Copied so that it can run without the lock, even if SetScript replaces it meanwhile.
      if (s != state_->scripts.end()) script = s->second;
    }
    if (state_->silent) return {};
  }
  if (drop) {
    dropped_++;
    server_->Drop(id);
    return {};
  }
  // Runs unlocked so that a script may call the backend's own locking methods. A script that
  // returns nullopt leaves the request to Handle.
  std::optional<Reply> scripted = script ? script(uid, param) : std::nullopt;
  {
    std::lock_guard lock(state_->mutex);
    reply = scripted ? *scripted : state_->Handle(uid, cmd, param);
    if (state_->lose_reply.count(cmd)) reply.drop = true;
    auto& chaos = state_->chaos;
    // Chances set to zero draw nothing from the generator, so switched-off settings do not shift
    // the seeded sequence of the others.
    if (chaos.lose_reply > 0 && std::bernoulli_distribution(chaos.lose_reply)(state_->rng)) reply.drop = true;
    if (chaos.max_delay.count() > 0)
      delay = std::chrono::milliseconds(
          std::uniform_int_distribution<int64_t>(0, chaos.max_delay.count())(state_->rng));
    if (chaos.garble > 0) garble = std::bernoulli_distribution(chaos.garble)(state_->rng);
  }
  if (reply.silent) return {};
  if (reply.drop) {
    dropped_++;
    server_->Drop(id);
    return {};
  }
  // reqId is echoed so that the client can pair the answer with its request, even when delays
  // change the order.
  Json out{{"reqId", reqId}, {"cmd", cmd}, {"data", reply.data}, {"count", 0},
           {"code", reply.code}, {"msg", reply.msg}, {"time", NowMs()}};
  std::string frame = Encode(out.dump());
  if (garble) {
    garbled_++;
    // Applied after encoding, so the damage is to the text on the wire and not to the JSON inside.
    frame = FakeWsServer::Garble(frame);
  }
  if (delay.count() > 0) {
    SendLater(id, std::move(frame), delay);
    return {};
  }
  return {frame};
}

}  // namespace brelm::fakes
