/*
 * Checks the small interface motions (squeeze, pop-in, shake, pulse, slide, spin) by stepping a
 * virtual clock and reading the object's transform between steps. AnimUtil plays the one-shot
 * motions through a component on the object, while the looping and sliding ones are added to an
 * object directly and mostly follow its activation. The tests care about two things above all:
 * where a motion leaves the object, and whether a tween is still running on it. Loop, world and
 * tweens are shared by the whole process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/tween/tween.h"
#include "src/ui/AnimUtil.h"
#include "src/ui/CircleAnim.h"
#include "src/ui/PlayAutoMoveAnim.h"
#include "src/ui/PlayAutoScaleAnim.h"
#include "src/ui/PlayHitAnim.h"
#include "src/ui/PlayShakerAnim.h"
#include "src/ui/ScaleLoopAnim.h"
#include "src/ui/UIMainAnim.h"

namespace brelm {
namespace {

using engine::GameObject;
using engine::Loop;
using engine::Tweens;
using engine::Vec2;

class MotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Loop::Get().Reset();
    // The virtual clock makes Run advance by exactly the time asked for, whatever the speed of the
    // machine.
    Loop::Get().SetClock(std::make_shared<engine::VirtualClock>());
    engine::World::Get().Reset();
    Tweens::Reset();
    // Random motion such as the shake has to repeat from run to run.
    Tweens::SeedRandom(7);
    obj_ = GameObject::Create("Thing");
  }
  void TearDown() override {
    engine::World::Get().Reset();
    Tweens::Reset();
    Loop::Get().Reset();
  }
  static void Run(double s) { Loop::Get().Advance(s); }
  // Reads x alone, which is enough as the motions here are checked as uniform scaling.
  float Scale() const { return obj_->transform()->localScale.x; }
  GameObject* obj_ = nullptr;
};

TEST_F(MotionTest, OneShotMotionsEndAtRestAndReuseTheirComponent) {
  struct Case {
    const char* name;
    // A pointer to the AnimUtil method, so that one loop can play all three motions. Playing twice
    // in a row below checks that the second call replaces the first instead of running beside it.
    void (AnimUtil::*play)(GameObject*);
    float startScale;
    float seconds;  // the motion's whole length
  };
  const Case cases[] = {
      {"hit", &AnimUtil::ItemHitAnim, 1.0f, 0.1f},
      {"magnify", &AnimUtil::ItemMagnifyAnim, 1.0f, 0.06f},
      {"pop-in", &AnimUtil::ItemScaleBtnAnim, 1.0f, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    obj_->transform()->localScale = {c.startScale, c.startScale, c.startScale};
    (AnimUtil::Instance().*c.play)(obj_);
    (AnimUtil::Instance().*c.play)(obj_);
    // The extra 0.1 seconds covers rounding to whole frames at the end of the motion.
    Run(c.seconds + 0.1);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(Tweens::IsTweening(obj_->transform()));
  }
  // One component of each kind, however often it played.
  EXPECT_EQ(obj_->GetComponents<PlayHitAnim>().size(), 1u);
  AnimUtil::Instance().ItemHitAnim(nullptr);  // ignored
}

TEST_F(MotionTest, ASecondPressTakesOverFromTheScaleTheFirstReached) {
  AnimUtil::Instance().ItemHitAnim(obj_);
  // Two frames into the squeeze the scale is between 0.95 and 1, so a restart from rest would be
  // visible as a jump.
  Run(2.0 / 60);
  float mid = Scale();
  EXPECT_LT(mid, 1.0f);
  EXPECT_GT(mid, 0.95f);
  AnimUtil::Instance().ItemHitAnim(obj_);
  Run(1.0 / 60);
  // No jump back to 1: the new squeeze starts where the first stood.
  EXPECT_LE(Scale(), mid);
  Run(0.2);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(MotionTest, PopInJumpsToNothingAndOvershootsOnTheWayToOne) {
  AnimUtil::Instance().ItemScaleBtnAnim(obj_);
  Run(1.0 / 60);
  EXPECT_LT(Scale(), 0.5f);
  float peak = 0;
  // Fifteen frames are 0.25 seconds, past the 0.2 second length, so the loop sees both the
  // overshoot and the final rest.
  for (int i = 0; i < 15; ++i) {
    Run(1.0 / 60);
    peak = std::max(peak, Scale());
  }
  EXPECT_GT(peak, 1.0f);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

// The first shake stores the resting place in Original, and later shakes must keep that value. If
// the second stored its own start, the object would come to rest at a displaced point. When the
// last one ends, Original returns to kNoPosition so that the next shake stores a fresh place.
TEST_F(MotionTest, ShakesInQuickSuccessionReturnToThePlaceBeforeTheFirst) {
  obj_->transform()->anchoredPosition = {120, -40};
  AnimUtil::Instance().ItemShakeAnim(obj_);
  Run(3.0 / 60);
  Vec2 displaced = obj_->transform()->anchoredPosition;
  EXPECT_FALSE(displaced == (Vec2{120, -40}));
  AnimUtil::Instance().ItemShakeAnim(obj_);
  Run(4.0 / 60);
  AnimUtil::Instance().ItemShakeAnim(obj_);
  Run(0.3);
  EXPECT_EQ(obj_->transform()->anchoredPosition, (Vec2{120, -40}));
  auto* shaker = obj_->GetComponent<PlayShakerAnim>();
  ASSERT_NE(shaker, nullptr);
  EXPECT_EQ(shaker->Original, PlayShakerAnim::kNoPosition);
}

TEST_F(MotionTest, PulseBreathesWhileShownAndStopsWhenHidden) {
  auto* pulse = obj_->AddComponent<PlayAutoScaleAnim>();
  float lo = 1, hi = 0;
  for (int i = 0; i < 200; ++i) {  // over two breaths
    Run(1.0 / 60);
    lo = std::min(lo, Scale());
    hi = std::max(hi, Scale());
  }
  // Frames rarely fall exactly on a turning point, hence the tolerance of 0.01.
  EXPECT_NEAR(lo, pulse->MinVal, 0.01f);
  EXPECT_NEAR(hi, pulse->MaxVal, 0.01f);
  obj_->SetActive(false);
  EXPECT_FALSE(Tweens::IsTweening(obj_->transform()));
  // Hiding ends the tween but leaves the scale where it stood; showing the object starts a new
  // one.
  float kept = Scale();
  Run(0.5);
  EXPECT_FLOAT_EQ(Scale(), kept);
  obj_->SetActive(true);
  EXPECT_TRUE(Tweens::IsTweening(obj_->transform()));
}

TEST_F(MotionTest, PulseWithoutAutoRunsOnlyWhenAsked) {
  // Hidden first, so that IsAuto can be cleared before the component is activated and would start
  // by itself.
  obj_->SetActive(false);
  auto* pulse = obj_->AddComponent<PlayAutoScaleAnim>();
  pulse->IsAuto = false;
  obj_->SetActive(true);
  Run(0.3);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  pulse->PlayAnim();
  Run(0.3);
  EXPECT_LT(Scale(), 1.0f);
}

TEST_F(MotionTest, SlidesMoveOneAxisOnlyAndAnUnknownDirectionOnlyPlaces) {
  struct Case {
    int direction;
    Vec2 expected;  // StartV2 = (10, 20), EndV2 = (-500, 900)
  };
  // ToStart heads for EndV2 along one axis and keeps the other at StartV2. Directions 0 and 1
  // slide x, giving (-500, 20); 2 and 3 slide y, giving (10, 900). Direction 7 lands on EndV2 in
  // both axes without a tween.
  const Case cases[] = {
      {0, {-500, 20}}, {1, {-500, 20}}, {2, {10, 900}}, {3, {10, 900}}, {7, {-500, 900}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    GameObject* host = GameObject::Create("Hud");
    GameObject* part = GameObject::Create("Part", host);
    host->SetActive(false);
    auto* anim = host->AddComponent<UIMainAnim>();
    anim->AnimCom = part;
    anim->StartV2 = {10, 20};
    anim->EndV2 = {-500, 900};
    anim->directionAnim = static_cast<DirectionAnim>(c.direction);
    host->SetActive(true);
    engine::TweenRef t = anim->ToStart();
    // The returned reference is empty when nothing was animated, so callers have to test it before
    // use.
    EXPECT_EQ(bool(t), c.direction <= 3);
    Run(0.6);
    EXPECT_EQ(part->transform()->anchoredPosition, c.expected);
    anim->ToEnd();
    Run(0.6);
    Vec2 back = part->transform()->anchoredPosition;
    // The way back begins at EndV2 and slides the same axis to StartV2, so the other axis keeps
    // its EndV2 value: (10, 900) for a sideways slide.
    if (c.direction <= 1) {
      EXPECT_EQ(back, (Vec2{10, 900}));
    } else if (c.direction <= 3) {
      EXPECT_EQ(back, (Vec2{-500, 20}));
    }
  }
}

TEST_F(MotionTest, AutoMoveSlidesInOnEveryActivationEvenFromRest) {
  obj_->SetActive(false);
  auto* move = obj_->AddComponent<PlayAutoMoveAnim>();
  move->StartV2 = {0, 0};
  move->EndV2 = {-800, 0};
  move->directionAnim = DirectionAnim::Left;
  for (int round = 0; round < 2; ++round) {
    obj_->SetActive(true);
    // The jump to EndV2 happens on activation itself, before any frame runs, so the object is not
    // seen at rest first. The second round proves it from the resting place.
    EXPECT_EQ(obj_->transform()->anchoredPosition, (Vec2{-800, 0}));
    Run(0.6);
    EXPECT_EQ(obj_->transform()->anchoredPosition, (Vec2{0, 0}));
    obj_->SetActive(false);
  }
}

TEST_F(MotionTest, EndlessSpinAndPulseKeepGoingAndStopWhenHidden) {
  GameObject* spin = GameObject::Create("Spin");
  spin->AddComponent<CircleAnim>();
  GameObject* loop = GameObject::Create("Loop");
  loop->AddComponent<ScaleLoopAnim>();
  Run(1.0);
  // Half a clockwise turn after one second.
  EXPECT_NEAR(spin->transform()->localRotationZ, -180, 2);
  Run(1.6);  // past the first full turn and the first pulse cycle
  // At 180 degrees a second, 2.6 seconds make 468 degrees, which is 108 past a full turn.
  EXPECT_NEAR(spin->transform()->localRotationZ, -108, 7);
  EXPECT_TRUE(Tweens::IsTweening(loop->transform()));
  float s = loop->transform()->localScale.x;
  EXPECT_GE(s, 0.9f - 1e-4f);
  EXPECT_LE(s, 1.1f + 1e-4f);
  spin->SetActive(false);
  loop->SetActive(false);
  EXPECT_FALSE(Tweens::IsTweening(spin->transform()));
  EXPECT_FALSE(Tweens::IsTweening(loop->transform()));
  loop->SetActive(true);
  // Activation puts the scale back to 1 at once, so a pulse cut off halfway does not shift the
  // next one.
  EXPECT_FLOAT_EQ(loop->transform()->localScale.x, 1.0f);
}

}  // namespace
}  // namespace brelm
