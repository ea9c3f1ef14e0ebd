// The rules under the leaderboard and the gift list that need no screen: how other players' names
// are cut for a row, how a ranked list with broken entries is read, which request a selection
// makes, the simulated world the fake data service can be asked to hold, and its gift rules.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/net/websocket.h"
#include "engine/platform/settings.h"
#include "src/Script/UIScript/team/UIRank.h"
#include "src/data/backend/CmdDto.h"
#include "src/data/model/GameUser.h"
#include "src/data/model/Team.h"
#include "src/data/service/ServerReply.h"
#include "src/team/PlayerText.h"
#include "src/team/RankController.h"
#include "tests/fakes/fake_world.h"
#include "tests/src/common/game_fixture.h"

namespace brelm {
namespace {

// Counts copies of `s`, not bytes: 30 copies of the kangaroo emoji are 30 characters but 120
// bytes, so the emoji case below can tell a cut by character from a cut by byte.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(PlayerText, NamesAreCutOnWholeCharactersAndKeepTheirMarkupAsTyped) {
  // The three UTF-8 bytes of the ellipsis character. It is added after the 24 kept characters, so
  // a cut name is 25 characters long, while a name of exactly 24 stays as it is.
  const std::string cut = "\xE2\x80\xA6";
  struct Case {
    const char* what;
    std::string in, out;
  } cases[] = {
      {"short", "Emma", "Emma"},
      {"exactly a row", Repeat("a", 24), Repeat("a", 24)},
      {"one over", Repeat("a", 25), Repeat("a", 24) + cut},
      {"ten thousand", Repeat("x", 10000), Repeat("x", 24) + cut},
      {"emoji count as one each", Repeat("🦘", 30), Repeat("🦘", 24) + cut},
      {"right to left", "نجوم الصحراء", "نجوم الصحراء"},
      {"line breaks dropped", "two\nlines\t", "twolines"},
      {"markup kept as text", "<color=red>x</color>", "<color=red>x</color>"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PlayerText::ForRow(c.in), c.out) << c.what;
}

// The default command matters to the log checks below, which look for that name in the list
// reader's lines.
CmdDto Reply(int code, std::string data, std::string cmd = "UserService.Rank") {
  CmdDto r;
  r.code = code;
  r.data = std::move(data);
  r.cmd = std::move(cmd);
  return r;
}

TEST(RankListReply, ABadEntryIsDroppedWithALogLineAndTheRestIsKept) {
  struct Case {
    const char* what;
    CmdDto reply;
    // False means `ReadEach` answers `Payload::Error`. An empty payload with code 0 is not an
    // error: it reads as a list with no entries.
    bool read;
    std::vector<std::string> names;
    const char* logged;  // a part of the log line, or null for none
  } cases[] = {
      {"error code", Reply(500, R"([{"Name":"a"}])"), false, {}, nullptr},
      {"empty payload", Reply(0, ""), true, {}, nullptr},
      {"not a list", Reply(0, R"({"Name":"a"})"), false, {}, "is not a list"},
      {"broken text", Reply(0, R"([{"Name":"a")"), false, {}, "is not a list"},
      {"a number among records", Reply(0, R"([{"Name":"a"},42,{"Name":"c"}])"), true, {"a", "c"},
       "unreadable entry at 1"},
      {"a null entry", Reply(0, R"([null,{"Name":"b"}])"), true, {"b"}, "unreadable entry at 0"},
      {"missing fields", Reply(0, R"([{},{"uid":7}])"), true, {"", ""}, nullptr},
      {"a field of the wrong type keeps its default",
       Reply(0, R"([{"Name":"d","Lv":"high"}])"), true, {"d"}, "Lv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so a line logged by one case cannot satisfy or spoil the next.
    gametest::LogLines log;
    // Starts with one leftover record, so the cases that expect no names also prove that old
    // contents are cleared, even when the reply is an error.
    std::vector<GameUser> out{GameUser{}};
    EXPECT_EQ(server_reply::ReadEach(c.reply, out) != server_reply::Payload::Error, c.read);
    std::vector<std::string> names;
    for (const auto& u : out) names.push_back(u.Name);
    EXPECT_EQ(names, c.names);
    if (c.logged) {
      EXPECT_GE(log.Count(c.logged), 1);
      // The record reader names the member; the list reader names the command.
      if (std::string(c.logged) != "Lv") {
        EXPECT_GE(log.Count("UserService.Rank"), 1) << "the line names the command";
      }
    } else {
      // The quiet cases must log nothing at all, and the reply with code 500 is one of them.
      EXPECT_EQ(log.lines.size(), 0u);
    }
  }
  // A wrong-typed level is not a level: the entry stays with the record's default.
  std::vector<GameUser> out;
  // Read again outside the table, because the table compares names and cannot show what became of
  // the level.
  server_reply::ReadEach(Reply(0, R"([{"Name":"d","Lv":"high"}])"), out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].Lv, GameUser{}.Lv);
}

TEST(RankSelection, TheScopeDecidesTheRegionSentAndTheKindTheTabs) {
  struct Case {
    int select2;
    const char* region;
    const char* sent;
  } scopes[] = {{RankController::kWorld, "US", ""},
                {RankController::kRegion, "US", "US"},
                // No region of its own: the region ranking is the world request.
                {RankController::kRegion, "", ""}};
  // The first case has a region at hand and must still send an empty one, so the scope decides
  // before the region does.
  for (const Case& c : scopes)
    EXPECT_EQ(RankController::RegionArg(c.select2, c.region), c.sent) << c.select2 << c.region;

  auto players = UIRank::TabSprites(RankController::kPlayers);
  auto teams = UIRank::TabSprites(RankController::kTeams);
  EXPECT_EQ(players.first, "Assets/UITexture/Rank/ui_ph_tab_2.png");
  EXPECT_EQ(players.second, "Assets/UITexture/Rank/ui_ph_tab_1_1.png");
  EXPECT_EQ(teams.first, "Assets/UITexture/Rank/ui_ph_tab_2_1.png");
  EXPECT_EQ(teams.second, "Assets/UITexture/Rank/ui_ph_tab_1.png");
}

TEST(FakeWorld, IsSeededOnlyWhenAskedAndIsTheSameForTheSameSeed) {
  fakes::FakeBackend plain;
  EXPECT_FALSE(plain.Team(5000).has_value()) << "a server nobody seeded holds no teams";

  // Two separate servers seeded with the same default arguments; the whole JSON of the first team
  // is compared, so a difference in any of its fields fails.
  fakes::FakeBackend a, b;
  fakes::WorldSummary sa = fakes::SeedWorld(a);
  fakes::WorldSummary sb = fakes::SeedWorld(b);
  EXPECT_GE(sa.teams, 24);
  EXPECT_GE(sa.players, 100);
  EXPECT_GT(sa.helpRequests, 0);
  EXPECT_GT(sa.gifts, 0);
  EXPECT_EQ(a.Team(sa.firstTeam)->dump(), b.Team(sb.firstTeam)->dump());

  std::set<std::string> regions;
  bool rtl = false;
  // Looks at 40 ids from the first team on and skips those without a team, so the ids need not be
  // contiguous.
  for (int64_t tid = sa.firstTeam; tid < sa.firstTeam + 40; ++tid) {
    auto team = a.Team(tid);
    if (!team) continue;
    regions.insert((*team)["EnglishName"].get<std::string>());
    // The leader is a member, and the team keeps under the cap.
    auto lead = a.User((*team)["leadId"].get<int64_t>());
    ASSERT_TRUE(lead.has_value());
    EXPECT_EQ((*lead)["TeamId"].get<int64_t>(), tid);
    EXPECT_LE((*team)["member"].get<int>(), 50);
    // 0xD9 is the UTF-8 lead byte of many Arabic letters, such as meem (D9 85). One such name is
    // enough, and the flag then stays set.
    rtl = rtl || (*team)["name"].get<std::string>().find("\xD9") != std::string::npos;
  }
  EXPECT_GE(regions.size(), 10u);
  EXPECT_TRUE(rtl) << "some team names are right to left";
}

// A player speaking to the fake server by hand, one request at a time.
class RawPlayer {
 public:
  // The callbacks are in place before `Connect`, so the opening cannot be missed. Taking "open"
  // off the queue here leaves the next `Take` to find a reply.
  RawPlayer(fakes::FakeBackend& server, int64_t uid) : server_(server) {
    engine::WebSocketCallbacks cb;
    cb.onOpen = [this] { Put("open"); };
    // A frame that does not decode is queued as an empty string, so a waiting `Ask` wakes at once
    // and reports -1 instead of sitting out the time limit.
    cb.onMessage = [this](const std::string& frame) { Put(server_.Decode(frame).value_or("")); };
    client_.SetCallbacks(cb);
    client_.Connect(server.Server().Url("/websocket/" + engine::Settings::Get().GetString("app.id") +
                                        "/" + std::to_string(uid)));
    EXPECT_EQ(Take(), "open");
  }
  // The callbacks hold `this`, and members are destroyed in reverse order: the queue, condition
  // variable and mutex go before `client_`. Clearing the callbacks first keeps `client_` from
  // calling into them.
  ~RawPlayer() { client_.SetCallbacks({}); }
  // The reply's code and data.
  std::pair<int, std::string> Ask(const std::string& cmd, const fakes::FakeBackend::Json& param) {
    // The answer is taken as the next frame in the queue and is not matched by `reqId`, so one
    // `Ask` has to finish before the next begins.
    fakes::FakeBackend::Json req{{"reqId", std::to_string(++req_)}, {"cmd", cmd}, {"param", param}};
    client_.Send(server_.Encode(req.dump()));
    // Parsing without exceptions turns the empty string of a time-out into a discarded value. That
    // is not an object, so the caller gets code -1.
    auto reply = fakes::FakeBackend::Json::parse(Take(), nullptr, false);
    if (!reply.is_object()) return {-1, ""};
    return {reply.value("code", -1), reply.value("data", std::string())};
  }

