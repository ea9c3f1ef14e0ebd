/*
 * Checks tweens against values worked out by hand, on a virtual clock where time passes only when
 * a test calls Advance. Each test starts tweens through Tweens, advances the loop, then reads the
 * target, the callback counters or the TweenRef handle. The setters and callbacks capture test
 * locals by reference, so no frame may run once a test body has returned; the fixture's TearDown
 * clears up without advancing. Values part of the way are compared within a tolerance, while
 * values at the end are mostly compared exactly, to show that a tween lands on its target and not
 * merely near it.
 */
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/platform/log.h"
#include "tests/engine/tween/tween_fixture.h"

namespace brelm::engine {
namespace {

TEST_F(TweenTest, MoveOverOneSecondReachesItsEndAndCompletesOnce) {
  RectTransform* rt = Rect();
  rt->anchoredPosition = {10, 20};
  int starts = 0, completes = 0, kills = 0;
  TweenRef t = Tweens::AnchorPos(rt, {110, -80}, 1)
                   .OnStart([&] { ++starts; })
                   .OnComplete([&] { ++completes; })
                   .OnKill([&] { ++kills; });
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(Tweens::IsTweening(rt));

  Advance(0.5);  // default ease OutQuad: 0.75 of the way
  // OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75, so x is 10 + 0.75 * 100 = 85 and y is 20 -
  // 0.75 * 100 = -55.
  EXPECT_NEAR(rt->anchoredPosition.x, 85, 1e-3);
  EXPECT_NEAR(rt->anchoredPosition.y, -55, 1e-3);
  EXPECT_NEAR(t.Elapsed(), 0.5, 1e-6);
  EXPECT_EQ(completes, 0);

  Advance(0.5);
  // Exact comparison: after 60 frame steps the last write must be the target itself, with no
  // rounding error left from adding up the frames.
  EXPECT_EQ(rt->anchoredPosition.x, 110.0f);
  EXPECT_EQ(rt->anchoredPosition.y, -80.0f);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(rt));
  EXPECT_EQ(Tweens::ActiveCount(), 0);

  // A further second shows that the ended tween neither completes again nor goes on writing.
  Advance(1);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(rt->anchoredPosition.x, 110.0f);
}

TEST_F(TweenTest, DelayWaitsAndStartValueIsReadWhenItEnds) {
  RectTransform* rt = Rect();
  int starts = 0;
  // The returned handle is dropped here; the tween runs on without it.
  Tweens::LocalMoveX(rt, 100, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
  Advance(0.25);
  EXPECT_EQ(rt->localPosition().x, 0.0f);
  EXPECT_EQ(starts, 0);
  rt->SetLocalPosition({60, 0, 0});  // moved by someone else during the delay
  // The first 0.25 s uses up the delay and the other 0.5 s is motion: 60 + 0.5 * (100 - 60) = 80.
  // A start value read at creation would give 50.
  Advance(0.25 + 0.5);
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(rt->localPosition().x, 80, 1e-3);  // halfway from 60, not from 0
  Advance(0.5);
  EXPECT_EQ(rt->localPosition().x, 100.0f);
  EXPECT_FALSE(Tweens::IsTweening(rt));
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    int loops;
    // One loop is done and the second is a quarter through: Restart begins again at 0 and reaches
    // 2.5, Yoyo comes back from 10 to 7.5, Incremental goes on from 10 to 12.5.
    float at1_25;  // value 1.25 s in
    // Yoyo ends at the start value after an even number of loops and at the target after an odd
    // one; Incremental adds 10 per loop, so three loops end at 30.
    float at_end;  // value once all loops are done
  };
  const Case cases[] = {
      {LoopType::Restart, 2, 2.5f, 10},
      {LoopType::Yoyo, 2, 7.5f, 0},
      {LoopType::Yoyo, 3, 7.5f, 10},
      {LoopType::Incremental, 3, 12.5f, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // A failed expectation does not stop the loop, so a tween left over from the last pass must go
    // before it can write to that pass's dead locals.
    Tweens::Reset();
    float v = 0;
    int steps = 0, completes = 0;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10, 1)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    Advance(1.25);
    EXPECT_NEAR(v, c.at1_25, 1e-3);
    EXPECT_EQ(steps, 1);
    // Brings the total to exactly one second per loop. The last loop counts as a step as well as a
    // completion, hence steps equals loops.
    Advance(c.loops - 1.25);
    EXPECT_EQ(v, c.at_end);
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTest, EndlessLoopsKeepGoingUntilKilled) {
  float v = 0;
  int completes = 0;
  TweenRef t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10, 1)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1)
                   .OnComplete([&] { ++completes; });
  Advance(10.25);
  // Ten whole loops and a quarter: back at 0 ten times, then 2.5. Loops that added up would give
  // 102.5.
  EXPECT_NEAR(v, 2.5, 1e-3);
  EXPECT_EQ(t.CompletedLoops(), 10);
  EXPECT_TRUE(t.IsActive());
  t.Kill();
  EXPECT_EQ(completes, 0);
  Advance(0.5);
  EXPECT_NEAR(v, 2.5, 1e-3);
}

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueAndSkipsOnComplete) {
  RectTransform* rt = Rect();
  RectTransform* other = Rect("Other");
  int completes = 0, kills = 0;
  Tweens::Scale(rt, 2, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] {
    ++kills;
  });
  // Shares its target with the scale tween above, so killing by target must end both. It has no
  // OnKill, which is why two tweens die but kills is 1.
  Tweens::RotateZ(rt, 90, 1).OnComplete([&] { ++completes; });
  Tweens::Scale(other, 3, 1);
  Advance(0.5);
  Vec3 mid = rt->localScale;
  EXPECT_NEAR(mid.x, 1.5, 1e-3);

  EXPECT_EQ(Tweens::Kill(rt), 2);
  EXPECT_FALSE(Tweens::IsTweening(rt));
  EXPECT_TRUE(Tweens::IsTweening(other));
  Advance(1);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);
  // Compared exactly with the value saved before the kill: even one more frame's write would show.
  EXPECT_EQ(rt->localScale, mid);
  EXPECT_EQ(other->localScale, (Vec3{3, 3, 3}));

  // A new motion takes over from where the killed one stopped.
  Tweens::Scale(rt, 1, 1).SetEase(Ease::Linear);
  // Linear from 1.5 to 1, so halfway is 1.25; starting again from 2 would give 1.5.
  Advance(0.5);
  EXPECT_NEAR(rt->localScale.x, 1.25, 1e-3);
}

