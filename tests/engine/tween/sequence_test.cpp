/*
 * Plays tween sequences on the fixture's clock and checks event order, values, loops, nesting and
 * early ends. Each test builds a timeline through the chained calls, moves time with Advance, then
 * compares animated values and callback counts or times. Sequences run without an explicit start
 * call, so the timeline must be complete before the first Advance.
 */
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/log.h"
#include "tests/engine/tween/tween_fixture.h"

namespace brelm::engine {
namespace {

using SequenceTest = TweenTest;

// Records each event's name with the time at which its callback runs. The callbacks hold a pointer
// to this object, so it must stay in place and outlive the tweens that use them.
struct Events {
  std::vector<std::pair<std::string, double>> list;
  std::function<void()> Mark(std::string name) {
    return [this, name] { list.emplace_back(name, Time::time()); };
  }
};

TEST_F(SequenceTest, TimelineOrderAndStartValuesReadWhenReached) {
  RectTransform* rt = Rect();
  Events ev;
  auto seq = Tweens::Sequence();
  // Before the prepend, a runs 0 to 1, b joins it at 0 to 0.5, the interval lasts to 1.5 and c
  // runs 1.5 to 2. PrependInterval then shifts everything by 0.1, including the inserted callback,
  // which moves from 0.25 to 0.35. The total is 2.1.
  seq.Append(Tweens::AnchorPosX(rt, 100, 1)
                 .SetEase(Ease::Linear)
                 .OnStart(ev.Mark("a.start"))
                 .OnComplete(ev.Mark("a.done")))
      .Join(Tweens::AnchorPosY(rt, 50, 0.5f).SetEase(Ease::Linear).OnComplete(ev.Mark("b.done")))
      .AppendInterval(0.5f)
      .AppendCallback(ev.Mark("callback"))
      .Append(Tweens::AnchorPosX(rt, 200, 0.5f)
                  .SetEase(Ease::Linear)
                  .OnStart(ev.Mark("c.start"))
                  .OnComplete(ev.Mark("c.done")))
      .InsertCallback(0.25f, ev.Mark("inserted"))
      .PrependInterval(0.1f)
      .OnComplete(ev.Mark("seq.done"));
  EXPECT_NEAR(seq.Duration(), 2.1f, 1e-6f);

  Advance(0.1);
  EXPECT_EQ(rt->anchoredPosition.x, 0.0f);  // still in the leading interval
  Advance(1.75);                            // 1.85 s: c is halfway from where a left x
  // c starts at 1.6, so 0.25 of its 0.5 seconds have passed: 100 + (200 - 100) * 0.5 = 150. Had c
  // read its start value when it was built, it would begin at 0 and give 100.
  EXPECT_NEAR(rt->anchoredPosition.x, 150, 1e-2);
  EXPECT_EQ(rt->anchoredPosition.y, 50.0f);
  Advance(0.5);

  // Events at the same time keep timeline order: the callback comes before c.start, and c.done
  // before seq.done.
  const std::vector<std::pair<std::string, double>> expected = {
      {"a.start", 0.1},  {"inserted", 0.35}, {"b.done", 0.6}, {"a.done", 1.1},
      {"callback", 1.6}, {"c.start", 1.6},   {"c.done", 2.1}, {"seq.done", 2.1},
  };
  // The loop below indexes both lists, so a size mismatch has to stop the test here.
  ASSERT_EQ(ev.list.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ev.list[i].first, expected[i].first);
    EXPECT_NEAR(ev.list[i].second, expected[i].second, kFrame) << expected[i].first;
  }
  EXPECT_EQ(rt->anchoredPosition, (Vec2{200, 50}));
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(rt));
}

