// The services of server-held data and the record pushes, against the fake data service.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "src/data/service/ActiveStateService.h"
#include "src/data/service/BadgeService.h"
#include "src/data/service/BrelmCupService.h"
#include "src/data/service/BrelmPlantService.h"
#include "src/data/service/FlyService.h"
#include "src/data/service/FreeEneService.h"
#include "src/data/service/LevelService.h"
#include "src/data/service/RoadRaceService.h"
#include "src/data/service/TeamService.h"
#include "tests/src/backend/backend_fixture.h"
#include "tests/src/data/data_fixture.h"

namespace brelm::testing {
namespace {
using engine::LogLevel;
using engine::ScopedLogCapture;
using engine::json::Json;
using Reply = fakes::FakeBackend::Reply;

// The five event caches, cleared as the win panel does after every won level.
void ClearEventCachesAsAWinDoes() {
  // SetUp calls this too: the services are singletons, and an answer cached by one test would
  // otherwise serve the next without a request.
  BadgeService::Instance().ClearCache();
  FlyService::Instance().ClearCache();
  BrelmCupService::Instance().ClearRankCache();
  BrelmPlantService::Instance().ClearCache();
  RoadRaceService::Instance().ClearCache();
}

// Adds emptied service caches to the fresh server and socket of BackendTest, so that request
// counts in a test come from its own calls.
class ServerDataTest : public BackendTest {
 protected:
  void SetUp() override {
    // The base goes first: it opens the in-memory preferences and resets loop, world and socket
    // before the services are emptied.
    BackendTest::SetUp();
    PathUtil::LocalDataKey.clear();
    UnloadEverything();
    ActiveStateService::Instance().Unload();
    ClearEventCachesAsAWinDoes();
    FlyService::Instance().Unload();
    auto& team = TeamService::Instance();
    team.ClearCatche();
    team.chats = std::vector<TeamChat>{};
    // Together with the empty chats this makes the first TeamChat of a test ask the server.
    team.RefreshDataTime = 0;
  }

  // Runs frames until `n` callbacks came.
  void Await(const int& calls, int n) { ASSERT_TRUE(RunUntil([&] { return calls >= n; })); }