TEST_F(TweenTest, KillWithCompleteAndCompleteJumpToTheEnd) {
  RectTransform* rt = Rect();
  int completes = 0;
  TweenRef a = Tweens::SizeDelta(rt, {300, 40}, 1).OnComplete([&] { ++completes; });
  Advance(0.25);
  a.Complete();
  EXPECT_EQ(rt->sizeDelta, (Vec2{300, 40}));
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(a.IsActive());

  // An endless tween has no last loop, so completing it means jumping to the end value of a loop,
  // here -50, and still firing OnComplete.
  Tweens::AnchorPosX(rt, -50, 1).SetLoops(-1).OnComplete([&] { ++completes; });
  Tweens::AnchorPosY(rt, 70, 1).SetDelay(5);  // completes without ever starting
  // The size tween has already ended and is not counted. Of the two completed here only the X
  // tween has a callback, so completes goes from 1 to 2.
  EXPECT_EQ(Tweens::Complete(rt), 2);
  EXPECT_EQ(rt->anchoredPosition, (Vec2{-50, 70}));
  EXPECT_EQ(completes, 2);

  Tweens::AnchorPosX(rt, 500, 1).OnComplete([&] { ++completes; });
  // With true, the kill first writes the end value and fires OnComplete; without it the position
  // would stay at -50.
  EXPECT_EQ(Tweens::Kill(rt, true), 1);
  EXPECT_EQ(rt->anchoredPosition.x, 500.0f);
  EXPECT_EQ(completes, 3);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensSilently) {
  for (bool immediate : {true, false}) {
    SCOPED_TRACE(immediate);
    RectTransform* rt = Rect();
    int calls = 0;
    auto count = [&] { ++calls; };
    TweenRef move = Tweens::LocalMove(rt, {100, 100, 0}, 1).OnComplete(count).OnKill(count);
    // SetTarget ties the whole sequence to the object, so its own callback must be dropped too,
    // not just the scale tween inside it.
    SequenceRef seq = Tweens::Sequence()
                          .Append(Tweens::Scale(rt, 2, 1).OnComplete(count))
                          .AppendCallback(count)
                          .SetTarget(rt);
    // A sequence without a target goes on without its dead tween.
    int later = 0;
    Tweens::Sequence().Append(Tweens::AnchorPosX(rt, 9, 1).OnComplete(count)).AppendCallback([&] {
      ++later;
    });
    Advance(0.25);
    // Only calls made from the destruction onwards are to be judged.
    calls = 0;
    if (immediate) {
      DestroyImmediate(rt->gameObject());
      // Before any tween update notices: controls must not write to the freed object.
      move.Restart();
      seq.Restart();
      move.Complete();
      seq.Complete();
    } else {
      Destroy(rt->gameObject());  // gone at the end of the next frame
    }
    // Two seconds outlast every one-second tween here, so a callback that wrongly survived would
    // have had time to fire.
    Advance(2);  // would touch freed memory if any tween still wrote to it
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Tweens::Reset();
  }
}

