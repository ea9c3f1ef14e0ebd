// The team controllers against the fake data service, and the service's own team rules, which
// hold for any client: a request sent by hand, past the game's checks, is refused the same way.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/TeamService.h"
#include "src/team/UnionController.h"
#include "tests/fakes/fake_teams.h"
#include "tests/src/backend/backend_fixture.h"
#include "tests/src/data/data_fixture.h"

namespace brelm::testing {
namespace {
using engine::ScopedLogCapture;
using Json = fakes::FakeBackend::Json;

// Fixture for both kinds of test here: those that drive UnionController and those that send
// commands by hand. The services and the controller are singletons that outlive a test, so SetUp
// clears their caches, loaded data and local data key. Without that, a team id, a cached team or
// an observer left by one test would change the next one's outcome.
class TeamServerTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    PathUtil::LocalDataKey.clear();
    UnloadEverything();
    TeamService::Instance().ClearCatche();
    UnionController::Instance().ResetForTests();
  }

  // Writes the same team id on both sides, into the client's current user and into the backend's
  // record, before the connection is opened for uid. The controller decides from the client's copy
  // and the server from its own, so a test that wants them to disagree changes one of them
  // afterwards.
  void Player(int64_t uid, int lv, int64_t tid = 0) {
    GameUserService::Instance().GetCurUser("China", "cn", "Ann", nullptr);
    GameUserService::Instance().SetTeamId(tid);
    backend_->SetUser(uid, Json{{"Name", "Ann"}, {"Lv", lv}, {"TeamId", tid}});
    Open(uid);
  }

  // The leader is uid 9000, which no test signs in as, so a player who joins such a team is a
  // plain member and leader-only commands are refused to them.
  void AddTeam(int64_t tid, int member, bool state, int limit) {
    backend_->AddTeam(Json{{"tid", tid}, {"leadId", 9000}, {"icon", "2"}, {"name", "Team" + std::to_string(tid)},
                           {"state", state}, {"levelLimit", limit}, {"member", member}});
  }

  // Sends `cmd` as any client could, and waits for its reply code.
  int Raw(const std::string& cmd, const Json& param) {
    // -1 means no reply yet, so a timeout fails here with the command's name and then again in the
    // caller's comparison. The callback writes to this local by reference, which is why the wait
    // comes before the return.
    int code = -1;
    ZoltData::Instance().Send(cmd, engine::json::Parse(param.dump()).value(),
                              [&](const CmdDto& reply) { code = reply.code; });
    EXPECT_TRUE(RunUntil([&] { return code != -1; })) << cmd;
    return code;
  }
};

TEST_F(TeamServerTest, JoinOutcomes) {
  Player(7001, 40);
  AddTeam(501, 50, true, 1);
  AddTeam(502, 49, true, 1);
  ScopedLogCapture log;
  // The controller judges by the Team it is handed, so the count of 50 is set on this object too.
  // That same number appears in the log line, and the zero request count proves that the backend
  // was not asked.
  Team full;
  full.tid = 501;
  full.member = 50;
  UnionController::Instance().JoinTeam(full);  // refused before any request
  EXPECT_TRUE(log.Contains("加入公会成员已满:50"));
  EXPECT_EQ(backend_->CountOf("UserService.JoinTeam"), 0u);

  int shown = -1;
  // The observer is added before JoinTeam, so the switch to kMassage can't be missed. That switch
  // also serves as the signal that the join is finished: the team id and the log line are checked
  // straight after it, with no further wait.
  UnionController::Instance().UnionShowIndex.Add([&](int i) { shown = i; });
  Team open;
  open.tid = 502;
  open.member = 49;
  UnionController::Instance().JoinTeam(open);
  ASSERT_TRUE(RunUntil([&] { return shown == UnionController::kMassage; }));
  EXPECT_EQ(GameUserService::Instance().TeamId(), 502);
  EXPECT_TRUE(log.Contains("加入公会完成 state:True"));
  EXPECT_EQ((*backend_->Team(502))["member"], 50);
}