  // The player signs in with `uid` and a profile whose team is `tid`.
  void PlayerWithTeam(int64_t uid, int64_t tid) {
    // The local profile and the server's copy are filled separately, both before Open, so they
    // agree by the time the socket is up.
    GameUserService::Instance().GetCurUser("China", "cn", "Ann", nullptr);
    // A tid of 0 stands for no team: the local profile is left alone, while the server's copy gets
    // TeamId 0.
    if (tid) GameUserService::Instance().SetTeamId(tid);
    backend_->SetUser(uid, Json{{"Name", "Ann"}, {"Lv", 5}, {"TeamId", tid}});
    Open(uid);
  }
};

TEST_F(ServerDataTest, ClosedSocketAnswersEmptyAtOnceAndReconnects) {
  ZoltData::Instance().Init(9, appId_, appKey_, SERVICE_ENV::LOCAL);  // still connecting
  const uint64_t before = ZoltData::Instance().ReconnectCount();
  backend_->Stop();
  ASSERT_TRUE(RunUntil([] { return !ZoltData::Instance().IsConnect; }));
  int calls = 0;
  BadgeService::Instance().Get([&](const Badge* b) { EXPECT_EQ(b, nullptr); ++calls; });
  FlyService::Instance().Get([&](const std::vector<Flying>& l) { EXPECT_TRUE(l.empty()); ++calls; });
  // -1 marks a failed claim, since 0 is what a successful but empty reply gives.
  BrelmCupService::Instance().Receive([&](int32_t r) { EXPECT_EQ(r, -1); ++calls; });
  // No frame runs between the three calls and this check, so the callbacks must have come from
  // within the calls themselves.
  EXPECT_EQ(calls, 3);  // all at once
  EXPECT_GT(ZoltData::Instance().ReconnectCount(), before);
}

TEST_F(ServerDataTest, RecordPushesReachTheServerWhole) {
  PlayerWithTeam(501, 0);
  LoadAllRecords();
  // Changes the coins after loading, so the push has to carry the current value and not the loaded
  // one.
  GameUserService::Instance().AddCoin(7, "test");
  GameUserService::Instance().SynCacheData();
  RecordService::Instance().SynCacheData();
  BagService::Instance().SynCacheData();
  AchiService::Instance().SynCacheData();
  // Waits for all four pushes together, which leaves their order of arrival open.
  ASSERT_TRUE(RunUntil([&] {
    return backend_->Pushed(501, "UserService.SyncData") && backend_->Pushed(501, "RecordService.SyncData") &&
           backend_->Pushed(501, "PropsService.SyncData") && backend_->Pushed(501, "AchievementService.SyncData");
  }));
  auto user = backend_->Pushed(501, "UserService.SyncData");
  EXPECT_EQ((*user)["Coin"], GameUserService::Instance().Coin());
  // The pushed JSON is the stored record's JSON.
  EXPECT_EQ(user->dump(), Json::parse(*StoredJson("GameUser_")).dump());
  EXPECT_TRUE((*backend_->Pushed(501, "PropsService.SyncData")).contains("Props"));
}

TEST_F(ServerDataTest, EventCachesAnswerFromMemoryUntilAWinClearsThem) {
  PlayerWithTeam(601, 0);
  backend_->SetProgress(601, 3);
  int calls = 0;
  // The lambda below captures this by reference, so raising it later changes what the second round
  // of answers must show.
  int plant = 3;
  auto ask = [&] {
    BadgeService::Instance().Get([&](const Badge* b) { EXPECT_NE(b, nullptr); ++calls; });
    BadgeService::Instance().GetRank([&](const std::vector<Badge>&) { ++calls; });
    FlyService::Instance().Get([&](const std::vector<Flying>& l) { EXPECT_EQ(l.size(), 5u); ++calls; });
    BrelmCupService::Instance().Rank([&](const std::vector<BrelmCup>&) { ++calls; });
    BrelmPlantService::Instance().Get([&](const BrelmPlant* p) {
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->TargetNum, plant);
      ++calls;
    });
    RoadRaceService::Instance().Get([&](const RoadRace* r) { EXPECT_NE(r, nullptr); ++calls; });
  };
  ask();
  Await(calls, 6);
  // Taken once the first six answers are in; the second round is measured against it.
  const size_t sent = backend_->Requests().size();
  ask();  // all from memory, at once (the team ranking is empty, so it asks again)
  // Six answers from the first round and five from memory make 11. The twelfth is the team
  // ranking, which needs a request because an empty list does not count as cached.
  EXPECT_EQ(calls, 11);
  Await(calls, 12);
  EXPECT_EQ(backend_->Requests().size(), sent + 1);
  EXPECT_EQ(backend_->Requests().back().cmd, "BadgeService.Rank");

