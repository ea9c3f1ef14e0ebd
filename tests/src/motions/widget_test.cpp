/*
 * Tests the widgets that show rewards, energy and milestone progress, by feeding them state and
 * reading back the texts, sizes and active flags of their objects. The reward bubble is loaded
 * from its real template, while the other widgets are put together in code from children with the
 * names they look for. Those that need their children on activation are built while hidden and
 * shown afterwards. Input comes from the event system and energy values from the static fields of
 * TimeUtil, both of which the fixture clears so that one test can't affect the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/ui/events.h"
#include "src/app/GameObjectSp.h"
#include "src/app/TimeUtil.h"
#include "src/ui/BoxFinishShowAnim.h"
#include "src/ui/BoxProShowAnim.h"
#include "src/ui/GeneralRewardShow.h"
#include "src/ui/RefreshEnergy.h"
#include "tests/src/motions/motion_fixture.h"

namespace brelm::motiontest {
namespace {

using engine::GameObject;
using engine::Vec2;

class WidgetTest : public MotionEnv {
 protected:
  void SetUp() override {
    MotionEnv::SetUp();
    ASSERT_TRUE(InitManager());
    // A touch left over from an earlier test could otherwise be taken as part of this one.
    engine::EventSystem::Get().Reset();
  }
  void TearDown() override {
    engine::EventSystem::Get().Reset();
    // A static field, so a path set by the energy test would still be there for the next test.
    TimeUtil::PhyIconPath.clear();
    MotionEnv::TearDown();
  }
  // The game's bubble, shown as a screen shows it.
  GeneralRewardShow* Bubble() {
    // Loading answers through a callback that writes to this local, so the function waits for it
    // before returning. If the wait runs out the result is nullptr, which the callers check.
    GeneralRewardShow* got = nullptr;
    ResManager::Instance().Load<engine::Template>(
        "Assets/UIPrefab/common/GeneralRewardShow",
        [&](std::shared_ptr<const engine::Template> t) {
          got = t->Instantiate(canvas_)->GetComponent<GeneralRewardShow>();
        },
        ResLoadType::ADDRESS_ABLES);
    RunUntil([&] { return got != nullptr; });
    return got;
  }
  // Turns one row of three places into text, with "-" for a hidden place, so that visibility and
  // label are compared together.
  static std::vector<std::string> Row(GameObject* grid) {
    std::vector<std::string> out;
    for (int i = 0; i < 3; ++i) {
      GameObject* place = GameObjectSp::FindGameObject(grid, "Item" + std::to_string(i));
      out.push_back(place->activeSelf() ? GameObjectSp::Find<engine::Text>(place, "Num")->text()
                                        : "-");
    }
    return out;
  }
};

TEST_F(WidgetTest, TheBubbleLaysOutOneToSixItemsAndClosesOnTheNextTouch) {
  struct Case {
    int n;
    float height;
    bool upper;
    std::vector<std::string> top, bottom;
  };
  // Four to six items open the upper row and raise the height from 168 to 278. Four split evenly
  // as two and two; five put three above and two below. Seven items fall back to the single row
  // with the first three, and an empty list hides all three places.
  const std::vector<Case> cases = {
      {1, 168, false, {}, {"x1", "-", "-"}},
      {2, 168, false, {}, {"x1", "x2", "-"}},
      {3, 168, false, {}, {"x1", "x2", "x3"}},
      {4, 278, true, {"x1", "x2", "-"}, {"x3", "x4", "-"}},
      {5, 278, true, {"x1", "x2", "x3"}, {"x4", "x5", "-"}},
      {6, 278, true, {"x1", "x2", "x3"}, {"x4", "x5", "x6"}},
      {7, 168, false, {}, {"x1", "x2", "x3"}},
      {0, 168, false, {}, {"-", "-", "-"}},
  };
  GeneralRewardShow* bubble = Bubble();
  ASSERT_NE(bubble, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    std::vector<PropsClass> items;
    for (int i = 1; i <= c.n; ++i) items.push_back({std::string(), 10100 + i, i});  // clear of 10005
    // The touch at the end of the previous round hid the bubble, and the same one is used again.
    bubble->gameObject()->SetActive(true);
    bubble->SetReward(items);
    bubble->SetPos({0, 200}, 1);
    // The size is read after two fixed steps, once the new layout has been applied.
    FixedSteps(2);
    EXPECT_FLOAT_EQ(bubble->BGRect->size().y, c.height);
    EXPECT_EQ(bubble->Grid2->activeSelf(), c.upper);
    // The upper row is compared just when it is shown; its texts mean nothing while it is hidden.
    if (c.upper) {
      EXPECT_EQ(Row(bubble->Grid2.Get()), c.top);
    }
    EXPECT_EQ(Row(bubble->Grid.Get()), c.bottom);
    // A third of a second is enough for the growth to reach full scale.
    Frames(20);
    EXPECT_FLOAT_EQ(bubble->ThisRect->localScale.x, 1.0f);

    // A touch that goes on does not close it; the next one that begins does.
    engine::EventSystem::Get().PointerMove({500, 500});
    Frames(1);
    EXPECT_TRUE(bubble->gameObject()->activeSelf());
    engine::EventSystem::Get().PointerDown({900, 1800});
    EXPECT_FALSE(bubble->gameObject()->activeSelf());
    // Ends this touch, so that the next round's press is a new one.
    engine::EventSystem::Get().PointerUp({900, 1800});
  }
}

TEST_F(WidgetTest, TheBubbleGrowsOutOfItsPointerSide) {
  GeneralRewardShow* bubble = Bubble();
  ASSERT_NE(bubble, nullptr);
  bubble->gameObject()->SetActive(true);
  struct Case {
    int index;
    float naviX, pivotX;
  };
  // The bubble's position moves along with its pivot. For index 0 the shift is (0.2 - 0.5) * 458 =
  // -137.4, for index 2 it is +137.4, and the middle one stays. Vertically the pivot drops by 0.6
  // from the centre, and 0.6 * 168 gives the 100.8 checked below.
  for (const Case& c : {Case{0, -140, 0.2f}, Case{1, 0, 0.5f}, Case{2, 140, 0.8f}}) {
    SCOPED_TRACE(c.index);
    bubble->SetPos({100, 300}, c.index);
    EXPECT_EQ(bubble->Navi->anchoredPosition, (Vec2{c.naviX, -92}));
    EXPECT_EQ(bubble->ThisRect->pivot, (Vec2{c.pivotX, -0.1f}));
    Vec2 moved = bubble->ThisRect->anchoredPosition - Vec2{100, 300};
    EXPECT_NEAR(moved.x, (c.pivotX - 0.5f) * 458, 1e-3);
    EXPECT_NEAR(moved.y, -100.8f, 1e-3);
    // Read before any frame has run: growth starts at a tenth of full size.
    EXPECT_FLOAT_EQ(bubble->ThisRect->localScale.x, 0.1f);
  }
  engine::ScopedLogCapture log;
  // An index outside 0 to 2 is not refused. The bubble is placed as for index 1, and one warning
  // is logged.
  bubble->SetPos({0, 0}, 5);
  EXPECT_EQ(bubble->ThisRect->pivot, (Vec2{0.5f, -0.1f}));
  EXPECT_EQ(log.Count("GeneralRewardShow.SetPos: pointer index 5 is not 0..2; the middle "
                      "pointer is used",
                      engine::LogLevel::Warning),
            1u);
}

TEST(RewardLabel, UnlimitedEnergyShowsWholeMinutesOthersACount) {
  struct Case {
    int id, num;
    const char* label;
  };
  // For id 10005 the number is in seconds and is cut down to whole minutes: 90 gives 1 and 59
  // gives 0. Other ids show the number as it is.
  for (const Case& c : {Case{10005, 1800, "+30m"}, Case{10005, 90, "+1m"},
                        Case{10005, 59, "+0m"}, Case{10001, 5, "x5"}})
    EXPECT_EQ(GeneralRewardShow::NumLabel({std::string(), c.id, c.num}), c.label) << c.num;
}

TEST_F(WidgetTest, TheEnergyCounterFollowsTheTimerInItsThreeStates) {
  GameObject* bar = GameObject::Create("Energy", canvas_);
  // Stays hidden until all children exist, because the component does its first refresh on
  // activation.
  bar->SetActive(false);
  for (const char* name : {"NumText", "EnergyTime"})
    GameObject::Create(name, bar)->AddComponent<engine::Text>();
  GameObject::Create("EnergyIcon", bar)->AddComponent<engine::Image>();
  GameObject* badge = GameObject::Create("NumDown", bar);
  badge->SetActive(false);
  GameObject::Create("NumDownText", badge)->AddComponent<engine::Text>();
  auto* energy = bar->AddComponent<RefreshEnergy>();
  bar->SetActive(true);

  struct Case {
    const char* name;
    const char* icon;
    const char* num;
    const char* time;
    bool badge;
  };
  // The badge appears just with the free icon, when NumText is empty and the energy count moves to
  // the badge. The last row checks that the badge goes away again.
  const Case cases[] = {
      {"normal", TimeUtil::kEnergyIconNormal, "3", "12:41", false},
      {"full", TimeUtil::kEnergyIconNormal, "5", "已满", false},
      {"unlimited", TimeUtil::kEnergyIconFree, "", "29:58", true},
      {"unlimited over", TimeUtil::kEnergyIconNormal, "5", "已满", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimeUtil::PhyIconPath = c.icon;
    TimeUtil::PhysicalNum = c.num;
    TimeUtil::PhysicalTime = c.time;
    Frames(31);  // one poll at most half a second away
    EXPECT_EQ(energy->IconPath, c.icon);
    EXPECT_EQ(energy->NumText->text(), c.num);
    EXPECT_EQ(energy->EnergyTime->text(), c.time);
    EXPECT_EQ(badge->activeSelf(), c.badge);
    if (c.badge) {
      // The badge takes its number from the player's profile, not from the text set in TimeUtil.
      EXPECT_EQ(energy->NumDownText->text(),
                std::to_string(GameUserService::Instance().Energy()));
    }
  }
  // Hidden, the poll stops; shown again, it starts over at once.
  bar->SetActive(false);
  TimeUtil::PhysicalNum = "1";
  // Longer than one poll interval, so a poll still running would have picked up the "1".
  Frames(40);
  EXPECT_EQ(energy->NumText->text(), "5");
  bar->SetActive(true);
  EXPECT_EQ(energy->NumText->text(), "1");
}

TEST_F(WidgetTest, TheMilestoneBarSharesItsWidthAmongTheBoxes) {
  GameObject* bar = GameObject::Create("Bar", canvas_);
  bar->transform()->sizeDelta = {800, 40};
  GameObject* fill = GameObject::Create("Fill", bar);
  fill->transform()->pivot = {0, 0.5f};
  auto* pro = bar->AddComponent<BoxProShowAnim>();
  pro->ProRect = fill->transform();
  pro->MinMaxWidth = {40, 800};
  pro->ProHeight = 40;
  struct Case {
    int progress;
    float width;  // where the fill ends
  };
  // Four boxes share 800 units, 200 each. Progress 25 fills two shares and half of the third: 500.
  // Progress 1 would give 20 and is raised to the minimum of 40; 99 is held at 800. Progress 0
  // sets the width to -1 without a tween.
  const Case cases[] = {{0, -1}, {1, 40}, {25, 500}, {40, 800}, {99, 800}, {10, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    pro->SetBoxNum(c.progress, {10, 20, 30, 40});
    pro->StartAnim(false);
    if (c.width < 1) {
      EXPECT_FALSE(engine::Tweens::IsTweening(fill->transform()));
    }
    // The longest change here is 600 units, under a second at the bar's speed, so 90 frames cover
    // them all.
    Frames(90);
    EXPECT_FLOAT_EQ(fill->transform()->size().x, c.width);
  }
}

TEST_F(WidgetTest, TheBarGrowsAt700UnitsASecondButNeverInUnderHalfOne) {
  GameObject* fill = GameObject::Create("Fill", canvas_);
  fill->transform()->pivot = {0, 0.5f};
  auto* pro = canvas_->AddComponent<BoxProShowAnim>();
  pro->ProRect = fill->transform();
  struct Case {
    float from;
    int progress;  // thresholds 100..800 in steps of 100, full width 800
    bool reset;
    double seconds;
  };
  // 700 units take one second. Both 100 and 300 units would take less than half a second and are
  // stretched to 0.5. With reset the fill starts again from 40, so it covers 760 units: 760 / 700
  // = 1.0857.
  const Case cases[] = {{100, 800, false, 1.0}, {500, 600, false, 0.5},
                        {600, 300, false, 0.5}, {700, 800, true, 1.0857}};
  std::vector<int> thresholds = {100, 200, 300, 400, 500, 600, 700, 800};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    // A tween still running from the previous round would overwrite the starting width set next.
    engine::Tweens::Kill(fill->transform());
    fill->transform()->sizeDelta.x = c.from;
    pro->SetBoxNum(c.progress, thresholds);
    pro->StartAnim(c.reset);
    Frames(1);
    EXPECT_TRUE(engine::Tweens::IsTweening(fill->transform()));
    // The checks bracket the end: about two frames before it the tween must still run, and about
    // three frames after it the tween must be gone.
    Frames(int(c.seconds * 60) - 3);
    EXPECT_TRUE(engine::Tweens::IsTweening(fill->transform()));
    Frames(5);
    EXPECT_FALSE(engine::Tweens::IsTweening(fill->transform()));
  }
}

TEST_F(WidgetTest, ARewardBoxShowsItsStateAndRefusesAnUnknownOne) {
  GameObject* box = GameObject::Create("Box", canvas_);
  box->SetActive(false);
  for (const char* name : {"IconAnim", "BoxIcon"})
    GameObject::Create(name, box)->AddComponent<engine::Image>();
  GameObject::Create("BoxLizi", box);
  GameObject::Create("FinishImg", box);
  GameObject::Create("BoxText", box)->AddComponent<engine::Text>();
  auto* b = box->AddComponent<BoxFinishShowAnim>();
  box->SetActive(true);
  // Gives one digit for each object in the order listed, so "1010" means that IconAnim and BoxLizi
  // are on and the other two are off.
  auto shown = [&] {
    std::string s;
    for (const char* name : {"IconAnim", "BoxIcon", "BoxLizi", "FinishImg"})
      s += GameObjectSp::FindGameObject(box, name)->activeSelf() ? '1' : '0';
    return s;
  };
  b->SetState(0);
  EXPECT_EQ(shown(), "0100");
  b->SetState(1);
  EXPECT_EQ(shown(), "1010");
  b->SetState(2);
  EXPECT_EQ(shown(), "0101");
  engine::ScopedLogCapture log;
  // A state outside 0 to 2 logs one error and leaves the picture of state 2 as it was.
  b->SetState(3);
  EXPECT_EQ(shown(), "0101");
  EXPECT_EQ(log.Count("宝箱显示超索引:3", engine::LogLevel::Error), 1u);
  b->SetBoxText(40);
  EXPECT_EQ(b->BoxText->text(), "40");
}

}  // namespace
}  // namespace brelm::motiontest