TEST_F(TweenTest, RotateModes) {
  struct Case {
    RotateMode mode;
    float from, to;
    float half;  // value halfway (linear)
    // The angle is not wrapped into 0 to 360: Fast from 350 to 10 ends at 370, and from 10 to 270
    // it goes back 100 to -90. Add takes the given value as an offset, 30 + 90 = 120.
    float end;
  };
  const Case cases[] = {
      {RotateMode::FastBeyond360, 0, -360, -180, -360},  // the full turn
      {RotateMode::Fast, 0, -360, 0, 0},                 // same angle: no motion
      {RotateMode::Fast, 350, 10, 360, 370},             // the short way over 360
      {RotateMode::Fast, 10, 270, -40, -90},             // 260 forwards is 100 backwards
      {RotateMode::Add, 30, 90, 75, 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    RectTransform* rt = Rect();
    rt->localRotationZ = c.from;
    Tweens::RotateZ(rt, c.to, 1, c.mode).SetEase(Ease::Linear);
    Advance(0.5);
    EXPECT_NEAR(rt->localRotationZ, c.half, 1e-3);
    Advance(0.5);
    EXPECT_FLOAT_EQ(rt->localRotationZ, c.end);
  }
}

TEST_F(TweenTest, SpinnerTurnsForEverWithoutAJump) {
  RectTransform* rt = Rect();
  Tweens::RotateZ(rt, -360, 2, RotateMode::FastBeyond360)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Restart);
  Advance(0.5);
  EXPECT_NEAR(rt->localRotationZ, -90, 1e-3);
  // Two whole loops of 2 s later the angle reads the same. Each restart goes from -360 to 0, which
  // looks the same on screen, so the spin has no visible jump.
  Advance(4);
  EXPECT_NEAR(rt->localRotationZ, -90, 1e-3);  // 2.25 turns in
  EXPECT_TRUE(Tweens::IsTweening(rt));
}

TEST_F(TweenTest, SnappingWritesWholeUnits) {
  float v = 0;
  std::vector<float> seen;
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10, 1)
      .SetEase(Ease::Linear)
      .SetSnapping()
      .OnUpdate([&] { seen.push_back(v); });
  Advance(0.3);
  EXPECT_EQ(v, 3.0f);
  Advance(0.7);
  EXPECT_EQ(v, 10.0f);
  ASSERT_FALSE(seen.empty());
  // Checks each frame, not just the two stops: the first frame's raw value is about 0.17 and must
  // already have been rounded.
  for (float x : seen) EXPECT_EQ(x, std::round(x));
}

TEST_F(TweenTest, ShakeMovesAroundAndEndsAtTheOriginalPosition) {
  auto run = [&](uint32_t seed, bool fade, std::vector<Vec3>* path) {
    // Seeding comes before the shake is created, so that the same seed gives the same path.
    Tweens::SeedRandom(seed);
    RectTransform* rt = Rect();
    rt->SetLocalPosition({40, -30, 0});
    float far = 0;
    Tweens::ShakeLocalPosition(rt, 0.15f, 60, 40, 120, false, fade).OnUpdate([&] {
      Vec3 p = rt->localPosition();
      if (path) path->push_back(p);
      // Largest distance from the resting point (40, -30). It must pass 10 to prove real movement
      // and stay within 60, with a little room for rounding.
      far = std::max(far, std::hypot(p.x - 40, p.y + 30));
    });
    Advance(0.15);
    EXPECT_EQ(rt->localPosition(), (Vec3{40, -30, 0}));
    EXPECT_FALSE(Tweens::IsTweening(rt));
    EXPECT_GT(far, 10);
    EXPECT_LE(far, 60.01f);
  };
  std::vector<Vec3> a, b, c;
  run(7, false, &a);
  run(7, false, &b);
  run(8, true, &c);
  // Fatal on purpose: the loop below indexes b by the size of a.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);  // seeded: stable in tests
  EXPECT_NE(a[2], c[2]);
}