  bool won = false;
  LevelService::Instance().GameWin(12, [&](bool ok) { won = ok; });
  ASSERT_TRUE(RunUntil([&] { return won; }));
  // Cleared only after the win was confirmed, so the fetches that follow read the server's state
  // with the win included.
  ClearEventCachesAsAWinDoes();
  // Progress was set to 3 and the win adds 12, so the plant must now report 15.
  plant = 15;  // the win's 12 triples
  const size_t before = backend_->Requests().size();
  ask();
  Await(calls, 18);
  // With the caches gone, each of the six questions costs a request again.
  EXPECT_EQ(backend_->Requests().size(), before + 6);
  EXPECT_EQ(BrelmPlantService::Instance().IsLoaded(), true);
  // The count in before was taken after the win and before the new round, so the entry just below
  // it is the GameWin request.
  EXPECT_EQ(*backend_->Requests()[before - 1].param.find("ClearNum"), 12);
}

TEST_F(ServerDataTest, ScheduleIsFetchedUntilOneArrivesThenKeptForTheRun) {
  Open();
  // Captured by reference and used up by the script: the first query finds 1 and gets the error,
  // the second finds 0 and falls through to nullopt, which leaves the answer to the fake's own
  // schedule.
  int fails = 1;
  backend_->SetScript("ActiveStateService.Query", [&](int64_t, const Json&) -> std::optional<Reply> {
    if (fails-- > 0) return Reply{.code = 500, .msg = "down"};
    return std::nullopt;
  });
  backend_->SetSchedule(Json::array({Json{{"type", 2}, {"close", true}, {"endTime", "2024-03-08 00:00:00"}},
                                     Json{{"type", 4}, {"close", false}, {"endTime", "2024-03-09 00:00:00"}}}));
  std::vector<size_t> sizes;
  auto& s = ActiveStateService::Instance();
  s.Get([&](const std::vector<ActiveState>& l) { sizes.push_back(l.size()); });
  ASSERT_TRUE(RunUntil([&] { return sizes.size() == 1; }));
  // A failed query gives an empty list that is not kept; otherwise the next Get would answer 0
  // again instead of asking.
  EXPECT_EQ(sizes[0], 0u);
  s.Get([&](const std::vector<ActiveState>& l) { sizes.push_back(l.size()); });
  ASSERT_TRUE(RunUntil([&] { return sizes.size() == 2; }));
  EXPECT_EQ(sizes[1], 2u);

  // Being found and being shown are separate. Type 2 is in the schedule but closed, type 4 is
  // there and open, and type 3 is absent, which gives a null entry and false.
  const struct {
    int type;
    bool found, shown;
  } cases[] = {{2, true, false}, {4, true, true}, {3, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    int answered = 0;
    s.GetType(c.type, [&](const ActiveState* a) {
      EXPECT_EQ(a != nullptr, c.found);
      if (a && c.type == 4) EXPECT_EQ(a->endTime, DateTime::FromParts(2024, 3, 9));
      ++answered;
    });
    s.CheckShow(c.type, [&](bool shown) { EXPECT_EQ(shown, c.shown); ++answered; });
    EXPECT_EQ(answered, 2);  // from memory, at once
  }
  // One failed and one successful query. The six lookups in the loop, two for each of three types,
  // added none.
  EXPECT_EQ(backend_->CountOf("ActiveStateService.Query"), 2u);
}

TEST_F(ServerDataTest, ClaimsReadTheirAnswersAsTheRulesSay) {
  Open();
  // Each ask turns a service's typed result into a string, so one loop can check them all. The
  // flag ignores blanks and letter case but does not take "1" for true. For the cup, an empty
  // payload is 0, while 99999999999 does not fit 32 bits and ends as -1, just like an error code.
  const struct {
    const char* cmd;
    Reply reply;
    std::function<void(std::function<void(std::string)>)> ask;
    const char* want;
  } cases[] = {
      {"FlyingService.Receive", {.data = " True "},
       [](auto done) { FlyService::Instance().Receive([=](bool b) { done(b ? "true" : "false"); }); }, "true"},
      {"FlyingService.Receive", {.data = "1"},
       [](auto done) { FlyService::Instance().Receive([=](bool b) { done(b ? "true" : "false"); }); }, "false"},
      {"BrelmCupService.Receive", {.code = 7},
       [](auto done) { BrelmCupService::Instance().Receive([=](int r) { done(std::to_string(r)); }); }, "-1"},
      {"BrelmCupService.Receive", {.data = "2"},
       [](auto done) { BrelmCupService::Instance().Receive([=](int r) { done(std::to_string(r)); }); }, "2"},
      {"BrelmCupService.Receive", {.data = ""},
       [](auto done) { BrelmCupService::Instance().Receive([=](int r) { done(std::to_string(r)); }); }, "0"},
      {"BrelmCupService.Receive", {.data = "99999999999"},
       [](auto done) { BrelmCupService::Instance().Receive([=](int r) { done(std::to_string(r)); }); }, "-1"},
      {"BadgeService.Receive", {.data = R"({"userRank":0,"teamRank":3})"},
       [](auto done) {
         BadgeService::Instance().Receive([=](const std::map<std::string, int32_t>& m) {
           // Gives "2:3": two entries, the zero userRank included, and teamRank 3.
           done(std::to_string(m.size()) + ":" + std::to_string(m.at("teamRank")));
         });
       }, "2:3"},
      // A payload of the wrong kind is an error reply: the empty result, once.
      {"BadgeService.Receive", {.data = "[1,2]"},
       [](auto done) {
         BadgeService::Instance().Receive([=](const std::map<std::string, int32_t>& m) {
           // Only the size is read here, because at() on the expected empty map would throw.
           done(std::to_string(m.size()));
         });
       }, "0"},
      {"BrelmPlantService.ReceiveAll", {.data = "not json"},
       [](auto done) {
         BrelmPlantService::Instance().ReceiveAll([=](const std::vector<int32_t>& l) { done(std::to_string(l.size())); });
       }, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cmd) + " " + c.reply.data);
    // The script keeps its own copy of the reply, so it does not refer back to the table.
    backend_->SetScript(c.cmd, [r = c.reply](int64_t, const Json&) { return std::optional<Reply>(r); });
    std::vector<std::string> got;
    c.ask([&](std::string v) { got.push_back(v); });
    ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
    // Twelve more frames give a repeated callback the chance to arrive before the count is
    // checked.
    Advance(0.2);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], c.want);
    backend_->SetScript(c.cmd, nullptr);
  }
}

