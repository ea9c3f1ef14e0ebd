// The reward pop-up on the game's own template: rows by count, labels, the input wait, the
// flight of every item to its counter, the continuation after the first landing (also when the
// landing spark cannot load), and the guards against a second close and an empty list.
#include <string>
#include <vector>

#include "src/Script/UIScript/shop/UIRewardItemAnim.h"
#include "src/ui/PlayHitAnim.h"
#include "tests/src/shop/shop_fixture.h"

namespace brelm::shoptest {
namespace {

// Drives the real pop-up through its whole life: entries are queued on the shared
// RewardController, UIReward is opened, and simulated time is stepped until the state under test
// is reached. OpenReward waits for the grid, so tests can read rows and items straight away.
// Entries and continuations must be queued before opening, because the pop-up builds from what is
// pending then. The closing tests compare Now() with the moment of the tap, which pins the order
// of landing, hiding and continuation.
PropsClass P(int id, int num) { return PropsClass{std::string(), id, num}; }

class RewardPopup : public ShopEnv {
 protected:
  // Returns null when no panel opens or the panel is not a UIReward, so callers assert on it
  // before use. The grid is not taken as complete when Open returns; reading ItemList without this
  // wait could see a half-built list.
  UIReward* OpenReward() {
    UIPanel* p = Open("UIReward");
    auto* r = dynamic_cast<UIReward*>(p);
    if (r) RunUntil([r] { return r->GridBuilt(); });
    return r;
  }
  static std::vector<int> BuiltRows(UIReward* r) {
    std::vector<int> rows;
    for (engine::GameObject* row : r->Grid->children()) rows.push_back(int(row->childCount()));
    return rows;
  }
  static std::string NumOf(engine::GameObject* item) {
    auto* t = GameObjectSp::Find<engine::Text>(item, "Num");
    return t ? t->text() : "<none>";
  }
  // A tap in the middle of the screen, through the event system, as a player would.
  static void TapScreen() {
    engine::EventSystem::Get().PointerDown({540, 960});
    engine::EventSystem::Get().PointerUp({540, 960});
  }
};

TEST_F(RewardPopup, RowsFollowTheCountAndOnlyNineAreShown) {
  struct Case {
    int n;
    std::vector<int> rows;
  } cases[] = {{1, {1}},       {2, {2}},       {3, {1, 2}},       {4, {2, 2}},
               {5, {2, 3}},    {6, {3, 3}},    {7, {2, 3, 2}},    {8, {2, 3, 3}},
               {9, {3, 3, 3}}, {12, {3, 3, 3}}};
  for (const Case& c : cases) {
    RewardController& q = RewardController::Instance();
    // The controller is one shared instance, so entries left from the previous case would add to
    // this case's count.
    q.ClearRewardList();
    // Ids repeat from the fifth entry on (i = 4 gives 10001 again). AddUIRewardClass does not
    // merge equal ids, so n calls give n entries; AddRewardList would stop at four.
    for (int i = 0; i < c.n; ++i) q.AddUIRewardClass(UIRewardClass(P(10001 + i % 4, i + 1)));
    UIReward* r = OpenReward();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(BuiltRows(r), c.rows) << c.n << " entries";
    EXPECT_EQ(r->ItemList.size(), size_t(std::min(c.n, 9))) << c.n;
    // An open pop-up keeps its built items when opened again, so it has to be hidden before the
    // next case can build its own rows.
    UIMananger::Instance().Hide<UIReward>();
  }
}

TEST_F(RewardPopup, LabelsShowMinutesForUnlimitedEnergyAndCountsOtherwise) {
  RewardController& q = RewardController::Instance();
  q.AddRewardList(P(10005, 1800));
  q.AddRewardList(P(10001, 5));
  // Added as a prepared entry to stay apart from the first 10005; AddRewardList would merge the
  // two into 1890 seconds and leave three items. Its 90 seconds also show that minutes are cut to
  // whole ones: "+1m".
  q.AddUIRewardClass(UIRewardClass(P(10005, 90)));
  q.AddRewardList(P(10000, 1200));
  UIReward* r = OpenReward();
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->ItemList.size(), 4u);
  EXPECT_EQ(NumOf(r->ItemList[0].Get()), "+30m");
  EXPECT_EQ(NumOf(r->ItemList[1].Get()), "x5");
  EXPECT_EQ(NumOf(r->ItemList[2].Get()), "+1m");
  EXPECT_EQ(NumOf(r->ItemList[3].Get()), "x1200");
}

TEST_F(RewardPopup, ATapInTheFirstHalfSecondDoesNothing) {
  RewardController::Instance().AddRewardList(P(10001, 1));
  UIReward* r = OpenReward();
  ASSERT_NE(r, nullptr);
  const double opened = Now();
  RunUntil([&] { return Now() - opened > 0.3; });
  TapScreen();
  // Ends about 0.5 s after the grid was ready, long enough for a wrongly accepted tap to show up
  // as closing.
  Advance(0.2);
  EXPECT_FALSE(r->Closing());
  RunUntil([&] { return Now() - opened > 0.55; });
  TapScreen();
  EXPECT_TRUE(RunUntil([&] { return r->Closing(); }, 0.2));
}

TEST_F(RewardPopup, MixedGrantFliesEachItemToItsCounterThenRunsTheContinuation) {
  engine::GameObject* boosterBtn = Counter("BoosterBtn");
  engine::GameObject* energyIcon = Counter("EnergyIcon");
  // Opened before the pop-up so that it is the panel beneath, which UpUITransform must find and
  // which receives the sparks.
  UIPanel* lower = Open("UILower");
  ASSERT_NE(lower, nullptr);
  RewardController& q = RewardController::Instance();
  UIRewardClass hammer(P(10001, 2));
  hammer.SetEndPos(-300, -800);
  hammer.SetHitObject(boosterBtn);
  UIRewardClass energy(P(10006, 5));
  energy.SetEndPos(320, 840);
  energy.SetHitObject(energyIcon);
  q.AddUIRewardClass(hammer);
  q.AddUIRewardClass(energy);
  q.AddRewardList(P(10004, 1));  // no end point: the middle of the screen
  int ran = 0;
  double ranAt = -1;
  q.AddRewardCall([&] { ++ran, ranAt = Now(); });
  UIReward* r = OpenReward();
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->ItemList.size(), 3u);
  // Gets past the opening input wait, during which a close would be ignored.
  Advance(0.6);

