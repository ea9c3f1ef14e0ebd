// The layout-follow pair and the animation-event listeners on a bare object tree.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/ui/effects.h"
#include "src/ui/AnimEvent.h"
#include "src/ui/Thunder.h"
#include "src/ui/UIRelation.h"
#include "tests/src/common/game_fixture.h"

namespace brelm {
namespace {

// The world owns the objects created here, so `target_` and `owner_` are plain pointers that are
// good only until the next reset. Call Follow before Step or Owner.
class Layout : public ::testing::Test {
 protected:
  void SetUp() override { gametest::ResetLoopAndWorld(); }
  void TearDown() override { engine::World::Get().Reset(); }

  // A 200-wide target with its pivot at the left edge, and an owner following it.
  UIRelation* Follow(RelationType a, RelationType b = RelationType::None) {
    target_ = engine::GameObject::Create("Target");
    target_->transform()->pivot = {0, 0};
    target_->transform()->sizeDelta = {200, 100};
    // Step drives this listener, so the target needs it for its changes to reach the owner.
    target_->AddComponent<UIListenerRectChange>();
    owner_ = engine::GameObject::Create("Owner");
    auto* rel = owner_->AddComponent<UIRelation>();
    rel->Target = engine::Handle<engine::RectTransform>(target_->transform());
    rel->RelationTypeXY1 = a;
    rel->RelationTypeXY2 = b;
    // Runs once the target and both relation types are in place. The target's rect at this point,
    // 200 x 100 at the origin, is the base from which the expected movements are counted.
    rel->Setup();
    return rel;
  }
  // Runs the listener's check directly, so a change is handled at once without a frame of the
  // loop.
  void Step() { target_->GetComponent<UIListenerRectChange>()->Check(); }
  engine::Vec2 Owner() const { return owner_->transform()->anchoredPosition; }

