// The pending reward list: merging by item id, own copies of the rows, end points and hit
// objects for the entries present, and the continuation that runs once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "src/shop/RewardController.h"

namespace brelm {
namespace {

// Checks the reward list on its own, without opening a panel. All tests share the one
// RewardController, so SetUp empties its entries and continuations separately: ClearRewardList
// leaves the continuations in place. That matters because the queued lambdas capture test locals
// by reference and must not outlive their test. The tests then add entries or calls and read the
// public lists directly.
class RewardQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    q.ClearRewardList();
    q.RewardCall.clear();
  }
  RewardController& q = RewardController::Instance();
};

PropsClass P(int id, int num, const char* name = "") { return PropsClass{std::string(name), id, num}; }

TEST_F(RewardQueue, AddRewardListMergesBySameIdButPreparedEntriesStandApart) {
  q.AddRewardList(P(10000, 100, "金币"));
  q.AddRewardList(P(10001, 2));
  // Same id under another name: 100 + 50 = 150 goes into the first entry, which keeps its first
  // name.
  q.AddRewardList(P(10000, 50, "另一个名字"));
  ASSERT_EQ(q.RewardList.size(), 2u);
  EXPECT_EQ(q.RewardList[0].RewardList.PropsNum, 150);
  EXPECT_EQ(*q.RewardList[0].RewardList.PropsName, "金币");  // the name is not compared
  EXPECT_EQ(q.RewardList[1].RewardList.PropsNum, 2);

  q.ClearRewardList();
  q.AddUIRewardClass(UIRewardClass(P(10000, 100)));
  q.AddUIRewardClass(UIRewardClass(P(10000, 50)));
  ASSERT_EQ(q.RewardList.size(), 2u);
  // A later merge goes into the first entry of that id.
  q.AddRewardList(P(10000, 5));
  EXPECT_EQ(q.RewardList[0].RewardList.PropsNum, 105);
  EXPECT_EQ(q.RewardList[1].RewardList.PropsNum, 50);
}

// Both rows share an id, so they merge into one entry: 3 + 4 + 10 = 17. Had the entry referred to
// the caller's row, table[0] would have changed with it.
TEST_F(RewardQueue, MergingNeverChangesTheCallersRow) {
  std::vector<PropsClass> table = {P(10002, 3), P(10002, 4)};
  q.SetRewardList(table);
  q.RewardList[0].AddRewardNum(10);
  EXPECT_EQ(table[0].PropsNum, 3);
  EXPECT_EQ(table[1].PropsNum, 4);
  EXPECT_EQ(q.RewardList[0].RewardList.PropsNum, 17);
}

TEST_F(RewardQueue, EndPointAndHitObjectApplyToEntriesPresentNow) {
  engine::World::Get().Reset();
  engine::GameObject* counter = engine::GameObject::Create("Counter");
  q.AddRewardList(P(10001, 1));
  q.AddRewardList(P(10002, 1));
  q.AddRewardList(P(10003, 1));
  q.SetRewardEndPos(50, -860);
  q.SetHitObject(counter);
  // Added after both setters, so it keeps the defaults: end point (0, 0) and no hit object.
  // Callers must add their entries first and set the targets afterwards.
  q.AddRewardList(P(10004, 1));
  ASSERT_EQ(q.RewardList.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(q.RewardList[i].RewardEndPos, (engine::Vec2{50, -860})) << i;
    EXPECT_EQ(q.RewardList[i].HitObject.Get(), counter) << i;
  }
  EXPECT_EQ(q.RewardList[3].RewardEndPos, (engine::Vec2{0, 0}));
  EXPECT_FALSE(q.RewardList[3].HitObject);
  engine::World::Get().Reset();
}

TEST_F(RewardQueue, ContinuationsRunInOrderOnceAndSurviveClearing) {
  std::string ran;
  q.AddRewardCall([&] { ran += "A"; });
  q.AddRewardCall(nullptr);  // keeps A
  q.AddRewardCall([&] { ran += "B"; });
  q.ClearRewardList();
  q.ExecuteCall();
  EXPECT_EQ(ran, "AB");
  // The first run emptied the list, so this one adds nothing and the string stays "AB".
  q.ExecuteCall();
  EXPECT_EQ(ran, "AB");
}

// ExecuteCall clears the subscribers after running them, including one added during the run. The
// inner call is run neither in that pass nor in the next, so a continuation cannot queue a
// follow-up through AddRewardCall.
TEST_F(RewardQueue, SubscriberAddedWhileRunningIsClearedWithTheRun) {
  int late = 0;
  q.AddRewardCall([&] { q.AddRewardCall([&] { ++late; }); });
  q.ExecuteCall();
  q.ExecuteCall();
  EXPECT_EQ(late, 0);
  EXPECT_FALSE(q.HasRewardCall());
}

}  // namespace
}  // namespace brelm
