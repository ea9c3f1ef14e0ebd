// The estate's rules on small fixture tables, inside a booted game so that the records and the
// panels are the real ones.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "src/Script/UIScript/home/UIAreaItem.h"
#include "src/Script/UIScript/home/UILockArea.h"
#include "src/Script/UIScript/home/UILockAreaBox.h"
#include "src/Script/UIScript/home/UILockAreaItemAnim.h"
#include "src/app/ClickUtil.h"
#include "src/app/TimeUtil.h"
#include "src/data/service/AreaService.h"
#include "src/data/service/BagService.h"
#include "src/data/service/GameUserService.h"
#include "src/home/estate/AreaCnfController.h"
#include "src/home/estate/AreaHouse.h"
#include "src/home/estate/LockAreaController.h"
#include "tests/src/estate/estate_boot.h"

namespace brelm {
namespace {

using Ints = std::vector<int32_t>;

// Rows {item, cost, order, unlockOrder}.
struct Row {
  int index, cost, order, unlock;
};

// Builds a fresh table and makes it the controller's current one. Nothing here puts the previous
// table back, so a test must call this before it relies on particular rows. The name follows the
// index, so row 3 becomes "piece3"; AreaCnf fields not set here keep their defaults.
void UseRows(const std::vector<Row>& rows) {
  std::vector<AreaCnf> out;
  for (const Row& r : rows) {
    AreaCnf c;
    c.AreaIndex = r.index;
    c.Cost = r.cost;
    c.Order = r.order;
    c.UnlockOrder = r.unlock;
    c.Name = "piece" + std::to_string(r.index);
    out.push_back(c);
  }
  // The rows sit behind a shared pointer to const, so a table is swapped as a whole and never
  // edited in place.
  AreaCnfController::Instance().AreaCnfs = std::make_shared<const std::vector<AreaCnf>>(out);
}

// Empties both lists first, so a case starts from exactly the items it names and nothing carries
// over from the case before. The order of `old` matters: its last entry counts as the latest
// purchase, from which the next offer is derived.
void SetProgress(const Ints& now, const Ints& old) {
  AreaService& a = AreaService::Instance();
  a.ClearAreaNow();
  a.ClearAreaOld();
  for (int v : now) a.AddAreaNow(v);
  for (int v : old) a.AddAreaOld(v);
}

// Five items in a chain 1 -> 2 -> 3 -> 4 -> 5; item 2's follow-up is item 4's order.
const std::vector<Row> kChain = {{1, 3, 1, 2}, {2, 4, 2, 4}, {3, 5, 3, 4}, {4, 6, 4, 5}, {5, 7, 5, -1}};
// Three items on offer at the start.
const std::vector<Row> kThreeFirst = {{1, 2, 1, 2}, {2, 2, 1, -1}, {3, 2, 1, -1}, {4, 2, 2, -1}};

TEST(EstateRules, RecomputingTheOfferRepairsWhatTheRecordAndTablesDisagreeOn) {
  estatetest::OnHomeScreen(estatetest::DataDir("offer"), [] {
    struct Case {
      const char* what;
      const std::vector<Row>* rows;
      Ints now, old, want;
    } cases[] = {
        {"fresh area offers every order-1 row", &kThreeFirst, {}, {}, {1, 2, 3}},
        {"a consistent offer is left alone", &kThreeFirst, {1}, {}, {1}},
        {"an offered item already bought is recomputed from the last buy", &kChain, {2}, {1, 2}, {4}},
        {"empty offer follows the last purchase", &kChain, {}, {1}, {2}},
        {"one item missing is put on offer", &kChain, {}, {1, 2, 4, 5}, {3}},
        {"complete area stays empty", &kChain, {}, {1, 2, 3, 4, 5}, {}},
        {"last purchase without follow-up offers the smallest missing", &kThreeFirst, {}, {2}, {1}},
    };
    // Each case rebuilds both tables and record, then recomputes. With now {2} and old {1, 2},
    // item 2 is both offered and bought, so the offer is dropped; the last buy is 2, its unlock
    // order is 4, and the row with order 4 is item 4. With old {1, 2, 4, 5} the last buy has no
    // follow-up (-1), so the one missing item, 3, is offered.
    for (const Case& c : cases) {
      UseRows(*c.rows);
      SetProgress(c.now, c.old);
      LockAreaController::Instance().GetAreIndex();
      EXPECT_EQ(AreaService::Instance().AreaNow(), c.want) << c.what;
    }
    // A purchase the tables do not know is logged and leaves the offer as it is.
    UseRows(kChain);
    SetProgress({}, {9});
    LockAreaController::Instance().GetAreIndex();
    EXPECT_TRUE(AreaService::Instance().AreaNow().empty());
  });
}

TEST(EstateRules, BuyingTakesStarsRecordsTheItemAndOffersItsFollowUp) {
  estatetest::OnHomeScreen(estatetest::DataDir("buy"), [] {
    GameUserService& user = GameUserService::Instance();
    LockAreaController& rules = LockAreaController::Instance();
    UseRows(kChain);
    // Not enough stars: nothing changes.
    user.AddStar(-user.Star() + 2, "");
    // The balance has just been brought to 2 whatever the player had at boot, one star short of
    // item 1's cost of 3.
    SetProgress({1}, {});
    rules.OnClickItem(1);
    EXPECT_EQ(user.Star(), 2);
    EXPECT_EQ(AreaService::Instance().AreaNow(), Ints{1});
    // Exactly enough: the purchase goes through and leaves nothing.
    user.AddStar(1, "");
    rules.OnClickItem(1);
    EXPECT_EQ(user.Star(), 0);
    EXPECT_EQ(AreaService::Instance().AreaOld(), Ints{1});
    // Item 1 unlocks order 2, which is item 2's order, so item 2 replaces it on offer.
    EXPECT_EQ(AreaService::Instance().AreaNow(), Ints{2});
    // The house has no such piece: the unlock is skipped and the home screen handed back.
    ASSERT_TRUE(testing::AdvanceUntil([] { return ClickUtil::Instance().HomePage; }, 10));
    // The follow-up is not offered twice, nor when it is already bought.
    struct Case {
      Ints now, old;
      Row bought;
      Ints want;
    } follow[] = {
        {{4}, {1}, {2, 4, 2, 4}, {4}},
        {{}, {1, 4}, {2, 4, 2, 4}, {}},
        {{}, {1}, {2, 4, 2, 9}, {}},  // an order no row has
        {{}, {1}, {5, 7, 5, -1}, {}},
    };
    // The first case has item 4 on offer already and the second has it bought, so the follow-up of
    // item 2 must add nothing in either. Order 9 matches no row and -1 means no follow-up, so both
    // leave the offer empty.
    for (const Case& c : follow) {
      SetProgress(c.now, c.old);
      AreaCnf row;
      row.AreaIndex = c.bought.index;
      // Only the index and the unlock order are filled in; the outcome must not depend on the
      // bought row's cost or own order, which stay at their defaults.
      row.UnlockOrder = c.bought.unlock;
      rules.UnlockNextIndex(row);
      EXPECT_EQ(AreaService::Instance().AreaNow(), c.want);
    }
  });
}

TEST(EstateRules, AffordabilityAreaStatesAndTheChestRouting) {
  estatetest::OnHomeScreen(estatetest::DataDir("states"), [] {
    GameUserService& user = GameUserService::Instance();
    LockAreaController& rules = LockAreaController::Instance();
    AreaService& area = AreaService::Instance();
    UseRows(kChain);
    // The rules answer through a callback, and this turns the answer into a return value. The
    // callback writes to a local by reference, so it has to run before `fn` returns. An answer
    // that is never given reads as false.
    auto judge = [](auto fn) {
      bool out = false;
      fn([&out](bool v) { out = v; });
      return out;
    };
    user.AddStar(-user.Star() + 3, "");
    SetProgress({2}, {1});
    EXPECT_FALSE(judge([&](auto cb) { rules.JudgeIsLockArea(cb); })) << "item 2 costs 4";
    // The fourth star makes the balance equal to item 2's cost, and equality already counts as
    // affordable.
    user.AddStar(1, "");
    EXPECT_TRUE(judge([&](auto cb) { rules.JudgeIsLockArea(cb); }));

    // The state table: offering, chest pending, chest taken (not last), chest taken (last).
    const int max = AreaCnfController::Instance().MaxIndex();
    // With a single area the current one would also be the last, and the "next area offered" case
    // below could not occur.
    ASSERT_GE(max, 2);
    // All five items bought and none on offer makes the area complete, and clearing the chest list
    // next leaves its chest untaken. Marking the current area in that list is what later flips the
    // two answers.
    SetProgress({}, {1, 2, 3, 4, 5});
    area.ClearAreaBoxIndex();
    EXPECT_TRUE(judge([&](auto cb) { rules.JudgeIsOpenBox(cb); })) << "chest pending";
    EXPECT_FALSE(judge([&](auto cb) { rules.JudgeIsGetBox(cb); }));
    area.AddAreaBoxIndex(area.AreaIndex());
    EXPECT_FALSE(judge([&](auto cb) { rules.JudgeIsOpenBox(cb); }));
    EXPECT_TRUE(judge([&](auto cb) { rules.JudgeIsGetBox(cb); })) << "next area offered";
    area.SetAreaIndex(max);
    area.AddAreaBoxIndex(max);
    EXPECT_FALSE(judge([&](auto cb) { rules.JudgeIsGetBox(cb); })) << "the last area offers no next";

    // Chest grants: seconds of unlimited energy, coins, and everything else to the bag.
    const int coins = user.Coin();
    // Balances are read before the grants and compared as differences, so the result does not
    // depend on what the player owned at boot.
    const int hammers = BagService::Instance().GetPropsNum(10001);
    const int64_t before = TimeUtil::FreeEnergyTime.Ticks();
    const int64_t now = TimeUtil::NowNetTime.Ticks();
    LockAreaController::GrantReward(10000, 150);
    LockAreaController::GrantReward(10001, 2);
    LockAreaController::GrantReward(10005, 3600);
    EXPECT_EQ(user.Coin(), coins + 150);
    EXPECT_EQ(BagService::Instance().GetPropsNum(10001), hammers + 2);
    // Unlimited energy is extended from its present end if that lies ahead, otherwise from now,
    // hence the later of the two as the base. The integer division drops a fraction of a second
    // that may pass between reading the clock and the grant.
    const int64_t added = (TimeUtil::FreeEnergyTime.Ticks() - std::max(before, now)) / DateTime::kTicksPerSecond;
    EXPECT_EQ(added, 3600);
  });
}

TEST(EstateRules, StarFlightChestSlotsAndFlightLength) {
  // Pure helpers: no boot needed.
  struct Stars {
    int cost, flying;
  } stars[] = {{-3, 0}, {0, 0}, {1, 1}, {4, 4}, {10, 4}};
  // The count of flying stars is held between 0 and 4: a cost of -3 gives 0, 4 gives 4, and 10
  // still gives 4.
  for (const Stars& s : stars) EXPECT_EQ(UILockAreaItemAnim::StarsToFly(s.cost), s.flying) << s.cost;
  // 5 against 6 is too little and gets the poor colour; 6 against 6 is enough and gets the rich
  // one.
  EXPECT_STREQ(UILockArea::CostColor(5, 6), UILockArea::kPoorColor);
  EXPECT_STREQ(UILockArea::CostColor(6, 6), UILockArea::kRichColor);

  struct Slot {
    int id, num;
    const char* text;
  } slots[] = {{10000, 200, "x200"}, {10001, 2, "x2"}, {10005, 1800, "+30m"}, {10005, 90, "+1m"}, {10006, 3, "x3"}};
  // Id 10005 is an amount of seconds shown in whole minutes: 1800 / 60 gives "+30m", and 90 gives
  // "+1m" with the remainder dropped. The other ids show a plain count.
  for (const Slot& s : slots) EXPECT_EQ(UILockAreaBox::RewardText(s.id, s.num), s.text);

  using Look = UIAreaItem::Look;
  // Hides the table Row of the enclosing namespace for the rest of this test.
  struct Row {
    int n, current;
    bool complete;
    Look look;
  } rows[] = {{1, 3, false, Look::Finished}, {2, 3, false, Look::Finished}, {3, 3, false, Look::Progress},
              {3, 3, true, Look::Finished}, {4, 3, false, Look::Locked}, {10, 3, true, Look::Locked}};
  // Areas before the current one are finished and those after it are locked, even when the current
  // one is complete. Only for n equal to current does `complete` decide, between progress and
  // finished.
  for (const Row& r : rows) EXPECT_EQ(UIAreaItem::LookOf(r.n, r.current, r.complete), r.look) << r.n;
  // The full bar is 606 wide, so 3 of 12 gives 606 * 0.25 = 151.5. No progress gives -1 instead of
  // a zero width, and so does a total of 0, for which no share can be computed.
  EXPECT_FLOAT_EQ(UIAreaItem::BarWidth(3, 12), 151.5f);
  EXPECT_FLOAT_EQ(UIAreaItem::BarWidth(0, 12), -1);
  EXPECT_FLOAT_EQ(UIAreaItem::BarWidth(12, 12), 606);
  EXPECT_FLOAT_EQ(UIAreaItem::BarWidth(1, 0), -1);

  const engine::Vec3 c{0, 0, 0};
  struct Flight {
    float dist, seconds;
  } flights[] = {{500, 0.8f}, {1000, 1.0f}, {1200, 1.2f}, {2000, 1.4f}};
  // Both points lie at the same distance from the centre, so it does not matter which one decides
  // the time. The expected values match distance / 1000 kept within 0.8 and 1.4: 1200 gives 1.2,
  // 500 is raised to 0.8 and 2000 is cut to 1.4.
  for (const Flight& f : flights)
    EXPECT_FLOAT_EQ(AreaHouse::FlightDuration({{f.dist, 0, 0}, {0, -f.dist, 0}}, c), f.seconds) << f.dist;
}

}  // namespace
}  // namespace brelm