TEST_F(ServerDataTest, OneClaimPerBoxAndRoadRaceClaimsNeedTheOwnEntry) {
  PlayerWithTeam(700, 0);
  backend_->SetProgress(700, 600);  // boxes 0 and 1 (200 and 500 water) are open
  std::vector<std::string> got;
  auto& road = RoadRaceService::Instance();
  // No Get has loaded the player's own entry yet, so the service refuses without asking the
  // server.
  road.Receive(1, [&](bool ok) { got.push_back(ok ? "y" : "n"); });
  EXPECT_EQ(got, (std::vector<std::string>{"n"}));  // at once, nothing sent
  EXPECT_EQ(backend_->CountOf("RoadRaceService.Receive"), 0u);

  auto& plant = BrelmPlantService::Instance();
  // The first claim of box 1 succeeds and the second is refused as already taken. Box 3 is refused
  // as well, since 600 water does not open it. That leaves box 0 as the only one for ReceiveAll.
  for (int index : {1, 1, 3}) plant.Receive(index, [&](bool ok) { got.push_back(ok ? "y" : "n"); });
  std::vector<int32_t> all;
  plant.ReceiveAll([&](const std::vector<int32_t>& l) { all = l; got.push_back("all"); });
  // One road race answer, three plant answers and the one from ReceiveAll.
  ASSERT_TRUE(RunUntil([&] { return got.size() == 5; }));
  // The order matters as well: answers are expected in the order of the requests.
  EXPECT_EQ(got, (std::vector<std::string>{"n", "y", "n", "n", "all"}));
  EXPECT_EQ(all, (std::vector<int32_t>{0}));
}

TEST_F(ServerDataTest, RoadRaceEntryListsItsClaimedBoxes) {
  // The receive field is a string that itself holds a JSON list. Empty or unreadable text gives no
  // boxes, and one element of the wrong type discards the whole list, so [1,"x"] does not yield 1.
  const struct {
    const char* receive;
    std::vector<int32_t> boxes;
  } cases[] = {{"[0,2]", {0, 2}}, {"", {}}, {"oops", {}}, {"[1,\"x\"]", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.receive);
    // The payload also carries a receiveBox of 9. It appears in no expected list, which shows that
    // the boxes are derived from receive alone.
    auto r = JsonUtil::FormatJson<RoadRace>(Json{{"id", 1}, {"receive", c.receive}, {"receiveBox", {9}}}.dump());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->receiveBox(), c.boxes);
  }
  auto p = JsonUtil::FormatJson<BrelmPlant>(R"({"TargetNum":4,"box":"[3,1]"})");
  // The box string fills GetBox in its written order, unsorted.
  EXPECT_EQ(p->GetBox, (std::vector<int32_t>{3, 1}));
}