TEST_F(TeamServerTest, LeaveOutcomes) {
  Player(7002, 40);
  int calls = 0;
  ScopedLogCapture log;
  UnionController::Instance().OtherLeaveUnion([&] { ++calls; });  // no team: the callback still runs
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(backend_->CountOf("UserService.ExitTeam"), 0u);

  // Only the client's copy changes. The backend's record still says team 0 from Player, so the
  // request does go out and is refused there.
  GameUserService::Instance().SetTeamId(999);  // the server knows no such membership
  UnionController::Instance().OtherLeaveUnion([&] { ++calls; });
  ASSERT_TRUE(RunUntil([&] { return backend_->CountOf("UserService.ExitTeam") == 1u; }));
  // The refusal is in before the test looks: a late answer must not pass for no callback.
  ASSERT_TRUE(RunUntil([] { return ZoltData::Instance().PendingCount() == 0; }));
  // Half a second more gives a callback that was merely delayed the chance to run and break the
  // count below.
  Advance(0.5);
  EXPECT_EQ(calls, 1);  // refused: no callback
  EXPECT_EQ(GameUserService::Instance().TeamId(), 999);

  AddTeam(503, 3, true, 1);
  // Both sides now name team 503, so this time the exit is accepted. Setting only the client's id
  // would repeat the refusal above.
  backend_->SetUser(7002, Json{{"Name", "Ann"}, {"Lv", 40}, {"TeamId", 503}});
  GameUserService::Instance().SetTeamId(503);
  int left = 0, shown = -1;
  UnionController::Instance().LeaveTeamCall.Add([&] { ++left; });
  UnionController::Instance().UnionShowIndex.Add([&](int i) { shown = i; });
  UnionController::Instance().OtherLeaveUnion([&] { ++calls; });
  // The count goes from 1 to 2 because the refused attempt added nothing. LeaveTeamCall, the
  // window switch and the cleared team id are checked without another wait, so they must be done
  // by the time the callback has run.
  ASSERT_TRUE(RunUntil([&] { return calls == 2; }));
  EXPECT_EQ(left, 1);
  EXPECT_EQ(shown, UnionController::kAdd);
  EXPECT_EQ(GameUserService::Instance().TeamId(), 0);
}

TEST_F(TeamServerTest, TheServerRefusesWhatTheClientWouldNotSend) {
  // Level 20 lies between the limits 1 and 30, so each of the first three teams breaks exactly one
  // rule: 601 by its size, 602 by its state and 603 by its level limit.
  Player(7003, 20);
  AddTeam(601, 50, true, 1);   // full
  AddTeam(602, 10, false, 1);  // not recruiting
  AddTeam(603, 10, true, 30);  // level 30 and up
  AddTeam(604, 10, true, 1);
  EXPECT_EQ(Raw("UserService.JoinTeam", {{"teamId", 601}}), 409);
  EXPECT_EQ(Raw("UserService.JoinTeam", {{"teamId", 602}}), 403);
  EXPECT_EQ(Raw("UserService.JoinTeam", {{"teamId", 603}}), 403);
  EXPECT_EQ((*backend_->Team(601))["member"], 50);
  // Team 604 has 10 members, so the second 409 can't come from a full team. This join must also
  // stay ahead of the chat commands, which are sent as a member of 604.
  EXPECT_EQ(Raw("UserService.JoinTeam", {{"teamId", 604}}), 0);
  EXPECT_EQ(Raw("UserService.JoinTeam", {{"teamId", 604}}), 409);  // one team per player
  // Not the leader: no edits. A player's text is stored as sent, markup and all.
  EXPECT_EQ(Raw("TeamService.UpdTeam", {{"name", "Mine"}}), 403);
  EXPECT_EQ(Raw("TeamChatService.SendChatMsg", {{"type", 2}, {"msg", "a notice"}}), 400);
  EXPECT_EQ(Raw("TeamChatService.SendChatMsg", {{"type", 0}, {"msg", "   "}}), 400);
  EXPECT_EQ(Raw("TeamChatService.SendChatMsg", {{"type", 0}, {"msg", std::string(10000, 'x')}}), 400);
  // The accepted text mixes markup, right-to-left letters and a character outside the basic plane,
  // so it shows that the blank and length checks above don't reject unusual content.
  EXPECT_EQ(Raw("TeamChatService.SendChatMsg", {{"type", 0}, {"msg", "<color=#F00>hi</color> مرحبا 😀"}}), 0);
  // A type 1 message may be empty, unlike type 0, whose blank text was refused above.
  EXPECT_EQ(Raw("TeamChatService.SendChatMsg", {{"type", 1}, {"msg", ""}}), 0);
  EXPECT_EQ(Raw("TeamChatService.SendChatMsg", {{"type", 1}, {"msg", ""}}), 409);  // one request a day
}

