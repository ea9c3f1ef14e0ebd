// The trophy cup, the flying race and plant growth claimed through their controllers against the
// fake data service, on a clock the test moves for the game and the server alike: what each
// claim pays, that a second one pays nothing, that no claim leaves before its reward table is
// there, and what the server's simulated players and faults do.
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "src/Script/UIScript/events/UITrophy.h"
#include "src/app/UIMananger.h"
#include "src/data/service/BagService.h"
#include "src/data/service/LevelService.h"
#include "src/data/service/ServerClaimService.h"
#include "src/events/BrelmPlantController.h"
#include "src/events/FlyController.h"
#include "src/events/HomeActController.h"
#include "src/events/ServerClaimSettle.h"
#include "src/events/TrophyController.h"
#include "src/shop/RewardController.h"
#include "src/team/FreeEneController.h"
#include "tests/fakes/fake_events.h"
#include "tests/src/common/served_frames.h"
#include "tests/src/events/events_fixture.h"

namespace brelm::testing {
namespace {

namespace fs = std::filesystem;
using Fault = fakes::FakeEvents::Fault;

// Seconds the test moved the shared clock on.
std::atomic<int64_t> g_shift{0};
constexpr int64_t kUid = 4242;
constexpr int64_t kHour = 3600;

class RaceClaims : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    g_shift = 0;
    DeviceClock::Override([] { return (kNow + g_shift.load()) * 1000; });
    auto& ev = Events();
    ev.SetClock([] { return kNow + g_shift.load(); });
    ev.SetRivalsStart(kNow);
    for (int type : {1, 2, 5}) ev.SetEndIn(type, kHour);
    ev.Remove(3);
    ev.Remove(4);
    TrophyController::Instance().BoxReward.reset();
    FlyController::Instance().generalRewardCnf.reset();
    BrelmPlantController::Instance().BoxReward.reset();
    Connect(kUid);
    SetLv(30);
    // The tables are in before a test claims, so that a claim's pay lands on the next frames.
    int loaded = 0;
    TrophyController::Instance().GetData([&] { ++loaded; });
    FlyController::Instance().GetCnfData([&] { ++loaded; });
    BrelmPlantController::Instance().GetData([&] { ++loaded; });
    ActiveStateService::Instance().Get([&](const std::vector<ActiveState>&) { ++loaded; });
    ASSERT_TRUE(RunUntil([&] { return loaded == 4; }));
  }
  void TearDown() override {
    engine::AssetStore::Get().SetRoot(BRELM_ASSET_ROOT);
    EventsTest::TearDown();
  }