TEST_F(ServerDataTest, ChatIsFetchedAgainOnce300SecondsOldOrAfterAHelp) {
  PlayerWithTeam(800, 55);
  backend_->AddTeam(Json{{"tid", 55}, {"leadId", 801}, {"name", "Bees"}, {"member", 2}});
  backend_->SetUser(801, Json{{"Name", "Bo"}, {"TeamId", 55}});
  backend_->AddChat(55, Json{{"id", "h1"}, {"tid", 55}, {"type", 1}, {"uid", 801}, {"msg", "energy?"},
                             {"helpUid", ""}, {"createTime", "2024-03-01 11:00:00"}});
  auto& team = TeamService::Instance();
  int calls = 0;
  std::vector<TeamChat> last;
  auto chat = [&] { team.TeamChat([&](const std::vector<TeamChat>& l) { last = l; ++calls; }); };
  chat();
  Await(calls, 1);
  ASSERT_EQ(last.size(), 1u);
  EXPECT_TRUE(last[0].helpId.empty());
  EXPECT_EQ(last[0].Time, DateTime::FromParts(2024, 3, 1, 11, 0, 0));
  // The test moves NowTime by hand, since the age of the list is measured in these seconds.
  TimeUtil::NowTime += 10;
  chat();
  EXPECT_EQ(calls, 2);  // from memory
  // 10 and 290 make the list exactly 300 seconds old, and the limit itself already counts as too
  // old.
  TimeUtil::NowTime += 290;
  chat();
  Await(calls, 3);
  EXPECT_EQ(backend_->CountOf("TeamChatService.QueryTeamChat"), 2u);

  bool helped = false;
  team.ClearCatche();  // a join or leave drops the list: a help then counts it as empty
  team.AddHelp("h1", [&](bool ok) { helped = ok; });
  ASSERT_TRUE(RunUntil([&] { return helped; }));
  chat();
  Await(calls, 4);
  // The third fetch comes without any further time passing, so it is due to the help and not to
  // the list's age.
  EXPECT_EQ(backend_->CountOf("TeamChatService.QueryTeamChat"), 3u);
  ASSERT_EQ(last.size(), 1u);
  // The id is that of the signed-in player who helped, not of 801, who asked.
  EXPECT_EQ(last[0].helpId, (std::vector<int64_t>{800}));

  // A second help of the same request is refused by the server.
  bool again = true;
  // Since again starts as true and the answers are counted apart, a refusal cannot be mistaken for
  // a missing callback.
  int answers = 0;
  team.AddHelp("h1", [&](bool ok) { again = ok; ++answers; });
  Await(answers, 1);
  EXPECT_FALSE(again);
}

