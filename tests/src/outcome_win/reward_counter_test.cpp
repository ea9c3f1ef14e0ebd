// The level screen's event counters and the ten-win widget: rebuilt at a level start, raised by
// cleared triples, each gain queued as one flight; the widget's count and bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "src/Script/UIScript/level/LevelReward.h"
#include "src/Script/UIScript/level/LvWinGift.h"
#include "src/app/ScriptUtil.h"
#include "src/ui/PlayGetPropsMoveAnim.h"
#include "tests/src/outcome_win/win_fixture.h"

namespace brelm::wintest {
namespace {

// Tests drive the counters through two events: OnLevelReward rebuilds RewardID and RewardNum, and
// OnRefreshReward, raised by Clear, makes them take up the new triple total. Gains wait in
// rewardDatas until they are flown. A test either lets the rebuild fill the two lists or writes
// them by hand.
class RewardCounters : public WinEnv {
 protected:
  LevelReward* MakeCounters() {
    auto tpl = engine::AssetStore::Get().LoadTemplateNow("Assets/UIPrefab/level/LevelReward.prefab");
    EXPECT_NE(tpl, nullptr);
    if (!tpl) return nullptr;
    engine::GameObject* obj = tpl->Instantiate(canvas_);
    Advance(0.05);
    return obj->GetComponent<LevelReward>();
  }
  // One more triple cleared, as the tray reports it.
  static void Clear(int total) {
    // The argument is the level's running total, not a step, so Clear(10) after Clear(5) means
    // five more triples. It is stored before the event so that listeners read the new value.
    LevelFinishController::Instance().MatchClearNum = total;
    LevelController::Instance().OnRefreshReward.Invoke();
  }
  static std::vector<int> Queued(LevelReward* r) {
    std::vector<int> out;
    for (const RewardData& d : r->rewardDatas) out.push_back(d.Num);
    return out;
  }
  static std::vector<float> Flights() {
    std::vector<float> out;
    for (PlayGetPropsMoveAnim* a : engine::FindObjectsOfType<PlayGetPropsMoveAnim>())
      out.push_back(a->MoveTime);
    return out;
  }
};

TEST_F(RewardCounters, CollectionCountsHalfTheTriplesOneFlightPerChange) {
  ActivityService::Instance().SetIsUnlockCollect(true);
  CollectController::Instance().TargetID = 1001;
  LevelReward* r = MakeCounters();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(ScriptUtil::LevelReward.Get(), r);
  LevelController::Instance().OnLevelReward.Invoke();
  ASSERT_EQ(r->RewardID, std::vector<int>{1001});
  EXPECT_TRUE(r->CollectItem->activeSelf());
  for (auto& row : r->Items) EXPECT_FALSE(row->activeSelf());
  int flights = 0;
  for (int n = 1; n <= 6; ++n) {
    Clear(n);
    // Integer division drops the odd triple: totals 1 to 6 show 0, 1, 1, 2, 2, 3.
    EXPECT_EQ(r->CollNum->text(), std::to_string(n / 2)) << n;
    // Every second triple raises the count by one: one flight with the amount 1.
    EXPECT_EQ(Queued(r), n % 2 == 0 ? std::vector<int>{1} : std::vector<int>{}) << n;
    flights += n % 2 == 0;
    Advance(0.9);
    EXPECT_TRUE(r->rewardDatas.empty());
  }
  EXPECT_EQ(r->RewardNum, std::vector<int>{3});
  EXPECT_EQ(flights, 3);
}

TEST_F(RewardCounters, PlantAndRoadFlyOneAfterTheOther) {
  LevelReward* r = MakeCounters();
  ASSERT_NE(r, nullptr);
  // The list as the event services give it with both events running and no collection.
  r->RewardID = {LevelReward::kPlantId, LevelReward::kRoadId};
  // The two lists run in parallel, one count per id at the same index, so both are replaced
  // together. From zero, a total of 5 raises both counts to 1.
  r->RewardNum = {0, 0};
  Clear(5);
  EXPECT_EQ(TextOf(r->Items[0].Get(), "NumText"), "1");
  EXPECT_EQ(TextOf(r->Items[1].Get(), "NumText"), "1");
  EXPECT_EQ(Queued(r), (std::vector<int>{1, 1}));
  // The pass starts at the next fixed step: the first flight, then 0.3 s later the last one.
  ASSERT_TRUE(RunUntil([] { return !Flights().empty(); }, 0.2));
  EXPECT_EQ(Flights(), std::vector<float>{0.4f});
  // Still short of the 0.3 s gap, so the second flight must not have begun. The first flight's 0.4
  // s outlasts the gap, which is why both can be found at once afterwards.
  Advance(0.2);
  EXPECT_EQ(Flights().size(), 1u);
  ASSERT_TRUE(RunUntil([] { return Flights().size() == 2; }, 0.2));
  std::vector<float> times = Flights();
  std::sort(times.begin(), times.end());
  EXPECT_EQ(times, (std::vector<float>{0.4f, 0.8f}));
}

TEST_F(RewardCounters, TriplesInQuickSuccessionWaitForTheNextPass) {
  LevelReward* r = MakeCounters();
  ASSERT_NE(r, nullptr);
  r->RewardID = {LevelReward::kRoadId};
  r->RewardNum = {0};
  Clear(5);
  ASSERT_TRUE(RunUntil([] { return !Flights().empty(); }, 0.2));
  // Queued while the pass plays its one entry (0.8 s as the last of its pass).
  Clear(10);
  // The road count rises once per five triples, so totals 5, 10 and 15 make three gains of 1. The
  // first has already left the list, and the other two stay separate entries rather than one of 2.
  Clear(15);
  EXPECT_EQ(Queued(r), (std::vector<int>{1, 1}));
  Advance(0.5);
  EXPECT_EQ(Queued(r), (std::vector<int>{1, 1}));
  ASSERT_TRUE(RunUntil([&] { return r->rewardDatas.empty(); }, 1.0));
  EXPECT_EQ(r->RewardNum, std::vector<int>{3});
}

TEST_F(RewardCounters, TimedKingLevelShowsNone) {
  ActivityService::Instance().SetIsUnlockCollect(true);
  CollectController::Instance().TargetID = 1001;
  LevelReward* r = MakeCounters();
  ASSERT_NE(r, nullptr);
  // The collection is switched on as in the first test, so the empty list comes from FinishType.
  // It is set before the event because the rebuild depends on it.
  LevelFinishController::Instance().FinishType = 1;
  LevelController::Instance().OnLevelReward.Invoke();
  EXPECT_TRUE(r->RewardID.empty());
  EXPECT_FALSE(r->CollectItem->activeSelf());
  Clear(10);
  EXPECT_TRUE(r->rewardDatas.empty());
}

TEST_F(RewardCounters, DeactivatedDropsTheQueueAndMeasuresAgain) {
  LevelReward* r = MakeCounters();
  ASSERT_NE(r, nullptr);
  r->RewardID = {LevelReward::kPlantId};
  r->RewardNum = {0};
  Clear(5);
  ASSERT_FALSE(r->rewardDatas.empty());
  // The first clear has measured StartV by now; a zero vector stands for not yet measured.
  EXPECT_FALSE(r->StartV == (engine::Vec2{0, 0}));
  r->gameObject()->SetActive(false);
  r->gameObject()->SetActive(true);
  EXPECT_TRUE(r->rewardDatas.empty());
  EXPECT_TRUE(r->StartV == (engine::Vec2{0, 0}));
  // Hidden, a cleared triple neither counts nor queues.
  r->gameObject()->SetActive(false);
  Clear(10);
  // Ten triples would make the count 2; it stays at the 1 earned while active.
  EXPECT_EQ(r->RewardNum, std::vector<int>{1});
}

TEST_F(RewardCounters, ANewLevelStartsTheCountersAgain) {
  ActivityService::Instance().SetIsUnlockCollect(true);
  CollectController::Instance().TargetID = 1001;
  LevelReward* r = MakeCounters();
  ASSERT_NE(r, nullptr);
  LevelController::Instance().OnLevelReward.Invoke();
  Clear(8);
  ASSERT_EQ(r->RewardNum, std::vector<int>{4});
  // The total goes back to zero before the rebuild, so the count of 4 from eight triples gives way
  // to 0.
  LevelFinishController::Instance().MatchClearNum = 0;
  LevelController::Instance().OnLevelReward.Invoke();
  EXPECT_EQ(r->RewardNum, std::vector<int>{0});
  EXPECT_EQ(r->CollNum->text(), "0");
}

TEST_F(RewardCounters, LvWinGiftShowsTheCountAndFillsInASecond) {
  GameUserService::Instance().SetLvWin(3);
  engine::GameObject* obj = engine::GameObject::Create("LvWinGift");
  // Inactive while it is put together, so the widget does not start before its bar and text
  // handles are set.
  obj->SetActive(false);
  engine::GameObject* bar = engine::GameObject::Create("Bar");
  engine::GameObject* num = engine::GameObject::Create("Num");
  auto* gift = obj->AddComponent<LvWinGift>();
  gift->LvWinProg = engine::Handle<engine::Image>(bar->AddComponent<engine::Image>());
  gift->lvWinNum = engine::Handle<engine::Text>(num->AddComponent<engine::Text>());
  obj->SetActive(true);
  EXPECT_EQ(gift->lvWinNum->text(), "3/10");
  EXPECT_FLOAT_EQ(gift->LvWinProg->fillAmount, 0.0f);
  // Three wins of ten aim for a fill of 0.3. Half a second in, the bar is partway; after 1.1 s in
  // all the one-second fill is over.
  Advance(0.5);
  EXPECT_GT(gift->LvWinProg->fillAmount, 0.0f);
  EXPECT_LT(gift->LvWinProg->fillAmount, 0.3f);
  Advance(0.6);
  EXPECT_NEAR(gift->LvWinProg->fillAmount, 0.3f, 1e-4);
}

}  // namespace
}  // namespace brelm::wintest