TEST_F(TweenTest, PathMovesAtEvenSpeedThroughItsPoints) {
  RectTransform* rt = Rect();
  rt->anchoredPosition = {0, 0};
  // The current position is the path's first point, so the length is 100 + 100 = 200. At 1 s the
  // object is on the corner, and at 1.5 s it is 50 up the second leg.
  Tweens::AnchorPath(rt, {{100, 0}, {100, 100}}, 2).SetEase(Ease::Linear);
  Advance(1);  // 100 of 200 units
  EXPECT_NEAR(rt->anchoredPosition.x, 100, 1e-3);
  EXPECT_NEAR(rt->anchoredPosition.y, 0, 1e-3);
  Advance(0.5);
  EXPECT_NEAR(rt->anchoredPosition.y, 50, 1e-3);
  Advance(0.5);
  EXPECT_EQ(rt->anchoredPosition, (Vec2{100, 100}));

  // A curve through the same points passes near the corner and lands exactly.
  RectTransform* curve = Rect("Curve");
  float nearest = 1e9f;
  Tweens::LocalPath(curve, {{100, 0, 0}, {100, 100, 0}}, 2, PathType::CatmullRom)
      .SetEase(Ease::Linear)
      .OnUpdate([&] {
        Vec3 p = curve->localPosition();
        nearest = std::min(nearest, std::hypot(p.x - 100, p.y));
      });
  Advance(2);
  // Positions are sampled once per frame, about 1.7 units apart (a little over 200 units in 120
  // frames), so a sample may miss the corner itself; 3 leaves room for that.
  EXPECT_LT(nearest, 3);
  EXPECT_EQ(curve->localPosition(), (Vec3{100, 100, 0}));
}

TEST_F(TweenTest, FromRelativeAndColour) {
  RectTransform* rt = Rect();
  rt->localScale = {1, 1, 1};
  // From swaps the ends: the given 0 becomes the start and the current scale of 1 becomes the
  // target.
  Tweens::Scale(rt, 0.0f, 1).From().SetEase(Ease::Linear);
  EXPECT_EQ(rt->localScale.x, 0.0f);  // jumps to the given value at once
  Advance(0.5);
  EXPECT_NEAR(rt->localScale.x, 0.5, 1e-3);
  Advance(0.5);
  EXPECT_EQ(rt->localScale.x, 1.0f);

  rt->anchoredPosition = {10, 0};
  // The 50 is an offset from the value at the start, so the end is 10 + 50 = 60.
  Tweens::AnchorPosX(rt, 50, 1).SetRelative();
  Advance(1);
  EXPECT_EQ(rt->anchoredPosition.x, 60.0f);

  Color c{1, 1, 1, 0};
  Tweens::To([&] { return c; }, [&](Color x) { c = x; }, Color{1, 0.5f, 0, 1}, 0.2f)
      .SetEase(Ease::Linear);
  Advance(0.1);
  // Each channel moves on its own: green from 1 to 0.5 is at 0.75 halfway, alpha from 0 to 1 is at
  // 0.5.
  EXPECT_NEAR(c.g, 0.75, 1e-3);
  EXPECT_NEAR(c.a, 0.5, 1e-3);
  Advance(0.1);
  EXPECT_EQ(c, (Color{1, 0.5f, 0, 1}));
}

TEST_F(TweenTest, TimeScaleAndIgnoringIt) {
  Time::SetTimeScale(0.5);
  float game = 0, real = 0;
  Tweens::To([&] { return game; }, [&](float x) { game = x; }, 1, 1).SetEase(Ease::Linear);
  Tweens::To([&] { return real; }, [&](float x) { real = x; }, 1, 1)
      .SetEase(Ease::Linear)
      .SetUpdate(true);
  // Half a second on the clock is 0.25 s of game time at half speed; the tween with
  // SetUpdate(true) gets the full 0.5 s.
  Advance(0.5);
  EXPECT_NEAR(game, 0.25, 1e-3);
  EXPECT_NEAR(real, 0.5, 1e-3);
  Time::SetTimeScale(0);  // paused game: real-time tweens go on
  Advance(0.25);
  EXPECT_NEAR(game, 0.25, 1e-3);
  // The wider tolerance allows for one frame, 1/60 or about 0.017 s.
  EXPECT_NEAR(real, 0.75, 0.02);
}