TEST_F(ServerDataTest, TeamRightsAndTheOwnTeamCache) {
  // Without a team nothing is asked and no reconnect starts.
  GameUserService::Instance().GetCurUser("China", "cn", "Ann", nullptr);
  int calls = 0;
  TeamService::Instance().GetCurTeam([&](const Team* t) { EXPECT_EQ(t, nullptr); ++calls; });
  // Checked without running a frame: the null answer has to come from within the call.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ZoltData::Instance().ReconnectCount(), 0u);

  // Led by 999 while the player is 900, so the first edit has to be refused.
  backend_->AddTeam(Json{{"tid", 70}, {"leadId", 999}, {"name", "Owls"}, {"member", 1}, {"score", 5},
                         {"EnglishName", "China"}});
  PlayerWithTeam(900, 70);
  const Team* cur = nullptr;
  TeamService::Instance().GetCurTeam([&](const Team* t) { cur = t; ++calls; });
  Await(calls, 2);
  ASSERT_NE(cur, nullptr);
  EXPECT_EQ(cur->name, "Owls");

  // A copy, so changing the name and limit does not touch the team the service handed out. It is
  // sent twice: first by a plain member, then by the leader.
  Team edit = *cur;
  edit.name = "Larks";
  edit.levelLimit = 9;
  bool ok = true;
  TeamService::Instance().UpdTeam(edit, [&](bool b) { ok = b; ++calls; });
  Await(calls, 3);
  EXPECT_FALSE(ok);  // only the leader edits
  TeamService::Instance().GetCurTeam([](const Team* t) { EXPECT_EQ(t->name, "Owls"); });

  // The leader may: the five edited fields are copied, the rest stays.
  ZoltData::Instance().Reset();
  // The same tid again with leadId 900. The name is back to Owls, so a later Larks can only come
  // from the second edit.
  backend_->AddTeam(Json{{"tid", 70}, {"leadId", 900}, {"name", "Owls"}, {"member", 1}, {"score", 5},
                         {"EnglishName", "China"}});
  // Only the socket is opened anew; the local profile still has team 70 from PlayerWithTeam.
  Open(900);
  TeamService::Instance().UpdTeam(edit, [&](bool b) { ok = b; ++calls; });
  Await(calls, 4);
  EXPECT_TRUE(ok);
  // Filled by value inside the callback, so the checks below do not depend on how long the pointer
  // stays valid.
  Team mine;
  TeamService::Instance().GetCurTeam([&](const Team* t) { mine = *t; });
  EXPECT_EQ(mine.name, "Larks");
  EXPECT_EQ(mine.levelLimit, 9);
  EXPECT_EQ(mine.score, 5);
  EXPECT_EQ(mine.EnglishName, "China");
  EXPECT_EQ(backend_->Team(70)->at("name"), "Larks");

  std::vector<size_t> sizes;
  TeamService::Instance().TeamRank([&](const std::vector<Team>& l) { sizes.push_back(l.size()); }, "");
  TeamService::Instance().TeamRank([&](const std::vector<Team>& l) { sizes.push_back(l.size()); }, "Peru");
  ASSERT_TRUE(RunUntil([&] { return sizes.size() == 2; }));
  // The empty name ranks all teams and finds the one; Peru finds none, as that team belongs to
  // China.
  EXPECT_EQ(sizes, (std::vector<size_t>{1, 0}));
  auto reqs = backend_->Requests();
  // An empty country name is left out of the request altogether instead of being sent as an empty
  // filter.
  EXPECT_EQ(reqs[reqs.size() - 2].param, Json::object());
  EXPECT_EQ(reqs.back().param, (Json{{"EnglishName", "Peru"}}));
}

TEST_F(ServerDataTest, GiftsAreTakenOnce) {
  Open(1001);
  backend_->AddGift(Json{{"id", 5}, {"uid", 1001}, {"sendName", "Bo"}, {"sendUid", 2}, {"state", false}});
  // Belongs to uid 3. It must neither show up in the list of 1001 nor be claimable by that player.
  backend_->AddGift(Json{{"id", 6}, {"uid", 3}, {"state", false}});
  std::vector<std::string> got;
  FreeEneService::Instance().Get([&](const std::vector<FreeEne>& l) {
    // Joins the count and the first sender, so "1Bo" proves both that one gift was listed and that
    // it is the right one.
    got.push_back(std::to_string(l.size()) + (l.empty() ? "" : l[0].sendName));
  });
  // Gift 5 is granted once and refused the second time, and gift 6 is refused because it is
  // someone else's.
  for (int64_t id : {5, 5, 6})
    FreeEneService::Instance().Receive(id, [&](bool ok) { got.push_back(ok ? "y" : "n"); });
  ASSERT_TRUE(RunUntil([&] { return got.size() == 4; }));
  EXPECT_EQ(got, (std::vector<std::string>{"1Bo", "y", "n", "n"}));
}

}  // namespace
}  // namespace brelm::testing