  const double tapped = Now();
  r->OnClickClose();
  double hiddenAt = -1;
  RunUntil([&] {
    // Records only the first moment of hiding; the loop goes on afterwards because the
    // continuation comes later.
    if (hiddenAt < 0 && !r->gameObject()->activeSelf()) hiddenAt = Now();
    return ran > 0 && hiddenAt >= 0;
  }, 3);
  ASSERT_GE(hiddenAt, 0) << "the pop-up never hid";
  ASSERT_EQ(ran, 1) << "the continuation never ran";
  // The last item lands 0.8 s after the closing starts (one frame later than the tap).
  EXPECT_NEAR(hiddenAt - tapped, 0.8 + 1.0 / 60, 2.5 / 60);
  EXPECT_NEAR(ranAt - tapped, 1.1 + 1.0 / 60, 2.5 / 60);
  EXPECT_EQ(r->UpUITransform.Get(), lower->gameObject());

  const engine::Vec3 ends[] = {{-300, -800, 0}, {320, 840, 0}, {0, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* item = r->ItemList[i].Get();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->activeSelf()) << i;
    // Items start inside grid rows and end directly under the pop-up, so their local positions can
    // be compared with the end points.
    EXPECT_EQ(item->parent(), r->gameObject()) << i;
    const engine::Vec3 at = item->transform()->localPosition();
    EXPECT_NEAR(at.x, ends[i].x, 0.5) << i;
    EXPECT_NEAR(at.y, ends[i].y, 0.5) << i;
  }
  EXPECT_NE(boosterBtn->GetComponent<PlayHitAnim>(), nullptr);
  EXPECT_NE(energyIcon->GetComponent<PlayHitAnim>(), nullptr);
  // A spark landed on the panel beneath, at the first item's end point.
  engine::GameObject* spark = GameObjectSp::FindGameObject(lower->gameObject(), "lizigoumaizakai(Clone)");
  ASSERT_NE(spark, nullptr);
  // The last spark appears at about 0.8 s and lives for one second, so by roughly 2.6 s after the
  // tap all three are gone.
  Advance(1.5);
  EXPECT_EQ(GameObjectSp::FindGameObject(lower->gameObject(), "lizigoumaizakai(Clone)"), nullptr)
      << "sparks are destroyed after a second";
  EXPECT_EQ(ran, 1);
}

