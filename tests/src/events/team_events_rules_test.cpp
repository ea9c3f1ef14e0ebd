// The team badge's and the road race's rules against the fake data service: what an end claim
// pays, the boxes' states, the red dot and the end pop-up's checks, and the server's own rules
// (counts only while an event runs, one claim each, mates that move with the server's clock).
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "src/data/service/BagService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/LevelService.h"
#include "engine/platform/log.h"
#include "src/events/BadgeController.h"
#include "src/events/EventTime.h"
#include "src/events/HomeActController.h"
#include "src/events/RoadRaceController.h"
#include "src/level/LevelController.h"
#include "src/shop/RewardController.h"
#include "tests/fakes/fake_events.h"
#include "tests/src/events/events_fixture.h"

namespace brelm::testing {
namespace {

using Fault = fakes::TeamEvents::Fault;

constexpr int32_t kCoin = 10000, kHammer = 10001, kShuffle = 10002;

PropsClass Item(int32_t id, int32_t num) {
  PropsClass p;
  p.PropsId = id;
  p.PropsNum = num;
  return p;
}

GeneralRewardCnf Row(std::vector<PropsClass> items) {
  GeneralRewardCnf r;
  r.PropsClass = std::move(items);
  return r;
}

std::vector<std::pair<int32_t, int32_t>> Ids(const std::vector<PropsClass>& items) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const auto& p : items) out.emplace_back(p.PropsId, p.PropsNum);
  return out;
}