  fakes::FakeEvents& Events() { return backend_->Events(); }
  static void Shift(int64_t seconds) { g_shift += seconds; }
  // Frames until the server saw `n` requests of `cmd` and the game had a moment for the answer.
  void Sent(const std::string& cmd, size_t n) {
    ASSERT_TRUE(RunUntil([&] { return backend_->CountOf(cmd) >= n; })) << cmd;
    Quiet();
  }
  // Frames until every request sent is answered and its callbacks ran.
  void Quiet() {
    ASSERT_TRUE(RunUntil([] { return ZoltData::Instance().PendingCount() == 0; }));
    Advance(0.1);
    ASSERT_TRUE(RunUntil([] { return ZoltData::Instance().PendingCount() == 0; }));
    Advance(0.1);
  }
  static int Coins() { return GameUserService::Instance().Coin(); }
  static int Bag(int id) { return BagService::Instance().GetPropsNum(id); }
  // Unlimited energy running, so a grant adds exactly its seconds to the end.
  static int64_t EnergyEnd() {
    if (TimeUtil::FreeEnergyTime.Ticks() <= TimeUtil::NowNetTime.Ticks())
      TimeUtil::SetFreeEnergyTime(TimeUtil::NowNetTime.AddSeconds(100).ToString());
    return TimeUtil::FreeEnergyTime.WallSeconds();
  }
  void LoseThenSettle(const char* cmd, const std::function<void()>& claim,
                      const std::function<bool()>& counted, int pays, Fault fault = Fault::LoseReply);
  void Win(int cleared) {
    bool done = false;
    LevelService::Instance().GameWin(cleared, [&](bool) { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
  }
  // Sends the race claim the race panel sends and ends it as the panel does.
  std::optional<bool> ClaimRace() {
    std::optional<std::vector<Flying>> race;
    FlyController::Instance().GetFlys([&](const std::vector<Flying>& l) { race = l; });
    if (!RunUntil([&] { return race.has_value(); })) return std::nullopt;
    std::optional<bool> ok;
    FlyService::Instance().Receive([&](bool v) { ok = v; });
    if (!RunUntil([&] { return ok.has_value(); })) return std::nullopt;
    if (*ok)
      if (const Flying* w = FlyController::Winner(*race, 15)) FlyController::Instance().FinishReward(*w);
    FlyService::Instance().ClearCache();
    Quiet();
    return ok;
  }
};

TEST_F(RaceClaims, TheCupPaysTheFirstPlaceOnceAfterTheEnd) {
  Events().SetCups(kUid, 500);
  // While the cup runs, closing the ranking claims nothing.
  TrophyController::Instance().OnClickClose();
  Quiet();
  EXPECT_EQ(backend_->CountOf("BrelmCupService.Receive"), 0u);

  Shift(kHour + 1);
  const int coins = Coins(), hammers = Bag(10001), balls = Bag(10004);
  const int64_t energy = EnergyEnd();
  TrophyController::Instance().CloseUI();
  Sent("BrelmCupService.Receive", 1);
  EXPECT_EQ(Coins(), coins + 1000);
  EXPECT_EQ(Bag(10001), hammers + 2);
  EXPECT_EQ(Bag(10004), balls + 2);
  EXPECT_EQ(TimeUtil::FreeEnergyTime.WallSeconds() - energy, 7200);
  EXPECT_EQ(RewardController::Instance().RewardList.size(), 4u);
  EXPECT_EQ(Events().CupClaims(kUid), 1);

  // A second claim (a second tap, a restart) gets the refusal and pays nothing.
  TrophyController::Instance().CloseUI();
  Sent("BrelmCupService.Receive", 2);
  EXPECT_EQ(Coins(), coins + 1000);
  EXPECT_EQ(Events().CupClaims(kUid), 1);
  // The pushes carry what was paid.
  EXPECT_TRUE(RunUntil([&] { return backend_->CountOf("PropsService.SyncData") > 0; }));
}

TEST_F(RaceClaims, APlaceBeyondTheTablePaysNothingButIsClaimed) {
  Events().SetCups(kUid, 0);
  Shift(kHour + 1);
  ASSERT_GE(Events().CupPlace(kUid), 10);
  const int coins = Coins();
  TrophyController::Instance().CloseUI();
  Sent("BrelmCupService.Receive", 1);
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(Events().CupClaims(kUid), 1);
  EXPECT_TRUE(BrelmCupService::Instance().CacheRank.empty());
}

TEST_F(RaceClaims, NoClaimLeavesBeforeItsRewardTableIsThere) {
  TrophyController::Instance().BoxReward.reset();
  BrelmPlantController::Instance().BoxReward.reset();
  Events().SetCups(kUid, 500);
  Events().SetWater(kUid, 1200);
  Shift(kHour + 1);
  const fs::path empty = fs::temp_directory_path() / ("brelm_no_tables_" + std::to_string(::getpid()));
  fs::create_directories(empty);
  engine::AssetStore::Get().SetRoot(empty);
  TrophyController::Instance().CloseUI();
  BrelmPlantController::Instance().OnClickReward();
  Advance(1.0);
  EXPECT_EQ(backend_->CountOf("BrelmCupService.Receive"), 0u);
  EXPECT_EQ(backend_->CountOf("BrelmPlantService.ReceiveAll"), 0u);
  EXPECT_FALSE(TrophyController::Instance().Claiming());
  EXPECT_FALSE(BrelmPlantController::Instance().Claiming());

  // With the tables back both claims go out and pay.
  engine::AssetStore::Get().SetRoot(BRELM_ASSET_ROOT);
  const int coins = Coins();
  TrophyController::Instance().CloseUI();
  Sent("BrelmCupService.Receive", 1);
  BrelmPlantController::Instance().OnClickReward();
  Sent("BrelmPlantService.ReceiveAll", 1);
  EXPECT_EQ(Coins(), coins + 1000 + 300 + 800);
  EXPECT_EQ(Events().PlantBoxes(kUid), (std::set<int>{0, 1, 2}));
  fs::remove_all(empty);
}

TEST_F(RaceClaims, AnErrorOrADroppedConnectionOnTheClaimPaysNothingAndClaimsNothing) {
  Events().SetCups(kUid, 500);
  Shift(kHour + 1);
  const int coins = Coins();
  for (Fault f : {Fault::Error, Fault::Disconnect}) {
    Events().SetFault("BrelmCupService.Receive", f);
    const size_t before = backend_->CountOf("BrelmCupService.Receive");
    TrophyController::Instance().CloseUI();
    Sent("BrelmCupService.Receive", before + 1);
    ASSERT_TRUE(RunUntil([] { return !TrophyController::Instance().Claiming(); }));
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Events().CupClaims(kUid), 0);
    // The game finds the service again before the next round.
    ASSERT_TRUE(RunUntil([] { return ZoltData::Instance().IsConnectOk.load(); }, std::chrono::seconds(20)));
  }
  Events().SetFault("BrelmCupService.Receive", Fault::None);
  // The dropped claim had no answer: the cup record is asked first, and says it never counted.
  ASSERT_TRUE(RunUntil([] { return ServerClaimSettle::Instance().Waiting() == 0; }, std::chrono::seconds(20)));
  EXPECT_EQ(Coins(), coins);
  TrophyController::Instance().CloseUI();
  ASSERT_TRUE(RunUntil([&] { return Events().CupClaims(kUid) == 1; }));
  // Counted is not answered: the answer may still be on its way on a busy machine.
  ASSERT_TRUE(RunUntil([] { return !TrophyController::Instance().Claiming(); }));
  Advance(0.3);
  EXPECT_EQ(Coins(), coins + 1000);
}

// The service counts the claim and its answer is lost. When the connection went, nothing is paid
// on the spot; when the answer was only too late, the open connection settles it at once. Then
// the game starts afresh from its stored data before it reaches the service again;
// the home strip settles the claim: paid once, the stored claim gone, and neither a second claim
// nor a second settle pays again.
void RaceClaims::LoseThenSettle(const char* cmd, const std::function<void()>& claim,
                                const std::function<bool()>& counted, int pays, Fault fault) {
  const int coins = Coins();
  Events().SetFault(cmd, fault);
  claim();
  ASSERT_TRUE(RunUntil(counted)) << cmd;
  // Only this answer is lost; what the settling asks later is answered.
  Events().SetFault(cmd, Fault::None);
  // A late answer is given up after the game's wait, on the virtual clock.
  ASSERT_TRUE(ServedUntil([] { return ZoltData::Instance().PendingCount() == 0; }, 60));
  Advance(0.1);
  if (fault == Fault::LoseReply) {
    EXPECT_EQ(Coins(), coins) << "nothing paid without an answer";
    EXPECT_EQ(ServerClaimSettle::Instance().Waiting(), 1u);
  } else {
    EXPECT_EQ(Coins(), coins + pays) << "settled at once";
    EXPECT_EQ(ServerClaimSettle::Instance().Waiting(), 0u);
  }
  ServerClaimService::Instance().Unload();
  ServerClaimSettle::Instance().Reset();
  HomeActController::Instance().RefreshHomeBtn();
  ASSERT_TRUE(RunUntil([] { return ServerClaimSettle::Instance().Waiting() == 0; }, std::chrono::seconds(20)));
  Quiet();
  EXPECT_EQ(Coins(), coins + pays) << cmd;
  claim();
  Quiet();
  Advance(0.3);
  HomeActController::Instance().RefreshHomeBtn();
  Quiet();
  EXPECT_EQ(Coins(), coins + pays) << cmd << ": paid a second time";
  EXPECT_EQ(ServerClaimSettle::Instance().Waiting(), 0u);
}

TEST_F(RaceClaims, ACupClaimWhoseAnswerIsLostIsPaidOnceAfterTheReconnect) {
  Events().SetCups(kUid, 500);
  Shift(kHour + 1);
  LoseThenSettle("BrelmCupService.Receive", [] { TrophyController::Instance().CloseUI(); },
                 [this] { return Events().CupClaims(kUid) == 1; }, 1000);
  EXPECT_EQ(Events().CupClaims(kUid), 1);
}

TEST_F(RaceClaims, PlantClaimsWhoseAnswerIsLostArePaidOnceAfterTheReconnect) {
  Events().SetWater(kUid, 700);
  // Box 1 (300 coins) alone while the plant grows, then box 0 (no coins) with the close after
  // the end.
  LoseThenSettle("BrelmPlantService.Receive", [] { BrelmPlantController::Instance().OnClickBox(1); },
                 [this] { return Events().PlantBoxes(kUid).count(1) == 1; }, 300);
  Shift(kHour + 1);
  const int hammers = Bag(10001);
  LoseThenSettle("BrelmPlantService.ReceiveAll", [] { BrelmPlantController::Instance().OnClickReward(); },
                 [this] { return Events().PlantBoxes(kUid).count(0) == 1; }, 0);
  EXPECT_EQ(Bag(10001), hammers + 1);
  EXPECT_EQ(Events().PlantBoxes(kUid), (std::set<int>{0, 1}));
}

TEST_F(RaceClaims, ARaceWinWhoseAnswerIsLostIsPaidOnceAfterTheReconnect) {
  auto claim = [this] {
    std::optional<std::vector<Flying>> race;
    FlyService::Instance().ClearCache();
    FlyController::Instance().GetFlys([&](const std::vector<Flying>& l) { race = l; });
    ASSERT_TRUE(RunUntil([&] { return race.has_value(); }));
    FlyController::Instance().ClaimEnd(*race);
  };
  // Each win is the next race's: while the event runs the service starts the next race at once;
  // after its end the same race stays, and asking again is refused as claimed already.
  struct Case {
    const char* what;
    Fault fault;
    bool ended;
  };
  int won = 0;
  for (const Case& c : {Case{"connection lost", Fault::LoseReply, false},
                        Case{"answer too late", Fault::LateReply, false},
                        Case{"answer too late after the end", Fault::LateReply, true}}) {
    SCOPED_TRACE(c.what);
    Events().SetRaceSteps(kUid, 15);
    if (c.ended) Shift(kHour + 1);
    ++won;
    LoseThenSettle("FlyingService.Receive", claim, [this, won] { return Events().RacesWon(kUid) == won; }, 300,
                   c.fault);
    EXPECT_EQ(Events().RacesWon(kUid), won);
  }
}

// A team mate's energy gift taken by the service, its answer lost: the gift's energy comes once
// the list, asked again, no longer holds it; a second claim and a second settle give nothing.
TEST_F(RaceClaims, AGiftClaimWhoseAnswerIsLostGrantsItsEnergyOnceAfterTheReconnect) {
  backend_->AddGift(fakes::FakeBackend::Json{{"id", 71}, {"uid", kUid}, {"teamId", 9}, {"sendName", "Emma"}, {"state", false}});
  auto& user = GameUserService::Instance();
  user.SetEnergy(1, "test");
  backend_->SetLoseReply("FreeEnergyService.receiveEnergy", true);
  std::optional<bool> first;
  FreeEneController::Instance().ClaimGift(71, [&](bool ok) { first = ok; });
  ASSERT_TRUE(RunUntil([&] { return first.has_value(); }));
  EXPECT_FALSE(*first);
  EXPECT_EQ(user.Energy(), 1);
  backend_->SetLoseReply("FreeEnergyService.receiveEnergy", false);
  ServerClaimService::Instance().Unload();
  ServerClaimSettle::Instance().Reset();
  HomeActController::Instance().RefreshHomeBtn();
  ASSERT_TRUE(RunUntil([] { return ServerClaimSettle::Instance().Waiting() == 0; }, std::chrono::seconds(20)));
  EXPECT_EQ(user.Energy(), 2);
  std::optional<bool> second;
  FreeEneController::Instance().ClaimGift(71, [&](bool ok) { second = ok; });
  ASSERT_TRUE(RunUntil([&] { return second.has_value(); }));
  EXPECT_FALSE(*second) << "taken already";
  HomeActController::Instance().RefreshHomeBtn();
  Quiet();
  EXPECT_EQ(user.Energy(), 2);
}

TEST_F(RaceClaims, WinsCountOnlyForEventsThatRun) {
  Win(20);
  EXPECT_EQ(Events().Cups(kUid), 1);
  EXPECT_EQ(Events().Water(kUid), 20);
  EXPECT_EQ(Events().RaceSteps(kUid), 1);
  Events().SetEndIn(1, -1);  // the cup has ended; the race and the plant run on
  Win(15);
  EXPECT_EQ(Events().Cups(kUid), 1);
  EXPECT_EQ(Events().Water(kUid), 35);
  EXPECT_EQ(Events().RaceSteps(kUid), 2);
  Events().SetClosed(5, true);
  Win(15);
  EXPECT_EQ(Events().Water(kUid), 35);
}

TEST_F(RaceClaims, AnOwnWinPaysOnceAndTheNextRaceStarts) {
  Events().SetEndIn(2, 24 * kHour);
  Events().SetRaceSteps(kUid, 15);
  const int coins = Coins();
  ASSERT_EQ(GameUserService::Instance().Uid(), kUid);
  EXPECT_EQ(ClaimRace(), true);
  EXPECT_EQ(Coins(), coins + 300);
  EXPECT_EQ(Events().RacesWon(kUid), 1);
  // The next race: five planes, the player's at the bottom, not over.
  std::optional<std::vector<Flying>> next;
  FlyService::Instance().Get([&](const std::vector<Flying>& l) { next = l; });
  ASSERT_TRUE(RunUntil([&] { return next.has_value(); }));
  ASSERT_EQ(next->size(), 5u);
  EXPECT_EQ(next->front().otherId, kUid);
  EXPECT_EQ(next->front().num, 0);
  EXPECT_FALSE(next->front().end);
  // That race is not over: its claim is refused and pays nothing.
  EXPECT_EQ(ClaimRace(), false);
  EXPECT_EQ(Coins(), coins + 300);
}

TEST_F(RaceClaims, RivalsClimbWithTimeAndTheFirstAtFifteenEndsTheRace) {
  Events().SetEndIn(2, 24 * kHour);
  std::optional<std::vector<Flying>> race;
  auto read = [&] {
    race.reset();
    FlyService::Instance().ClearCache();
    FlyService::Instance().Get([&](const std::vector<Flying>& l) { race = l; });
    return RunUntil([&] { return race.has_value(); });
  };
  ASSERT_TRUE(read());
  ASSERT_EQ(race->size(), 5u);
  int before = 0;
  for (const Flying& f : *race) before += f.num;
  Shift(kHour / 2);
  ASSERT_TRUE(read());
  int after = 0;
  for (const Flying& f : *race) after += f.num;
  EXPECT_GT(after, before) << "the others move as time passes";
  EXPECT_FALSE(race->front().end);
  Shift(4 * kHour);
  ASSERT_TRUE(read());
  EXPECT_TRUE(race->front().end);
  int at_win = 0;
  for (const Flying& f : *race) at_win += f.num >= 15 ? 1 : 0;
  EXPECT_EQ(at_win, 1) << "the race stops when the first arrives";
  const int coins = Coins();
  EXPECT_EQ(ClaimRace(), true);
  EXPECT_EQ(Coins(), coins) << "another plane won";
  EXPECT_EQ(Events().RaceClaims(kUid), 1);
}

TEST_F(RaceClaims, AfterTheRaceEventEndsTheClaimPaysNothingWithoutAWinner) {
  Events().SetRaceSteps(kUid, 4);
  Shift(kHour + 1);
  const int coins = Coins();
  EXPECT_EQ(ClaimRace(), true);
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(ClaimRace(), false) << "claimed once";
}

TEST_F(RaceClaims, APlantBoxPaysOnceAndPushesOnlyWhatItChanged) {
  Events().SetWater(kUid, 250);
  const int hammers = Bag(10001), shuffles = Bag(10002), coins = Coins();
  const size_t profile = backend_->CountOf("UserService.SyncData");
  const size_t bag = backend_->CountOf("PropsService.SyncData");
  BrelmPlantController::Instance().OnClickBox(0);
  Sent("BrelmPlantService.Receive", 1);
  EXPECT_EQ(Bag(10001), hammers + 1);
  EXPECT_EQ(Bag(10002), shuffles + 1);
  EXPECT_EQ(Coins(), coins);
  ASSERT_TRUE(RunUntil([&] { return backend_->CountOf("PropsService.SyncData") > bag; }));
  Quiet();
  EXPECT_EQ(backend_->CountOf("UserService.SyncData"), profile) << "box 0 holds no coins";
  // A second tap, and a box not reached, pay nothing.
  BrelmPlantController::Instance().OnClickBox(0);
  BrelmPlantController::Instance().OnClickBox(1);
  Sent("BrelmPlantService.Receive", 2);
  EXPECT_EQ(Bag(10001), hammers + 1);
  EXPECT_EQ(Events().PlantBoxes(kUid), (std::set<int>{0}));
}

TEST_F(RaceClaims, ThePlantsCloseClaimsEveryOpenBoxAfterTheEndInOnePopUp) {
  Events().SetWater(kUid, 700);
  // While it runs, the close only hides the panel.
  BrelmPlantController::Instance().OnClickReward();
  Quiet();
  EXPECT_EQ(backend_->CountOf("BrelmPlantService.ReceiveAll"), 0u);
  Shift(kHour + 1);
  const int coins = Coins();
  BrelmPlantController::Instance().OnClickReward();
  Sent("BrelmPlantService.ReceiveAll", 1);
  EXPECT_EQ(Coins(), coins + 300);
  EXPECT_EQ(RewardController::Instance().RewardList.size(), 4u) << "boxes 0 and 1 together";
  EXPECT_EQ(Events().PlantBoxes(kUid), (std::set<int>{0, 1}));
  BrelmPlantController::Instance().OnClickReward();
  Sent("BrelmPlantService.ReceiveAll", 2);
  EXPECT_EQ(Coins(), coins + 300);
}

TEST_F(RaceClaims, BadSchedulesAndRankingsLogAndShowWhatTheyCan) {
  Events().SetSchedule(Json::parse(R"([
      {"type": 1, "close": false, "endTime": "the day after tomorrow", "timeZone": "+08:00"},
      {"type": 77, "close": false, "endTime": "2030-01-01 00:00:00"},
      {"close": false},
      {"type": 5}])"));
  ActiveStateService::Instance().Unload();
  std::optional<bool> cup, unknown;
  const ActiveState* plant = nullptr;
  bool plantAnswered = false;
  ActiveStateService::Instance().GetType(1, [&](const ActiveState* a) { cup = a != nullptr; });
  ActiveStateService::Instance().GetType(99, [&](const ActiveState* a) { unknown = a != nullptr; });
  ActiveStateService::Instance().GetType(5, [&](const ActiveState* a) {
    plant = a;
    plantAnswered = true;
  });
  ASSERT_TRUE(RunUntil([&] { return cup && unknown && plantAnswered; }));
  EXPECT_TRUE(*cup);
  EXPECT_FALSE(*unknown);
  // An end that cannot be read counts as passed, so nothing runs on a date nobody set.
  ActiveStateService::Instance().GetType(1, [&](const ActiveState* a) {
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(TrophyController::Ended(a));
  });

  // A ranking with broken rows and thousands of entries: what can be read is shown.
  backend_->SetScript("BrelmCupService.Rank", [](int64_t, const Json&) -> std::optional<Reply> {
    Json list = Json::array();
    list.push_back(Json{{"id", 5}});
    list.push_back(Json{{"nickName", "<color=red>Max</color>"}, {"num", "many"}});
    for (int i = 0; i < 4000; ++i) list.push_back(Json{{"id", 1000 + i}, {"num", 4000 - i}});
    return Reply{0, "ok", list.dump(), false};
  });
  std::optional<std::vector<BrelmCup>> rank;
  TrophyController::Instance().RankData([&](const std::vector<BrelmCup>& l) { rank = l; });
  ASSERT_TRUE(RunUntil([&] { return rank.has_value(); }));
  EXPECT_EQ(rank->size(), 4002u);
  EXPECT_EQ((*rank)[1].nickName, "<color=red>Max</color>");
  EXPECT_EQ(UITrophy::ShownRows(*rank, kUid, UITrophy::kMaxRows).size(), UITrophy::kMaxRows + 1)
      << "the head, and the player's own row from far down";
}

TEST_F(RaceClaims, EndPopUpsAskNothingUnlessTheHomeScreenIsOnTop) {
  ASSERT_NE(UIMananger::Instance().GetPeekUIPanel(), UIMananger::kMainControl);
  Shift(kHour + 1);
  const size_t before = backend_->Requests().size();
  TrophyController::Instance().JudgeIsPop();
  FlyController::Instance().JudgeIsPop();
  BrelmPlantController::Instance().JudgeIsPop();
  Quiet();
  EXPECT_EQ(backend_->Requests().size(), before);
}

}  // namespace
}  // namespace brelm::testing