TEST_F(RewardPopup, ASecondTapWhileClosingIsIgnored) {
  RewardController& q = RewardController::Instance();
  q.AddRewardList(P(10001, 1));
  q.AddRewardList(P(10002, 1));
  int ran = 0;
  q.AddRewardCall([&] { ++ran; });
  UIReward* r = OpenReward();
  Advance(0.6);
  r->OnClickClose();
  Advance(0.05);
  // Comes 0.05 s into the closing, well before the first landing at 0.6 s. A second closing
  // sequence would show up as ran == 2.
  r->OnClickClose();
  Advance(2);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(r->gameObject()->activeSelf());
}

TEST_F(RewardPopup, AnEmptyListHidesAtOnceAndRunsTheContinuation) {
  int ran = 0;
  RewardController::Instance().AddRewardCall([&] { ++ran; });
  // Open is called directly because an empty list leaves no items to wait for; both effects are
  // checked as soon as it returns.
  UIPanel* p = Open("UIReward");
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->gameObject()->activeSelf());
  EXPECT_EQ(ran, 1);
}

TEST_F(RewardPopup, OpeningAgainWhileShownKeepsTheBuiltItems) {
  RewardController::Instance().AddRewardList(P(10001, 1));
  UIReward* r = OpenReward();
  ASSERT_NE(r, nullptr);
  // A copy, not a reference: it must keep the old handles for the comparison even if the pop-up
  // were to rebuild its list.
  const auto before = r->ItemList;
  RewardController::Instance().AddRewardList(P(10002, 1));
  EXPECT_EQ(Open("UIReward"), r);
  Advance(0.2);
  EXPECT_EQ(r->ItemList, before);
}

TEST_F(RewardPopup, FloatLoopOneCycleLastsFourPointNineSeconds) {
  RewardController::Instance().AddRewardList(P(10001, 1));
  UIReward* r = OpenReward();
  ASSERT_NE(r, nullptr);
  UIRewardItemAnim* anim = r->ItemAnimList[0].Get();
  ASSERT_NE(anim, nullptr);
  // The loop already running has to stop and the item return to zero first, or the probe times
  // would not count from a known height.
  anim->StopFloat();
  anim->ItemRect->SetLocalPosition({0, 0, 0});
  anim->FloatEase = engine::Ease::Linear;
  // Seconds per unit of travel: 15 units take 1.05 s, and the 70 units of a whole cycle take 4.9
  // s. One frame moves the item about 0.24 units, so the 0.6 tolerance allows for some two frames.
  anim->SpeedMultiple = 0.07f;
  anim->Anim1();
  // 15 up (1.05 s), down to 5 (0.7 s), up to 15 (0.7 s), down to -10 (1.75 s), back to 0 (0.7 s).
  struct Probe {
    double t;
    // The last probe, 4.9 + 1.05 = 5.95 s, lies in the second cycle and shows that the loop
    // repeats.
    float y;
  } probes[] = {{1.05, 15}, {1.75, 5}, {2.45, 15}, {4.2, -10}, {4.9, 0}, {5.95, 15}};
  const double start = Now();
  for (const Probe& p : probes) {
    // The tiny margin keeps rounding in the summed frame times from costing an extra frame.
    RunUntil([&] { return Now() - start >= p.t - 1e-6; });
    EXPECT_NEAR(anim->ItemRect->localPosition().y, p.y, 0.6) << "at " << p.t;
  }
}

class RewardPopupNoSpark : public RewardPopup {
 protected:
  // Makes the environment leave out the spark, so the load at landing fails while all else stays
  // as in RewardPopup.
  bool WithSpark() const override { return false; }
};

TEST_F(RewardPopupNoSpark, AMissingSparkStillRunsTheContinuationOnTime) {
  LogLines log;
  RewardController& q = RewardController::Instance();
  q.AddRewardList(P(10001, 1));
  int ran = 0;
  double ranAt = -1;
  q.AddRewardCall([&] { ++ran, ranAt = Now(); });
  UIReward* r = OpenReward();
  ASSERT_NE(r, nullptr);
  Advance(0.6);
  const double tapped = Now();
  r->OnClickClose();
  RunUntil([&] { return ran > 0; }, 3);
  ASSERT_EQ(ran, 1) << "the continuation waits for a spark that never comes";
  // One item: it lands 0.6 s after the closing starts, the continuation half a second later.
  EXPECT_NEAR(ranAt - tapped, 1.1 + 1.0 / 60, 2.5 / 60);
  // The failed load must still be reported by name, not passed over silently.
  EXPECT_GE(log.Count("lizigoumaizakai"), 1);
}

}  // namespace
}  // namespace brelm::shoptest