TEST(BadgeEndReward, MemberBoxWholeTeamRowFirstItemOnly) {
  const std::vector<GeneralRewardCnf> boxes = {Row({Item(kCoin, 300), Item(kHammer, 2)}),
                                               Row({Item(kCoin, 50)})};
  const std::vector<GeneralRewardCnf> teams = {Row({Item(kCoin, 500), Item(kShuffle, 1)}),
                                               Row({Item(kCoin, 300)})};
  using P = std::vector<std::pair<int32_t, int32_t>>;
  const struct {
    std::map<std::string, int32_t> ranks;
    P paid;
  } cases[] = {
      {{{"userRank", 0}}, {{kCoin, 300}, {kHammer, 2}}},
      {{{"userRank", 99}}, {{kCoin, 50}}},                   // beyond the table: the last box
      {{{"userRank", 1}, {"teamRank", 0}}, {{kCoin, 50}, {kCoin, 500}}},  // team row: first item only
      {{{"teamRank", 1}}, {{kCoin, 300}}},
      {{{"teamRank", 2}}, {}},                               // team rank beyond its table
      {{{"userRank", -1}, {"teamRank", -3}}, {}},
      {{}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Ids(BadgeController::EndRewardItems(c.ranks, boxes, teams)), c.paid)
        << c.ranks.size() << " ranks, first " << (c.ranks.empty() ? 0 : c.ranks.begin()->second);
  EXPECT_TRUE(BadgeController::EndRewardItems({{"userRank", 0}}, {}, teams).empty());
}

TEST(RoadRaceBoxes, StateByTeamTotalAndOwnClaims) {
  auto own = [](const char* receive) {
    RoadRace r;
    r.id = 1;
    r.receive = receive;
    return r;
  };
  const RoadRace none = own(""), first = own("[0]"), broken = own("[0,"), all = own("[0,1,2]");
  const struct {
    int64_t total;
    const RoadRace* entry;
    std::vector<int> states;
  } cases[] = {
      {249, &none, {0, 0, 0}},
      {250, &none, {1, 0, 0}},   // exactly the threshold opens the box
      {600, &first, {2, 1, 0}},
      {800, &all, {2, 2, 2}},
      {600, &broken, {1, 1, 0}},  // a claimed list that does not read counts as none claimed
      {250, nullptr, {2, 0, 0}},  // no own entry: reached boxes show as claimed
  };
  for (const auto& c : cases) {
    std::vector<int> got;
    for (int i = 0; i < 3; ++i) got.push_back(RoadRaceController::BoxState(i, c.total, c.entry));
    EXPECT_EQ(got, c.states) << "total " << c.total << (c.entry ? " " + c.entry->receive : " no entry");
  }
  EXPECT_TRUE(RoadRaceController::HasOpenBox(600, {0}));
  EXPECT_FALSE(RoadRaceController::HasOpenBox(499, {0}));
}

class TeamEventRules : public EventsTest {
 protected:
  static constexpr int64_t kMe = 4242, kTeam = 900;

  void SetUp() override {
    EventsTest::SetUp();
    Schedule().SetClock([] { return kNow; });
    RewardController::Instance().ClearRewardList();
    BadgeController::Instance().RankReward.reset();
    BadgeController::Instance().BoxReward.reset();
    RoadRaceController::Instance().BoxReward.reset();
  }
  fakes::TeamEvents& Events() { return backend_->TeamEventsFake(); }
  // The service's schedule and clock, shared by every event.
  fakes::FakeEvents& Schedule() { return backend_->Events(); }

  // The player in a team of three with the given counts, the events with `left` seconds to go.
  void TeamOfThree(int64_t left, int32_t myBadges, int32_t myFuel) {
    backend_->SetSchedule(Json::array({Entry(3, left), Entry(4, left)}));
    backend_->AddTeam(Json{{"tid", kTeam}, {"leadId", kMe}, {"name", "<b>Bees</b>"}, {"icon", "2"}});
    backend_->AddTeam(Json{{"tid", 901}, {"leadId", 1}, {"name", "Ants"}, {"badge", 5}});
    backend_->SetUser(kMe, Json{{"Name", "Me"}, {"TeamId", kTeam}, {"Lv", 40}});
    backend_->SetUser(11, Json{{"Name", "Ann"}, {"TeamId", kTeam}});
    backend_->SetUser(12, Json{{"Name", "Bob"}, {"TeamId", kTeam}});
    Events().SetCounts(kMe, myBadges, myFuel);
    Events().SetCounts(11, 4, 200);
    Events().SetCounts(12, 2, 100);
    Connect(kMe);
    SetLv(40);
    GameUserService::Instance().SetTeamId(kTeam);
  }

  // Runs frames until the claim is answered (or three seconds passed).
  template <class C>
  void Settle(const C& ctl) {
    RunUntil([&] { return !ctl.Claiming(); }, std::chrono::seconds(3));
    Advance(0.1);
  }
};

TEST_F(TeamEventRules, BadgeEndClaimPaysOnceAfterTheEnd) {
  TeamOfThree(-10, 3, 0);  // ranks: Ann 4, Me 3, Bob 2; our 9 beats the Ants' 5
  auto& ctl = BadgeController::Instance();
  const int coins = GameUserService::Instance().Coin();
  const int hammers = BagService::Instance().GetPropsNum(kHammer);
  ctl.CloseUI(false);
  Settle(ctl);
  ASSERT_EQ(backend_->CountOf("BadgeService.Receive"), 1u);
  ASSERT_TRUE(ctl.BoxReward && ctl.RankReward);
  // Member rank 1's box, then team rank 0's first item.
  std::vector<PropsClass> want = *(*ctl.BoxReward)[1].PropsClass;
  want.push_back((*ctl.RankReward)[0].PropsClass->front());
  int wantCoins = 0;
  for (const auto& p : want) wantCoins += p.PropsId == kCoin ? p.PropsNum : 0;
  EXPECT_EQ(GameUserService::Instance().Coin(), coins + wantCoins);
  EXPECT_TRUE(Events().BadgeClaimed(kMe));
  EXPECT_GE(RewardController::Instance().RewardList.size(), 1u);

  // The second claim is refused by the server and pays nothing.
  ctl.CloseUI(false);
  Settle(ctl);
  EXPECT_EQ(backend_->CountOf("BadgeService.Receive"), 2u);
  EXPECT_EQ(GameUserService::Instance().Coin(), coins + wantCoins);
  EXPECT_EQ(BagService::Instance().GetPropsNum(kHammer), hammers);
}

// The badge's end claim counted, its answer lost with the connection: after a restart from the
// stored data the home strip asks again, the refusal names the ranks taken, and they are paid
// once; a second claim and a second settle pay nothing more.
TEST_F(TeamEventRules, ABadgeClaimWhoseAnswerIsLostIsPaidOnceAfterTheReconnect) {
  TeamOfThree(-10, 3, 0);  // ranks: Ann 4, Me 3, Bob 2; our 9 beats the Ants' 5
  auto& ctl = BadgeController::Instance();
  const int coins = GameUserService::Instance().Coin();
  Events().SetFault("BadgeService.Receive", fakes::TeamEvents::Fault::LoseReply);
  ctl.CloseUI(false);
  ASSERT_TRUE(RunUntil([&] { return Events().BadgeClaimed(kMe); }));
  Settle(ctl);
  EXPECT_EQ(GameUserService::Instance().Coin(), coins);
  EXPECT_EQ(ServerClaimSettle::Instance().Waiting(), 1u);
  Events().SetFault("BadgeService.Receive", fakes::TeamEvents::Fault::None);
  ServerClaimService::Instance().Unload();
  ServerClaimSettle::Instance().Reset();
  HomeActController::Instance().RefreshHomeBtn();
  ASSERT_TRUE(RunUntil([] { return ServerClaimSettle::Instance().Waiting() == 0; }, std::chrono::seconds(20)));
  Advance(0.3);
  ASSERT_TRUE(ctl.BoxReward && ctl.RankReward);
  int wantCoins = (*ctl.RankReward)[0].PropsClass->front().PropsId == kCoin
                      ? (*ctl.RankReward)[0].PropsClass->front().PropsNum
                      : 0;
  for (const auto& p : *(*ctl.BoxReward)[1].PropsClass) wantCoins += p.PropsId == kCoin ? p.PropsNum : 0;
  EXPECT_EQ(GameUserService::Instance().Coin(), coins + wantCoins);
  ctl.CloseUI(false);
  Settle(ctl);
  HomeActController::Instance().RefreshHomeBtn();
  Advance(0.3);
  EXPECT_EQ(GameUserService::Instance().Coin(), coins + wantCoins);
}

TEST_F(TeamEventRules, BadgeClaimWhileRunningIsRefusedAndTwoTapsSendOneClaim) {
  TeamOfThree(600, 3, 0);
  auto& ctl = BadgeController::Instance();
  const int coins = GameUserService::Instance().Coin();
  ctl.CloseUI(false);
  ctl.CloseUI(false);
  Settle(ctl);
  EXPECT_EQ(backend_->CountOf("BadgeService.Receive"), 1u);
  EXPECT_EQ(GameUserService::Instance().Coin(), coins);
  EXPECT_FALSE(Events().BadgeClaimed(kMe));
}

TEST_F(TeamEventRules, BadgeClaimWithoutReadableTablesSendsNothing) {
  TeamOfThree(-10, 3, 0);
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("brelm_badge_tables_" + std::to_string(::getpid()));
  fs::create_directories(root / "Assets/Config/JsonCnf/badgerank");
  std::ofstream(root / "Assets/Config/JsonCnf/badgerank/BadgeRank1.json") << "[{\"PropsClass\":[]}]";
  std::ofstream(root / "Assets/Config/JsonCnf/badgerank/BadgeRank2.json") << "[{\"PropsClass\": oops";
  engine::AssetStore::Get().SetRoot(root.string());
  auto& ctl = BadgeController::Instance();
  ctl.CloseUI(false);
  Settle(ctl);
  EXPECT_FALSE(ctl.Claiming());
  EXPECT_EQ(backend_->CountOf("BadgeService.Receive"), 0u) << "the reward stays on the server";
  EXPECT_FALSE(Events().BadgeClaimed(kMe));
  engine::AssetStore::Get().SetRoot(BRELM_ASSET_ROOT);
  fs::remove_all(root);
}

TEST_F(TeamEventRules, RoadCloseWithoutAReadableTableClaimsNothing) {
  TeamOfThree(-10, 0, 500);
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("brelm_road_table_" + std::to_string(::getpid()));
  fs::create_directories(root / "Assets/Config/JsonCnf/activity");
  std::ofstream(root / "Assets/Config/JsonCnf/activity/RoadRace.json") << "[{\"PropsClass\":";
  engine::AssetStore::Get().SetRoot(root.string());
  bool got = false;
  RoadRaceService::Instance().Get([&](const RoadRace*) { got = true; });
  ASSERT_TRUE(RunUntil([&] { return got; }));
  auto& ctl = RoadRaceController::Instance();
  ctl.OnClickReward();
  Settle(ctl);
  EXPECT_EQ(backend_->CountOf("RoadRaceService.ReceiveAll"), 0u);
  EXPECT_TRUE(Events().RoadClaimed(kMe).empty()) << "the boxes stay open on the server";
  engine::AssetStore::Get().SetRoot(BRELM_ASSET_ROOT);
  fs::remove_all(root);
}

TEST_F(TeamEventRules, BadgeCloseClaimsOnlyAfterTheEndTime) {
  const struct {
    int64_t left;
    bool close;
    size_t claims;
  } cases[] = {{600, false, 0}, {600, true, 0}, {0, false, 1}, {-60, true, 1}};
  TeamOfThree(600, 1, 0);
  size_t sent = 0;
  for (auto c : cases) {
    backend_->SetSchedule(Json::array({Entry(3, c.left, c.close)}));
    ActiveStateService::Instance().Unload();
    BadgeController::Instance().OnClickEndClose();
    // The schedule's answer decides whether a claim goes out, in its own handler: once nothing is
    // owed and no claim runs, whatever was going to be sent was sent.
    ASSERT_TRUE(RunUntil([] {
      return ZoltData::Instance().PendingCount() == 0 && !BadgeController::Instance().Claiming();
    }));
    Settle(BadgeController::Instance());
    EXPECT_EQ(backend_->CountOf("BadgeService.Receive") - sent, c.claims)
        << c.left << (c.close ? " closed" : "");
    sent = backend_->CountOf("BadgeService.Receive");
  }
}

TEST_F(TeamEventRules, BadgeStartLeadsIntoALevelOnlyWhileTheEndLiesAhead) {
  // A level start shows as the energy check: the player has none.
  const struct {
    int64_t left;
    bool close;
    int starts;
  } cases[] = {{600, false, 1}, {600, true, 1}, {0, false, 0}, {-60, false, 0}};
  TeamOfThree(600, 1, 0);
  GameUserService::Instance().SetEnergy(0, "test");
  int starts = 0;
  LevelController::Instance().OnNoEnergy = [&starts] { ++starts; };
  for (auto c : cases) {
    starts = 0;
    backend_->SetSchedule(Json::array({Entry(3, c.left, c.close)}));
    ActiveStateService::Instance().Unload();
    bool asked = false;
    ActiveStateService::Instance().Get([&](const std::vector<ActiveState>&) { asked = true; });
    ASSERT_TRUE(RunUntil([&] { return asked; }));
    BadgeController::Instance().OnClickStart();
    Advance(0.1);
    EXPECT_EQ(starts, c.starts) << c.left << (c.close ? " closed" : "");
  }
  LevelController::Instance().OnNoEnergy = nullptr;
}

TEST_F(TeamEventRules, RoadBoxesClaimOnceEachAndCloseClaimsTheRest) {
  TeamOfThree(600, 0, 300);  // team fuel 600: boxes 0 and 1 reached
  auto& ctl = RoadRaceController::Instance();
  auto& road = RoadRaceService::Instance();
  const int coins = GameUserService::Instance().Coin();
  bool got = false;
  road.Get([&](const RoadRace*) { got = true; });  // claims need the own entry
  ASSERT_TRUE(RunUntil([&] { return got; }));
  ctl.OnClickBox(0);  // no table yet: nothing is sent
  EXPECT_FALSE(RunUntil([&] { return backend_->CountOf("RoadRaceService.Receive") > 0; },
                        std::chrono::milliseconds(300)));
  bool loaded = false;
  ctl.GetData([&] { loaded = true; });
  ASSERT_TRUE(RunUntil([&] { return loaded; }));
  ctl.OnClickBox(0);
  Settle(ctl);
  const int box0 = ctl.BoxItems(0)[0].PropsNum;
  EXPECT_EQ(GameUserService::Instance().Coin(), coins + box0);
  EXPECT_EQ(Events().RoadClaimed(kMe), (std::set<int>{0}));

  // The close claims what is still open (box 1) and nothing twice.
  got = false;
  road.Get([&](const RoadRace*) { got = true; });
  ASSERT_TRUE(RunUntil([&] { return got; }));
  ctl.OnClickReward();
  ctl.OnClickReward();
  Settle(ctl);
  EXPECT_EQ(backend_->CountOf("RoadRaceService.ReceiveAll"), 1u);
  EXPECT_EQ(GameUserService::Instance().Coin(), coins + box0 + ctl.BoxItems(1)[0].PropsNum);
  EXPECT_EQ(Events().RoadClaimed(kMe), (std::set<int>{0, 1}));

  got = false;
  road.Get([&](const RoadRace*) { got = true; });
  ASSERT_TRUE(RunUntil([&] { return got; }));
  ctl.OnClickReward();
  Settle(ctl);
  EXPECT_EQ(GameUserService::Instance().Coin(), coins + box0 + ctl.BoxItems(1)[0].PropsNum);
}

// The service counts a box and the connection goes before its answer: nothing is paid then;
// after a restart from the stored data the home strip settles it once, and a second claim, or
// a second settle, pays nothing more.
TEST_F(TeamEventRules, RoadClaimsWhoseAnswerIsLostArePaidOnceAfterTheReconnect) {
  TeamOfThree(600, 0, 300);  // team fuel 600: boxes 0 and 1 reached
  auto& ctl = RoadRaceController::Instance();
  bool loaded = false, got = false;
  ctl.GetData([&] { loaded = true; });
  RoadRaceService::Instance().Get([&](const RoadRace*) { got = true; });
  ASSERT_TRUE(RunUntil([&] { return loaded && got; }));
  const struct {
    const char* cmd;
    std::function<void()> claim;
    int box;  // the box it takes (the close takes box 1, the one still open)
  } cases[] = {
      {"RoadRaceService.Receive", [&] { ctl.OnClickBox(0); }, 0},
      {"RoadRaceService.ReceiveAll", [&] { ctl.OnClickReward(); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmd);
    const int coins = GameUserService::Instance().Coin(), paid = ctl.BoxItems(c.box)[0].PropsNum;
    Events().SetFault(c.cmd, fakes::TeamEvents::Fault::LoseReply);
    got = false;
    RoadRaceService::Instance().Get([&](const RoadRace*) { got = true; });
    ASSERT_TRUE(RunUntil([&] { return got; }));
    c.claim();
    ASSERT_TRUE(RunUntil([&] { return Events().RoadClaimed(kMe).count(c.box) == 1; }));
    Settle(ctl);
    EXPECT_EQ(GameUserService::Instance().Coin(), coins);
    EXPECT_EQ(ServerClaimSettle::Instance().Waiting(), 1u);
    Events().SetFault(c.cmd, fakes::TeamEvents::Fault::None);
    ServerClaimService::Instance().Unload();
    ServerClaimSettle::Instance().Reset();
    HomeActController::Instance().RefreshHomeBtn();
    ASSERT_TRUE(RunUntil([] { return ServerClaimSettle::Instance().Waiting() == 0; }, std::chrono::seconds(20)));
    Advance(0.3);
    EXPECT_EQ(GameUserService::Instance().Coin(), coins + paid);
    got = false;
    RoadRaceService::Instance().Get([&](const RoadRace*) { got = true; });
    ASSERT_TRUE(RunUntil([&] { return got; }));
    c.claim();
    Settle(ctl);
    HomeActController::Instance().RefreshHomeBtn();
    Advance(0.3);
    EXPECT_EQ(GameUserService::Instance().Coin(), coins + paid);
  }
  EXPECT_EQ(Events().RoadClaimed(kMe), (std::set<int>{0, 1}));
}

TEST_F(TeamEventRules, RoadCloseClaimLoadsTheTableFirst) {
  TeamOfThree(-10, 0, 500);  // 800: every box reached, the race over
  auto& ctl = RoadRaceController::Instance();
  bool got = false;
  RoadRaceService::Instance().Get([&](const RoadRace*) { got = true; });
  ASSERT_TRUE(RunUntil([&] { return got; }));
  const int coins = GameUserService::Instance().Coin();
  ctl.OnClickReward();
  Settle(ctl);
  ASSERT_TRUE(ctl.BoxReward);
  int want = 0;
  for (int i = 0; i < 3; ++i)
    for (const auto& p : ctl.BoxItems(i)) want += p.PropsId == kCoin ? p.PropsNum : 0;
  EXPECT_EQ(GameUserService::Instance().Coin(), coins + want);
}

TEST_F(TeamEventRules, RoadAnswerNamingABoxTwiceOrAnUnknownBoxPaysEachBoxOnce) {
  TeamOfThree(600, 0, 0);
  backend_->SetScript("RoadRaceService.ReceiveAll",
                      [](int64_t, const Json&) { return Reply{0, "", "[1,1,7]"}; });
  auto& ctl = RoadRaceController::Instance();
  bool got = false;
  RoadRaceService::Instance().Get([&](const RoadRace*) { got = true; });
  ASSERT_TRUE(RunUntil([&] { return got; }));
  const int coins = GameUserService::Instance().Coin();
  ctl.OnClickReward();
  Settle(ctl);
  EXPECT_EQ(GameUserService::Instance().Coin(), coins + ctl.BoxItems(1)[0].PropsNum);
}

TEST_F(TeamEventRules, CheckReceiveAndRedDot) {
  TeamOfThree(600, 0, 300);
  auto ask = [&](auto op) {
    auto got = std::make_shared<std::optional<bool>>();
    op([got](bool v) { *got = v; });
    RunUntil([got] { return got->has_value(); }, std::chrono::seconds(3));
    RoadRaceService::Instance().ClearCache();
    return got->value_or(false);
  };
  auto check = [&] { return ask([](auto cb) { RoadRaceController::Instance().CheckReceive(cb); }); };
  auto dot = [&] { return ask([](auto cb) { RoadRaceController::Instance().JudgeRedDot(cb); }); };
  EXPECT_TRUE(check());
  EXPECT_TRUE(dot());
  SetLv(33);
  EXPECT_FALSE(check()) << "level 33";
  EXPECT_FALSE(dot());
  SetLv(40);
  // Past its end but not closed keeps the dot; a closed entry turns it off.
  backend_->SetSchedule(Json::array({Entry(4, -60)}));
  ActiveStateService::Instance().Unload();
  EXPECT_TRUE(dot());
  backend_->SetSchedule(Json::array({Entry(4, 600, true)}));
  ActiveStateService::Instance().Unload();
  EXPECT_FALSE(dot());
  backend_->SetScript("RoadRaceService.Get", [](int64_t, const Json&) {
    return Reply{0, "", Json{{"id", kMe}, {"receive", "[0,1,2]"}}.dump()};
  });
  EXPECT_FALSE(check()) << "every box claimed";
}

TEST_F(TeamEventRules, ServerCountsWinsOnlyWhileRunningAndMatesMoveWithItsClock) {
  TeamOfThree(3600, 0, 0);
  Events().SetMate(11, 6, 120);  // per hour
  auto win = [&](int cleared) {
    bool done = false;
    LevelService::Instance().GameWin(cleared, [&](bool) { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
  };
  win(20);
  EXPECT_EQ(Events().Badges(kMe), 1);
  EXPECT_EQ(Events().Fuel(kMe), 20);
  Schedule().AdvanceClock(1800);
  EXPECT_EQ(Events().Badges(11), 4 + 3);
  EXPECT_EQ(Events().Fuel(11), 200 + 60);
  Schedule().AdvanceClock(7200);  // past the end: the mate stops at the end, wins no longer count
  EXPECT_EQ(Events().Fuel(11), 200 + 120);
  win(20);
  EXPECT_EQ(Events().Badges(kMe), 1);
  EXPECT_EQ(Events().Fuel(kMe), 20);

  // The ranking the client reads agrees with the server's counts.
  std::vector<RoadRace> ranks;
  bool got = false;
  RoadRaceService::Instance().GetRank([&](const std::vector<RoadRace>& l) { ranks = l; got = true; });
  ASSERT_TRUE(RunUntil([&] { return got; }));
  ASSERT_EQ(ranks.size(), 3u);
  EXPECT_EQ(ranks[0].id, 11);
  EXPECT_EQ(ranks[0].num, 320);
}

TEST_F(TeamEventRules, FaultsPerCommandAnswerAsTheClientExpects) {
  TeamOfThree(-10, 3, 0);
  Events().SetFault("BadgeService.Receive", Fault::Error);
  auto& ctl = BadgeController::Instance();
  const int coins = GameUserService::Instance().Coin();
  ctl.CloseUI(false);
  Settle(ctl);
  EXPECT_EQ(GameUserService::Instance().Coin(), coins);
  EXPECT_FALSE(Events().BadgeClaimed(kMe)) << "an error reply claims nothing";

  Events().SetFault("BadgeService.Receive", Fault::Disconnect);
  ctl.CloseUI(false);
  Settle(ctl);
  EXPECT_FALSE(ctl.Claiming());
  EXPECT_EQ(GameUserService::Instance().Coin(), coins);
  EXPECT_FALSE(Events().BadgeClaimed(kMe));

  Events().SetFault("BadgeService.Receive", Fault::None);
  ASSERT_TRUE(RunUntil([] { return ZoltData::Instance().IsConnectOk.load(); }, std::chrono::seconds(5)));
  // The dropped claim had no answer: the own entry is asked first, and says it never counted.
  ASSERT_TRUE(RunUntil([] { return ServerClaimSettle::Instance().Waiting() == 0; }, std::chrono::seconds(20)));
  EXPECT_EQ(GameUserService::Instance().Coin(), coins);
  ctl.CloseUI(false);
  Settle(ctl);
  EXPECT_GT(GameUserService::Instance().Coin(), coins);
  EXPECT_TRUE(Events().BadgeClaimed(kMe));
}

TEST_F(TeamEventRules, BadInputIsLoggedShownAsFarAsItGoesAndNeverClaimedTwice) {
  TeamOfThree(-10, 3, 0);
  engine::ScopedLogCapture log;
  // An end time that does not read: logged, and the entry counts as over.
  backend_->SetSchedule(Json::array({Json{{"type", 3}, {"close", false}, {"endTime", "soon"}}}));
  ActiveStateService::Instance().Unload();
  std::optional<int64_t> left;
  ActiveStateService::Instance().GetType(3, [&](const ActiveState* a) {
    if (a) left = EventTime::LeftSeconds(*a);
  });
  ASSERT_TRUE(RunUntil([&] { return left.has_value(); }));
  EXPECT_LE(*left, 0);
  EXPECT_TRUE(log.Contains("cannot be read"));

  // Members without their fields still list, with what they have.
  backend_->SetScript("BadgeService.Rank", [](int64_t, const Json&) {
    return Reply{0, "", R"([{"id":11},{"nickName":"NoId"},{}])"};
  });
  std::vector<Badge> members;
  bool got = false;
  BadgeController::Instance().GetMemberData([&](const std::vector<Badge>& l) { members = l; got = true; });
  ASSERT_TRUE(RunUntil([&] { return got; }));
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[1].nickName, "NoId");
  EXPECT_EQ(members[2].num, 0);

  // A claim answer that is no rank map pays nothing; the server's own answer then pays once.
  backend_->SetSchedule(Json::array({Entry(3, -10)}));
  int answers = 0;
  backend_->SetScript("BadgeService.Receive", [&answers](int64_t, const Json&) -> std::optional<Reply> {
    if (answers++ == 0) return Reply{0, "", R"({"userRank":"first"})"};
    return std::nullopt;
  });
  auto& ctl = BadgeController::Instance();
  const int coins = GameUserService::Instance().Coin();
  ctl.CloseUI(false);
  Settle(ctl);
  EXPECT_EQ(GameUserService::Instance().Coin(), coins);
  ctl.CloseUI(false);
  Settle(ctl);
  const int once = GameUserService::Instance().Coin();
  EXPECT_GT(once, coins);
  ctl.CloseUI(false);
  Settle(ctl);
  EXPECT_EQ(GameUserService::Instance().Coin(), once);
}

}  // namespace
}  // namespace brelm::testing