TEST_F(TeamServerTest, ARequestTakesFiveHelpsFromItsTeam) {
  // The maps are built by hand and passed straight to the handler, with no connection. The day is
  // an argument as well, so it can match createTime whatever the real clock says.
  std::map<int64_t, Json> users = {{1, {{"TeamId", 9}}}, {2, {{"TeamId", 9}}}, {3, {{"TeamId", 0}}}};
  std::map<int64_t, Json> teams = {{9, {{"tid", 9}, {"member", 2}, {"state", true}}}};
  std::map<int64_t, std::vector<Json>> chats;
  chats[9] = {Json{{"id", "today"}, {"type", 1}, {"uid", 1}, {"helpUid", "[4,5,6,7]"}, {"createTime", "2026-12-27 08:00:00"}},
              Json{{"id", "full"}, {"type", 1}, {"uid", 1}, {"helpUid", "[4,5,6,7,8]"}, {"createTime", "2026-12-27 08:00:00"}}};
  fakes::TeamsWorld w{users, teams, chats};
  auto help = [&](int64_t uid, const char* id) {
    auto r = fakes::HandleTeams(w, uid, "TeamChatService.AddHelp", Json{{"chatId", id}}, "2026-12-27");
    return r ? r->code : 0;  // 0: the common handler goes on
  };
  // "today" lists four helpers, so user 2 becomes the fifth and passes; "full" already lists five
  // and is refused. User 3 has team id 0 and is refused for "today" even though a place is free.
  EXPECT_EQ(help(2, "today"), 0);
  EXPECT_EQ(help(2, "full"), 409);
  EXPECT_EQ(help(3, "today"), 409);  // not in the team
}

TEST_F(TeamServerTest, OneHelpPerMemberAndRequestAndNoSelfHelp) {
  Player(7004, 40);
  backend_->AddTeam(Json{{"tid", 701}, {"leadId", 7004}, {"member", 2}, {"state", true}, {"levelLimit", 1}});
  // Replaces the record that Player wrote with team 0. The client's own copy stays at 0, which
  // doesn't matter here because Raw skips the controller.
  backend_->SetUser(7004, Json{{"Name", "Ann"}, {"Lv", 40}, {"TeamId", 701}});
  backend_->SetUser(7005, Json{{"Name", "Bo"}, {"Lv", 40}, {"TeamId", 701}});
  // Requests made now on the server's clock.
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char now[32];
  std::strftime(now, sizeof now, "%Y-%m-%d %H:%M:%S", &tm);
  backend_->AddChat(701, Json{{"id", "theirs"}, {"type", 1}, {"uid", 7005}, {"helpUid", "[]"}, {"createTime", now}});
  backend_->AddChat(701, Json{{"id", "mine"}, {"type", 1}, {"uid", 7004}, {"helpUid", "[]"}, {"createTime", now}});
  // The same command gives three results: a first help passes, a repeat conflicts, and helping
  // one's own request is forbidden. helpNum ends at 1, so the two refusals were not counted.
  EXPECT_EQ(Raw("TeamChatService.AddHelp", {{"chatId", "theirs"}}), 0);
  EXPECT_EQ(Raw("TeamChatService.AddHelp", {{"chatId", "theirs"}}), 409);
  EXPECT_EQ(Raw("TeamChatService.AddHelp", {{"chatId", "mine"}}), 403);
  EXPECT_EQ((*backend_->Team(701))["helpNum"], 1);
}

}  // namespace
}  // namespace brelm::testing