TEST_F(TweenTest, PausePlayRestart) {
  float v = 0;
  TweenRef t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10, 1).SetEase(Ease::Linear);
  Advance(0.5);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  Advance(1);
  EXPECT_NEAR(v, 5, 1e-3);
  t.Play();
  // The paused second does not count: 0.5 s + 0.25 s of play gives 7.5.
  Advance(0.25);
  EXPECT_NEAR(v, 7.5, 1e-3);
  v = 100;  // the start value read at the first start stays
  t.Restart();
  // Checked before any frame runs: Restart itself writes the start value back.
  EXPECT_EQ(v, 0.0f);
  Advance(0.5);
  EXPECT_NEAR(v, 5, 1e-3);
}

TEST_F(TweenTest, HandlesOfEndedTweensAreHarmless) {
  float v = 0;
  TweenRef old = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1, 0.1f);
  Advance(0.2);
  ASSERT_FALSE(old.IsActive());
  // Its slot is reused; the old handle must not reach the new tween.
  float w = 0;
  TweenRef fresh = Tweens::To([&] { return w; }, [&](float x) { w = x; }, 1, 1);
  // Both handles name the same slot, so the slot alone cannot tell a live tween from an ended one.
  EXPECT_EQ(fresh.slot(), old.slot());
  old.Pause().SetDelay(5).SetEase(Ease::InBack);
  old.Complete();
  old.Kill();
  EXPECT_TRUE(fresh.IsPlaying());
  // Had the old handle's Complete reached the new tween, w would be 1.
  EXPECT_EQ(w, 0.0f);
  EXPECT_EQ(old.Elapsed(), 0.0f);
  EXPECT_EQ(old.Duration(), 0.0f);
  EXPECT_FALSE(old.IsPlaying());
  EXPECT_FALSE(TweenRef().IsActive());
  EXPECT_FALSE(Tweens::Scale(nullptr, 1, 1).IsActive());
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweensMidUpdate) {
  float a = 0, b = 0, c = 0;
  TweenRef tb;
  int made = 0;
  // a's update kills b (created after it) and starts a fresh tween; a's completion kills all.
  Tweens::To([&] { return a; }, [&](float x) { a = x; }, 1, 0.5f)
      .OnUpdate([&] {
        tb.Kill();
        if (made++ == 0) Tweens::To([&] { return c; }, [&](float x) { c = x; }, 1, 0.1f);
      })
      .OnComplete([&] { Tweens::KillAll(); });
  // Assigned only after a's tween was created. That is enough, because the callback holds tb by
  // reference and first runs inside Advance.
  tb = Tweens::To([&] { return b; }, [&](float x) { b = x; }, 1, 0.5f);
  TweenRef self;
  self = Tweens::To([] { return 0.0f; }, [](float) {}, 1, 1).OnUpdate([&] {
    self.Kill();  // kills itself from its own callback
    self.Complete();
  });
  Advance(0.2);
  // The tween made first is updated first, so b is killed before its first write. The fresh tween
  // needs 0.1 s and has finished by now.
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(c, 1.0f);
  EXPECT_FALSE(self.IsActive());
  Advance(0.5);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ThrowingSetterEndsOnlyItsTween) {
  ScopedLogCapture log;
  float v = 0;
  int throwing_calls = 0;
  Tweens::To([] { return 0.0f; },
             [&](float) {
               ++throwing_calls;
               throw std::runtime_error("boom");
             },
             1, 1);
  // Created after the throwing tween, so it reaches its end only if the exception is caught per
  // tween and does not break off the frame's update.
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1, 1);
  Advance(1);
  EXPECT_EQ(throwing_calls, 1);
  EXPECT_EQ(log.Count("boom", LogLevel::Error), 1u);
  EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenTest, HookSurvivesALoopReset) {
  float v = 0;
  // Lasts 10 s so that it is still running when the loop is reset under it.
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1, 10);
  Advance(0.5);
  // A test elsewhere resets the loop without telling the tweens.
  Loop::Get().Reset();
  Loop::Get().SetClock(std::make_shared<VirtualClock>());
  float w = 0;
  Tweens::To([&] { return w; }, [&](float x) { w = x; }, 1, 1).SetEase(Ease::Linear);
  Advance(0.5);
  // Tells the cases apart: driven twice per frame w would be 1, and never driven it would stay 0.
  EXPECT_NEAR(w, 0.5, 1e-3);  // driven once per frame, not twice, not never
}

}  // namespace
}  // namespace brelm::engine