  engine::GameObject* target_ = nullptr;
  engine::GameObject* owner_ = nullptr;
};

TEST_F(Layout, OwnersFollowTheEdgeTheyAreTiedTo) {
  using R = RelationType;
  struct Case {
    R rel;
    float dx, dy;  // owner movement when the target grows by 60 x 40 (pivot at its lower left)
  } cases[] = {
      {R::Left_Left, 0, 0},     {R::Right_Left, 0, 0},  {R::Center_Center, 30, 0},
      {R::Right_Right, 60, 0},  {R::Top_Top, 0, 40},    {R::Middle_Middle, 0, 20},
      {R::Bottom_Bottom, 0, 0}, {R::None, 0, 0},
  };
  // With the pivot at the lower left, growth goes right and up: the right edge moves 60 and the
  // centre half of that, 30, while the left edge stays. Upwards, the top moves 40 and the middle
  // 20.
  for (const Case& c : cases) {
    // Drops the pair of the previous case; Follow then points both members at new objects.
    engine::World::Get().Reset();
    Follow(c.rel);
    target_->transform()->sizeDelta = {260, 140};
    Step();
    EXPECT_FLOAT_EQ(Owner().x, c.dx) << int(c.rel);
    EXPECT_FLOAT_EQ(Owner().y, c.dy) << int(c.rel);
    // Applied once: a second step without change moves nothing.
    Step();
    EXPECT_FLOAT_EQ(Owner().x, c.dx);
  }
}

TEST_F(Layout, TwoRelationsOnOneAxisAddUpAndTinyResizesAreNotReported) {
  Follow(RelationType::Left_Left, RelationType::Right_Right);
  // Shifting the target by 15 moves its left and right edges by 15 each. Both relations act on x,
  // so the owner moves 15 + 15 = 30.
  target_->transform()->anchoredPosition = {15, 0};
  Step();
  EXPECT_FLOAT_EQ(Owner().x, 30);
  target_->transform()->sizeDelta = {200.000001f, 100};
  Step();
  EXPECT_FLOAT_EQ(Owner().x, 30);
}

TEST_F(Layout, AnimationEventsSwitchParticlesOnAndStopWhenRemoved) {
  auto* obj = engine::GameObject::Create("Piece");
  auto* skeleton = obj->AddComponent<engine::SkeletonGraphic>();
  skeleton->animations = {{"build", 1.0f, {}}, {"default", 0.0f, {}}};
  auto* spark = engine::GameObject::Create("Spark", obj);
  spark->SetActive(false);
  auto* ev = obj->AddComponent<AnimEvent>();
  // Slots count from 0 while event names count from one: "NextTwo" uses slot 1, and "NextOne" uses
  // slot 0, which is left unset here. "AnimOne" likewise takes its animation and loop flag from
  // slot 0.
  ev->ParticleNext[1] = engine::Handle<engine::GameObject>(spark);
  ev->ChangeAnimName[0] = "default";
  ev->ChangeAnimLoop[0] = true;
  ASSERT_TRUE(ev->Listening());
  ev->OnEvent("NextOne");  // no object set: nothing
  EXPECT_FALSE(spark->activeSelf());
  // Raised through the skeleton's own callback this time, which also shows that the component has
  // subscribed to it.
  skeleton->onEvent(0, "NextTwo");
  EXPECT_TRUE(spark->activeSelf());
  skeleton->onEvent(0, "AnimOne");
  ASSERT_TRUE(skeleton->GetCurrent(0));
  EXPECT_EQ(skeleton->GetCurrent(0)->animation, "default");
  EXPECT_TRUE(skeleton->GetCurrent(0)->loop);
  ev->RemoveEnvet();
  EXPECT_FALSE(skeleton->onEvent);
}

class Lightning : public Layout {
 protected:
  // Builds a bolt from x = 0 to 100 with sine and wiggle off and only y displaced, so a nonzero y
  // can come from the arc alone. Each call also repoints `line_` at the new bolt's line.
  Thunder* Make(int points) {
    auto* obj = engine::GameObject::Create("Bolt");
    line_ = obj->AddComponent<engine::LineRenderer>();
    line_->SetPositions({{0, 0, 0}, {100, 0, 0}});
    auto* t = obj->AddComponent<Thunder>();
    t->startPos = {0, 0, 0};
    t->endPos = {100, 0, 0};
    t->PosSize = points;
    t->useSine = t->useWiggle = false;
    t->X = false, t->Y = true;
    return t;
  }
  engine::LineRenderer* line_ = nullptr;
};

TEST_F(Lightning, BasePointsStopShortOfTheEndAndTheArcGrowsWithThePhase) {
  Thunder* t = Make(4);
  t->LerpPos();
  ASSERT_EQ(t->posList.size(), 4u);
  // Point i sits at i / n of the way, so four points fall at 0, 25, 50 and 75, and the end
  // position itself is not among them.
  EXPECT_FLOAT_EQ(t->posList[3].x, 75);
  t->_ArcingPowParam1 = 1;
  t->_Speed = 1;
  t->Step(0.5);  // half the phase
  ASSERT_EQ(line_->positionCount(), 4);
  // A = P * (P * (i - n/2))^2 at i = 0: 4, scaled by the phase 0.5.
  EXPECT_FLOAT_EQ(line_->GetPosition(0).y, 2);
  // At i = 2 the term i - n/2 is zero, so this point stays on the base line at any phase.
  EXPECT_FLOAT_EQ(line_->GetPosition(2).y, 0);
  // Fewer points later: the list does not shrink.
  t->PosSize = 2;
  // The list keeps its four entries although only two points are wanted, so its size is no measure
  // of how many points are in use.
  t->LerpPos();
  EXPECT_EQ(t->posList.size(), 4u);
}

TEST_F(Lightning, NoPointsDrawAnEmptyLineAndTwoPointsNeverWiggle) {
  Thunder* none = Make(0);
  // Make gave the line two positions, so a count of 0 afterwards shows that the step really
  // replaced them.
  none->Step(0.1);
  EXPECT_EQ(line_->positionCount(), 0);
  Thunder* two = Make(2);
  two->useArcing = false;
  // With the arc off, any height could come only from sine or wiggle. Several steps are taken
  // because a single random offset might happen to be near zero.
  two->useSine = two->useWiggle = true;
  two->_RandomSize = 5;
  for (int i = 0; i < 5; ++i) two->Step(0.1);
  EXPECT_FLOAT_EQ(line_->GetPosition(0).y, 0);
  EXPECT_FLOAT_EQ(line_->GetPosition(1).y, 0);
}

}  // namespace
}  // namespace brelm