 private:
  void Put(std::string s) {
    std::lock_guard lock(mutex_);
    got_.push_back(std::move(s));
    cv_.notify_all();
  }
  std::string Take() {
    std::unique_lock lock(mutex_);
    // The condition is tested before waiting, so a frame that came before the call is found at
    // once, and a wake-up with an empty queue goes back to waiting.
    if (!cv_.wait_for(lock, std::chrono::seconds(5), [this] { return !got_.empty(); })) return "";
    std::string s = got_.front();
    got_.erase(got_.begin());
    return s;
  }
  fakes::FakeBackend& server_;
  engine::WebSocketClient client_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<std::string> got_;
  int req_ = 0;
};

TEST(FakeGiftRules, AHelpBecomesOneGiftThatOnlyItsReceiverClaimsOnce) {
  // `RawPlayer` builds its address from `app.id`, so the settings must hold it first. Settings
  // already loaded are left alone.
  if (!engine::Settings::Get().Has("app.id")) engine::Settings::Get().LoadDefaults();
  fakes::FakeBackend server;
  ASSERT_TRUE(server.Start());
  using Json = fakes::FakeBackend::Json;
  server.AddTeam(Json{{"tid", 900}, {"leadId", 1}, {"name", "T"}, {"member", 2}});
  server.SetUser(1, Json{{"Name", "Asker"}, {"TeamId", 900}});
  server.SetUser(2, Json{{"Name", "Helper"}, {"TeamId", 900}});
  RawPlayer asker(server, 1), helper(server, 2);
  auto [code, data] = asker.Ask("TeamChatService.SendChatMsg", Json{{"type", 1}, {"msg", ""}});
  ASSERT_EQ(code, 0);
  // `data` is JSON carried as text inside the reply, hence the second parse. This id ties the help
  // steps below to the asker's message.
  const std::string chat = Json::parse(data)["id"].get<std::string>();

  struct Step {
    const char* what;
    RawPlayer* who;
    const char* cmd;
    int code;
  } steps[] = {
      {"no self-help", &asker, "TeamChatService.AddHelp", 403},
      {"a team mate helps", &helper, "TeamChatService.AddHelp", 0},
      {"once per request", &helper, "TeamChatService.AddHelp", 409},
  };
  // The order matters: the third step gets 409 because the second, by the same helper on the same
  // message, succeeded.
  for (const Step& s : steps)
    EXPECT_EQ(s.who->Ask(s.cmd, Json{{"chatId", chat}}).first, s.code) << s.what;

  auto listed = Json::parse(asker.Ask("FreeEnergyService.GetList", Json::object()).second);
  // Exactly one gift: neither the refused self-help nor the repeated help left one behind.
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["sendName"], "Helper");
  EXPECT_TRUE(Json::parse(helper.Ask("FreeEnergyService.GetList", Json::object()).second).empty());
  const Json fid{{"fid", listed[0]["id"]}};
  struct Claim {
    const char* what;
    RawPlayer* who;
    int code;
  } claims[] = {{"not the helper's", &helper, 403}, {"the receiver's", &asker, 0},
                {"only once", &asker, 409}};
  // All three claims name the same gift. The helper's refused attempt comes first, so the asker's
  // success after it shows that a refusal does not use the gift up.
  for (const Claim& c : claims)
    EXPECT_EQ(c.who->Ask("FreeEnergyService.receiveEnergy", fid).first, c.code) << c.what;
  EXPECT_TRUE(Json::parse(asker.Ask("FreeEnergyService.GetList", Json::object()).second).empty())
      << "a claimed gift is listed no more";
}

}  // namespace
}  // namespace brelm
