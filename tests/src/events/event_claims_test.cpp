// What the collection, the pass and the treasure chain pay and when, their list positions, and a
// broken table hiding only its own button.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "src/Script/UIScript/events/UIHomeActControl.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/BagService.h"
#include "src/data/service/CollectService.h"
#include "src/data/service/PassService.h"
#include "src/data/service/TreasureService.h"
#include "src/events/TreasureController.h"
#include "src/shop/RewardController.h"
#include "tests/src/events/event_player.h"
#include "tests/src/events/events_fixture.h"

namespace brelm::testing {
namespace {

PropsClass P(int32_t id, int32_t num) {
  PropsClass p;
  p.PropsId = id;
  p.PropsNum = num;
  return p;
}

TEST(CollectScroll, TopForTheFirstThreeThenTheRowThenTheEnd) {
  struct {
    int avail, rows;
    float target;
  } cases[] = {{-1, 10, 0}, {2, 10, 0}, {3, 10, 0.3f}, {8, 10, 0.8f}, {9, 10, 1}, {2, 3, 0}};
  // The first three rows give 0, the last row gives 1, and others give avail / rows, as 3 / 10 =
  // 0.3. The rule for the top wins over the one for the end: row 2 of 3 is the last row but still
  // gives 0. An index of -1 also stays at the top.
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(CollectController::ScrollTarget(c.avail, c.rows), c.target) << c.avail;
}

TEST(TreasureRows, ThreeStepsWrapAroundTheTable) {
  // Each of the three entries is taken modulo the row count: from 4 in a table of 5 come 4, 5 % 5
  // = 0 and 1. A step past the end wraps the same way, a single row repeats three times, and an
  // empty table gives an empty list.
  EXPECT_EQ(TreasureController::ShownRows(4, 5), (std::vector<int>{4, 0, 1}));
  EXPECT_EQ(TreasureController::ShownRows(5, 5), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(TreasureController::ShownRows(0, 1), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(TreasureController::ShownRows(0, 0).empty());
}

class Claims : public EventsTest {
 protected:
  // The controllers are singletons that outlive a test, so the treasure table and the activation
  // callbacks are cleared first. A callback left behind would still refer to locals of the test
  // that added it.
  void SetUp() override {
    EventsTest::SetUp();
    TreasureController::Instance().treasureCnfs.reset();
    PassportController::Instance().ActiveCall.clear();
    Connect();
  }
  // Seconds of unlimited energy left on the wall clock. The result is negative once the time has
  // run out, so callers raise an earlier reading to 0 before they take a difference.
  static int64_t FreeEnergyLeft() {
    return TimeUtil::FreeEnergyTime.WallSeconds() - DateTime::FromUnixToLocal(TimeUtil::NowTime).WallSeconds();
  }
};

TEST_F(Claims, CollectionMilestonePaysOnceAndOnlyWhenReached) {
  auto& collect = CollectController::Instance();
  // The second number of a row is the amount needed on top of the rows before it: row 0 needs 10
  // and row 1 needs 10 + 5 = 15.
  collect.homeCollectCnfs = std::vector<HomeCollectCnf>{{1001, 10, 0, 10000, 50}, {1002, 5, 0, 10002, 2}};
  auto& service = CollectService::Instance();
  auto& user = GameUserService::Instance();
  const int coins = user.Coin();
  // 12 collected items reach the first milestone but not the second.
  service.AddCollectNum(12);
  EXPECT_FALSE(collect.Claim(1)) << "15 needed";
  EXPECT_TRUE(collect.Claim(0));
  EXPECT_FALSE(collect.Claim(0)) << "a second claim pays nothing";
  EXPECT_EQ(user.Coin(), coins + 50);
  // Brings the count to exactly 15, which is enough for row 1. The earlier claim took nothing off
  // the count.
  service.AddCollectNum(3);
  const int shuffles = BagService::Instance().GetPropsNum(10002);
  EXPECT_TRUE(collect.Claim(1));
  EXPECT_EQ(BagService::Instance().GetPropsNum(10002), shuffles + 2);
  EXPECT_EQ(service.GetIndex(), (std::vector<int32_t>{0, 1}));
  EXPECT_FALSE(collect.Claim(7)) << "no such row";
  // Pushes reach the service while the loop runs, so the test waits for them instead of reading
  // the count at once.
  EXPECT_TRUE(RunUntil([&] { return backend_->CountOf("CollectService.SyncData") >= 2; }));
}

TEST_F(Claims, PassTiersActivationAndWhatIsLeftToClaim) {
  auto& ctl = PassportController::Instance();
  ctl.FreePassCnfs = std::vector<PassportCnf>{{1, std::vector<PropsClass>{P(10000, 150)}},
                                              {2, std::vector<PropsClass>{P(10005, 600), P(10001, 1)}}};
  ctl.PayPassCnfs = std::vector<PassportCnf>{{1, std::vector<PropsClass>{P(10002, 2)}},
                                             {2, std::vector<PropsClass>{P(10000, 300)}}};
  ctl.PassKeyCnfs = std::vector<PassKeyCnf>{{3}, {5}};
  auto& pass = PassService::Instance();
  auto& user = GameUserService::Instance();
  // Clears the claims, activation and progress, so tier 0's free reward is the first thing to
  // claim.
  pass.ResetData();
  EXPECT_EQ(ctl.FirstClaimable(), 0);
  const int coins = user.Coin();
  EXPECT_FALSE(ctl.ClaimTier(1, false)) << "tier 1 is not open";
  EXPECT_FALSE(ctl.ClaimTier(0, true)) << "premium needs the activation";
  // Taken before the claim, so the wait further down can be met only by a push that arrived after
  // this point.
  size_t passPushes = backend_->CountOf("PassService.SyncData");
  ASSERT_TRUE(ctl.ClaimTier(0, false));
  EXPECT_EQ(user.Coin(), coins + 150);
  EXPECT_EQ(RewardController::Instance().RewardList.size(), 1u);
  EXPECT_FALSE(ctl.ClaimTier(0, false));
  // Nothing is left: tier 0's free reward is taken, its premium one does not count without the
  // activation, and tier 1 is not open yet.
  EXPECT_EQ(ctl.FirstClaimable(), -1);
  EXPECT_TRUE(RunUntil([&] { return backend_->CountOf("PassService.SyncData") > passPushes; }));

  // Activation: cap 8, energy 5 from 2, the panel's refresh runs, the record goes out.
  int refreshed = 0;
  ctl.ActiveCall.push_back([&] { ++refreshed; });
  user.SetEnergy(2, "test");
  passPushes = backend_->CountOf("PassService.SyncData");
  ctl.Activate();
  EXPECT_TRUE(pass.IsActive());
  EXPECT_TRUE(user.IsActivePass());
  EXPECT_EQ(TimeUtil::MaxPhyNum, 8);
  EXPECT_EQ(user.Energy(), 5);
  EXPECT_EQ(refreshed, 1);
  // Pushes arrive in order: once the activated record is there, every earlier one is too.
  EXPECT_TRUE(RunUntil([&] {
    // There may be no record yet, so the pointer is tested before its content. A record from
    // before the activation is passed over and the wait goes on.
    auto last = backend_->Pushed(4242, "PassService.SyncData");
    return last && last->value("IsActive", false);
  }));
  EXPECT_EQ(ctl.FirstClaimable(), 0) << "the premium reward of tier 0 is now there";

  // A premium claim is saved but waits for the next pass push.
  const int shuffles = BagService::Instance().GetPropsNum(10002);
  passPushes = backend_->CountOf("PassService.SyncData");
  ASSERT_TRUE(ctl.ClaimTier(0, true));
  EXPECT_EQ(BagService::Instance().GetPropsNum(10002), shuffles + 2);
  EXPECT_EQ(pass.GetIndexPay(), (std::vector<int32_t>{0}));
  // Half a second on the virtual clock gives a push time to arrive, so an unchanged count means
  // that the claim sent none. This works because the activation's pushes were waited for above.
  Advance(0.5);
  EXPECT_EQ(backend_->CountOf("PassService.SyncData"), passPushes);

  // Tier 1 opens: a several-item row pays each item its own way.
  pass.SetTaskNum(2);
  // Read before the claim. If it is, say, -50, the 600 seconds start from now and not from the
  // expired end, which is why the check below compares with the larger of this value and 0.
  const int64_t energyBefore = FreeEnergyLeft();
  const int hammers = BagService::Instance().GetPropsNum(10001);
  ASSERT_TRUE(ctl.ClaimTier(1, false));
  EXPECT_GE(FreeEnergyLeft() - std::max<int64_t>(energyBefore, 0), 600);
  EXPECT_EQ(BagService::Instance().GetPropsNum(10001), hammers + 1);
  // The list holds this claim's two items only; the single item from the first claim has been
  // replaced.
  EXPECT_EQ(RewardController::Instance().RewardList.size(), 2u);
}

TEST_F(Claims, TreasureStepsInOrderWithEveryIdPaidItsOwnWay) {
  auto& ctl = TreasureController::Instance();
  // The first number of a row is its price: rows 0 to 2 are free and rows 3 and 4 are priced. Row
  // 4 is the only one with more than one item.
  ctl.treasureCnfs = std::vector<TreasureCnf>{
      {0, 0, std::vector<PropsClass>{P(10005, 600)}},
      {0, 0, std::vector<PropsClass>{P(10007, 3)}},
      {0, 0, std::vector<PropsClass>{P(10000, 120)}},
      {1.99f, 0, std::vector<PropsClass>{P(10002, 1)}},
      {4.99f, 1, std::vector<PropsClass>{P(10000, 500), P(10003, 2)}},
  };
  auto& t = TreasureService::Instance();
  auto& user = GameUserService::Instance();
  auto& bag = BagService::Instance();
  t.Reset();
  using Paid = TreasureController::Paid;
  // Only the step equal to the stored index can be taken, and each success moves that index on by
  // one. Both a later step and one already taken pay nothing.
  EXPECT_EQ(ctl.Take(1), Paid::Nothing) << "not the current step";
  const int64_t energyBefore = FreeEnergyLeft();
  EXPECT_EQ(ctl.Take(0), Paid::Float);
  EXPECT_GE(FreeEnergyLeft() - std::max<int64_t>(energyBefore, 0), 600);
  EXPECT_EQ(ctl.Take(0), Paid::Nothing) << "taken already";

  // A one-item step of any other id goes to the inventory, not to the coins.
  const int coins = user.Coin();
  const int items = bag.GetPropsNum(10007);
  EXPECT_EQ(ctl.Take(1), Paid::Float);
  EXPECT_EQ(bag.GetPropsNum(10007), items + 3);
  EXPECT_EQ(user.Coin(), coins);
  EXPECT_EQ(ctl.Take(2), Paid::Float);
  EXPECT_EQ(user.Coin(), coins + 120);
  // A booster and a chest of several go through the pop-up.
  EXPECT_EQ(ctl.Take(3), Paid::Popup);
  EXPECT_EQ(RewardController::Instance().RewardList.size(), 1u);
  EXPECT_EQ(ctl.Take(4), Paid::Popup);
  EXPECT_EQ(user.Coin(), coins + 120 + 500);
  // Two entries and not three: each pop-up starts its list afresh.
  EXPECT_EQ(RewardController::Instance().RewardList.size(), 2u);
  // The index runs past the last row instead of wrapping in storage. Readers take it modulo the
  // row count, so 5 of 5 means row 0 again.
  EXPECT_EQ(t.GetIndex(), 5);

  // The red dot: level 12 and a free current step.
  auto dot = [&] {
    // The answer may come after the call returns, so the loop is run until it is there. An empty
    // optional equals neither true nor false, so a missing answer fails the checks below instead
    // of passing as "no dot".
    std::optional<bool> got;
    ctl.JudgeRedDot([&](bool v) { got = v; });
    RunUntil([&] { return got.has_value(); });
    return got;
  };
  // The current step is free at this point, so only the level, one short of 12, keeps the dot off.
  SetLv(11);
  EXPECT_EQ(dot(), false);
  SetLv(12);
  EXPECT_EQ(dot(), true) << "step 5 is row 0, free";
  t.SetGetIndex(3);
  EXPECT_EQ(dot(), false) << "row 3 is priced";

  // The period: exactly seven days on, the chain starts again from its first step.
  t.SetStartTime(TimeUtil::NowTime - ctl.CountDown + 1);
  EXPECT_EQ(ctl.TickPeriod(TimeUtil::NowTime, true), 1);
  // With no time left the restart happens within the same call. The index was moved to 3 above, so
  // reading 0 afterwards shows a real reset.
  t.SetStartTime(TimeUtil::NowTime - ctl.CountDown);
  EXPECT_LE(ctl.TickPeriod(TimeUtil::NowTime, true), 0);
  EXPECT_EQ(t.GetIndex(), 0);
  EXPECT_EQ(t.StartTime(), TimeUtil::NowTime);
}

TEST_F(Claims, BrokenCollectionTableHidesOnlyItsButtonAndKeepsTheCount) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("brelm_broken_tables_" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path cnf = root / "Assets/Config/JsonCnf";
  fs::create_directories(cnf / "homeCollect");
  // The JSON breaks off in the middle of a value. The stream is a temporary, so the file is closed
  // and complete on disk by the end of this statement.
  std::ofstream(cnf / "homeCollect/HomeCollect.json") << "[{\"ID\": 1001, \"Number\": ";
  // The pass and activity tables are copied unchanged, so the collection table is the only one
  // here that fails to parse.
  fs::copy(fs::path(BRELM_ASSET_ROOT) / "Assets/Config/JsonCnf/passport", cnf / "passport");
  fs::copy(fs::path(BRELM_ASSET_ROOT) / "Assets/Config/JsonCnf/activity", cnf / "activity");
  engine::AssetStore::Get().SetRoot(root.string());

  SeedEventPlayer(20);
  // Counted before the strip runs, so the last check can tell whether the failed load wiped the
  // stored number.
  CollectService::Instance().AddCollectNum(7);
  auto* home = engine::GameObject::Create("Home");
  // The strip is added to an inactive object so that its three buttons are assigned before
  // activation lets it run.
  home->SetActive(false);
  auto* strip = home->AddComponent<UIHomeActControl>();
  strip->CollectBtn = engine::Handle<engine::GameObject>(engine::GameObject::Create("CollectBtn", home));
  strip->PassportBtn = engine::Handle<engine::GameObject>(engine::GameObject::Create("PassportBtn", home));
  strip->TreasureBtn = engine::Handle<engine::GameObject>(engine::GameObject::Create("TreasureBtn", home));
  home->SetActive(true);
  strip->ChainDone = nullptr;
  Advance(0.5);
  EXPECT_FALSE(strip->CollectBtn->activeSelf());
  EXPECT_TRUE(strip->PassportBtn->activeSelf());
  EXPECT_TRUE(strip->TreasureBtn->activeSelf());
  EXPECT_EQ(CollectService::Instance().CollectNum(), 7) << "the count is kept";
  fs::remove_all(root);
}

}  // namespace
}  // namespace brelm::testing