TEST_F(SequenceTest, LoopsOnTheWholeSequence) {
  struct Case {
    LoopType type;
    float at2_5;  // value 2.5 s in (second loop)
    float at_end;
  };
  // One loop lasts 2 s, so 2.5 s is 0.5 s into the second. Restart is halfway from 0 to 10, giving
  // 5; starting from the leftover 20 would give 15. Yoyo has run back to 1.5 s, halfway between 10
  // and 20, giving 15, and ends at 0.
  const Case cases[] = {
      {LoopType::Restart, 5, 20},
      {LoopType::Yoyo, 15, 0},  // the second loop plays the timeline backwards
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Tweens::Reset();
    float v = 0;
    int steps = 0, completes = 0, middle = 0;
    auto get = [&] { return v; };
    auto set = [&](float x) { v = x; };
    // The callback at 1 sits on the boundary between the two tweens, where a pass in either
    // direction could miss it or fire it twice.
    Tweens::Sequence()
        .Append(Tweens::To(get, set, 10, 1).SetEase(Ease::Linear))
        .Append(Tweens::To(get, set, 20, 1).SetEase(Ease::Linear))
        .InsertCallback(1, [&] { ++middle; })
        .SetLoops(2, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    Advance(2.5);
    EXPECT_NEAR(v, c.at2_5, 1e-3);
    EXPECT_EQ(steps, 1);
    Advance(1.5);
    EXPECT_EQ(v, c.at_end);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(middle, 2);  // passed once per loop, either way
  }
}

TEST_F(SequenceTest, NestingRulesAndKillsInsideSequences) {
  ScopedLogCapture log;
  float v = 0, w = 0;
  TweenRef running = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1, 1);
  // Lets the tween start, which is what makes the sequence refuse it below.
  Advance(0.1);

  Events ev;
  auto inner = Tweens::Sequence();
  inner.Append(Tweens::To([&] { return w; }, [&](float x) { w = x; }, 1, 0.5f))
      .AppendCallback(ev.Mark("inner.end"));
  auto outer = Tweens::Sequence();
  outer
      .Append(running)  // refused: already started
      .AppendInterval(0.5f)
      .Append(inner)
      .Append(inner)   // refused: already inside
      .Append(outer);  // refused: would hold itself
  EXPECT_EQ(log.Count("cannot add a tween to a sequence", LogLevel::Warning), 3u);
  // Only the 0.5 s interval and the 0.5 s inner sequence count; refused entries add no time.
  EXPECT_NEAR(outer.Duration(), 1.0f, 1e-6f);
  EXPECT_EQ(Tweens::ActiveCount(), 2);  // running + outer; inner belongs to outer
  EXPECT_TRUE(inner.IsActive());

  Advance(1);
  ASSERT_EQ(ev.list.size(), 1u);
  // outer begins at 0.1 and inner ends 1.0 later.
  EXPECT_NEAR(ev.list[0].second, 1.1, kFrame);
  EXPECT_EQ(w, 1.0f);
  EXPECT_FALSE(inner.IsActive());  // ended with its sequence

  // A tween killed inside a sequence is skipped; the rest plays on.
  RectTransform* rt = Rect();
  int after = 0;
  Tweens::Sequence().Append(Tweens::Scale(rt, 2, 1).SetEase(Ease::Linear)).AppendCallback([&] {
    ++after;
  });
  Advance(0.5);
  // Killing by target also reaches a tween that is nested in a sequence.
  EXPECT_EQ(Tweens::Kill(rt), 1);
  Vec3 held = rt->localScale;
  Advance(1);
  EXPECT_EQ(rt->localScale, held);
  EXPECT_EQ(after, 1);

  // A sequence that kills itself from its own callback stops there.
  int kills = 0, never = 0;
  // The callback captures this handle by reference, so it is declared before the chain and must
  // outlive it.
  SequenceRef self = Tweens::Sequence();
  self.AppendCallback([&] { self.Kill(); })
      .AppendInterval(0.1f)
      .AppendCallback([&] { ++never; })
      .OnKill([&] { ++kills; });
  // Runs well past the 0.1 s interval, so the second callback would have fired had the sequence
  // gone on.
  Advance(0.5);
  EXPECT_EQ(never, 0);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, CompleteRunsTheRestOfTheTimeline) {
  float v = 0;
  int calls = 0;
  auto seq = Tweens::Sequence();
  seq.Append(Tweens::To([&] { return v; }, [&](float x) { v = x; }, 5, 1))
      .AppendCallback([&] { ++calls; })
      .Append(Tweens::To([&] { return v; }, [&](float x) { v = x; }, 8, 1))
      .OnComplete([&] { ++calls; });
  Advance(0.2);
  // At 0.2 s the first tween is partway and the second has not begun. Reaching 8 shows that both
  // were finished in order, and the two calls are the timeline callback and OnComplete.
  seq.Complete();
  EXPECT_EQ(v, 8.0f);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(seq.IsActive());
}

}  // namespace
}  // namespace brelm::engine
