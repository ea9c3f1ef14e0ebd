// The loop idles while nothing has work: Run waits for the next timed routine or delayed call
// instead of running frames, and what needs every frame keeps it running.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/frame_work.h"
#include "engine/loop/loop.h"
#include "tests/engine/core/recorder.h"

namespace brelm::engine {
namespace {

// Waits two seconds of game time, then notes when it woke.
class Sleeper : public Component {
 public:
  double woke = -1;
  double fixed_seen = -1;  // game time of the fixed step after waking
  void Begin() { StartCoroutine(this, Nap()); }

 private:
  Routine Nap() {
    co_await WaitForSeconds{2.0};
    woke = Time::time();
    co_await WaitFixedStep{};
    fixed_seen = Time::time();
  }
};

class Still : public Component {};

class Ticker : public Component {
 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

class FixedTicker : public Component {
 public:
  int steps = 0;

 protected:
  void FixedUpdate() override { ++steps; }
};

class IdleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    Loop::Get().Reset();
    Loop::Get().SetClock(std::make_shared<VirtualClock>());
  }
  void TearDown() override {
    World::Get().Reset();
    Loop::Get().Reset();
  }
};

TEST_F(IdleTest, TimedWorkIsWaitedForAndComesDueOnTime) {
  Loop& loop = Loop::Get();
  auto* sleeper = GameObject::Create("S")->AddComponent<Sleeper>();
  GameObject::Create("Still")->AddComponent<Still>();
  sleeper->Begin();
  double invoked = -1;
  Invoke(1.5, [&] { invoked = Time::time(); });
  loop.Run([&] { return sleeper->fixed_seen >= 0 || Time::frameCount() > 500; });

  // Two waits (to the call and to the routine) instead of 120 frames at the cap.
  EXPECT_LT(Time::frameCount(), 12u);
  EXPECT_GE(loop.idleWaits(), 2u);
  EXPECT_GE(invoked, 1.5 - 1e-9);
  EXPECT_LT(invoked, 1.5 + 1.0 / 60);
  EXPECT_GE(sleeper->woke, 2.0 - 1e-9);
  EXPECT_LT(sleeper->woke, 2.0 + 1.0 / 60);
  // The fixed clock kept up with game time through the waits.
  EXPECT_NEAR(sleeper->fixed_seen, sleeper->woke, Time::kFixedDeltaTime + 1e-9);
}

// A waiter counting whole milliseconds may hand back a little before the deadline; the loop
// sleeps out the rest, so each deadline costs one frame rather than an empty one and a second.
TEST_F(IdleTest, AWaitEndingJustShortOfItsDeadlineStillServesIt) {
  Loop& loop = Loop::Get();
  auto* clock = dynamic_cast<VirtualClock*>(&loop.clock());
  ASSERT_NE(clock, nullptr);
  for (double early : {0.0008, 0.01}) {
    SCOPED_TRACE(early);
    loop.SetIdleWaiter([clock, early](double s) { clock->Set(clock->Now() + std::max(0.0, s - early)); },
                       [] {});
    auto* owner = GameObject::Create("Poll")->AddComponent<Still>();
    loop.RunFrames(2);  // its empty hooks, the fixed one too, have been found out
    int polls = 0;
    StartCoroutine(owner, [](int* n) -> Routine {
      for (;;) {
        co_await WaitForSeconds{0.5};
        ++*n;
      }
    }(&polls));
    const uint64_t before = Time::frameCount();
    loop.Run([&] { return polls >= 4 || Time::frameCount() > before + 100; });
    EXPECT_EQ(polls, 4);
    // 10 ms short is a real early wake-up (input would do the same): a frame finds nothing due.
    EXPECT_EQ(Time::frameCount() - before, early < 0.003 ? 4u : 8u);
    DestroyImmediate(owner->gameObject());
  }
}

// On the real clock deadlines just after the nearest share its wake-up; the virtual clock keeps
// every deadline where it is.
TEST_F(IdleTest, DeadlinesMomentsApartShareAWakeUpOnTheRealClockOnly) {
  Loop& loop = Loop::Get();
  struct Case {
    bool real;
    double first, second;
    double wait;
  } cases[] = {
      {true, 1.0, 1.005, 1.005},
      {true, 1.0, 1.02, 1.0},  // a frame apart: two wake-ups
      {true, 1.005, 1.0, 1.005},  // either order
      {false, 1.0, 1.005, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.real << " " << c.first << " " << c.second);
    if (c.real)
      loop.SetClock(std::make_shared<RealClock>());
    else
      loop.SetClock(std::make_shared<VirtualClock>());
    auto* owner = GameObject::Create("Timers")->AddComponent<Still>();
    loop.RunFrames(2);
    for (double s : {c.first, c.second})
      StartCoroutine(owner, [](double wait) -> Routine { co_await WaitForSeconds{wait}; }(s));
    // Game time stands still between frames, so the answer does not depend on the machine.
    EXPECT_NEAR(loop.IdleSeconds(), c.wait, 1e-9);
    DestroyImmediate(owner->gameObject());
  }
}

TEST_F(IdleTest, WhatNeedsFramesKeepsTheLoopAwake) {
  Loop& loop = Loop::Get();
  loop.RunFrames(1);
  EXPECT_DOUBLE_EQ(loop.IdleSeconds(), Loop::kIdleMaxSeconds);  // an empty world

  // Components without per-frame hooks drop out of the walk after their first frame.
  GameObject::Create("Still")->AddComponent<Still>();
  loop.RunFrames(2);
  EXPECT_EQ(World::Get().PerFrameComponents(false), 0);
  EXPECT_DOUBLE_EQ(loop.IdleSeconds(), Loop::kIdleMaxSeconds);

  // An Update of its own is polled, not waited out.
  auto* ticker = GameObject::Create("Ticker")->AddComponent<Ticker>();
  loop.RunFrames(2);
  EXPECT_EQ(World::Get().PerFrameComponents(false), 1);
  EXPECT_DOUBLE_EQ(loop.IdleSeconds(), Loop::kIdlePollSeconds);
  ticker->SetEnabled(false);
  EXPECT_DOUBLE_EQ(loop.IdleSeconds(), Loop::kIdleMaxSeconds);

  // So is a FixedUpdate: the frame after the wait owes no more steps than it runs.
  auto* rec = GameObject::Create("R")->AddComponent<testing::Recorder>();
  loop.RunFrames(2);
  EXPECT_DOUBLE_EQ(loop.IdleSeconds(), Loop::kIdlePollSeconds);
  EXPECT_LT(Loop::kIdlePollSeconds, 5 * Time::kFixedDeltaTime);
  rec->SetEnabled(false);
  EXPECT_DOUBLE_EQ(loop.IdleSeconds(), Loop::kIdleMaxSeconds);

  // Posted work and a busy probe each need the next frame.
  PostToMainThread([] {});
  EXPECT_EQ(loop.IdleSeconds(), 0);
  loop.RunFrames(1);
  bool busy = true;
  uint64_t probe = loop.AddBusyProbe("probe", [&] { return busy; });
  EXPECT_EQ(loop.IdleSeconds(), 0);
  busy = false;
  EXPECT_GT(loop.IdleSeconds(), 0);
  loop.RemoveHook(probe);

  // A routine waiting for a frame needs every frame; one waiting for seconds, its deadline.
  auto* sleeper = GameObject::Create("S")->AddComponent<Sleeper>();
  EXPECT_EQ(loop.IdleSeconds(), 0);  // its Start is due
  loop.RunFrames(1);
  sleeper->Begin();
  EXPECT_NEAR(loop.IdleSeconds(), 2.0, 1e-9);
  Time::SetTimeScale(0.5);
  EXPECT_NEAR(loop.IdleSeconds(), 4.0, 1e-9);
  Time::SetTimeScale(1);
  StartCoroutine(sleeper, []() -> Routine { co_await WaitNextFrame{}; }());
  EXPECT_EQ(loop.IdleSeconds(), 0);
}

// The idle wait names the nearest deadline; a stopped game clock leaves only the real-time ones.
TEST_F(IdleTest, TheWaitNamesTheNearestDeadline) {
  Loop& loop = Loop::Get();
  auto* timers = GameObject::Create("Timers")->AddComponent<Still>();
  auto* calls = GameObject::Create("Calls")->AddComponent<Still>();
  loop.RunFrames(2);
  EXPECT_EQ(loop.IdleReason(), "nothing due");
  StartCoroutine(timers, []() -> Routine { co_await WaitForSecondsRealtime{3.0}; }());
  StartCoroutine(timers, []() -> Routine { co_await WaitForSeconds{2.0}; }());
  EXPECT_NEAR(loop.IdleSeconds(), 2.0, 1e-9);
  EXPECT_EQ(loop.IdleReason(), "a timed routine of 'Timers'");
  const uint64_t owned = Invoke(1.0, [] {}, calls);
  EXPECT_NEAR(loop.IdleSeconds(), 1.0, 1e-9);
  EXPECT_EQ(loop.IdleReason(), "a delayed call of 'Calls'");
  const uint64_t ownerless = Invoke(0.5, [] {});
  EXPECT_NEAR(loop.IdleSeconds(), 0.5, 1e-9);
  EXPECT_EQ(loop.IdleReason(), "a delayed call");
  Time::SetTimeScale(0.5);  // game seconds last twice as long
  EXPECT_NEAR(loop.IdleSeconds(), 1.0, 1e-9);
  Time::SetTimeScale(0);
  EXPECT_NEAR(loop.IdleSeconds(), 3.0, 1e-9);
  EXPECT_EQ(loop.IdleReason(), "a timed routine of 'Timers'");
  Time::SetTimeScale(1);
  CancelInvoke(ownerless);  // a cancelled call waits for nothing
  EXPECT_NEAR(loop.IdleSeconds(), 1.0, 1e-9);
  CancelInvoke(owned);
  EXPECT_NEAR(loop.IdleSeconds(), 2.0, 1e-9);
}

// What a frame changes after its drawing (an end-of-frame routine, a destroy asked for during the
// frame) is drawn by the next frame, which then has nothing left to do.
TEST_F(IdleTest, AChangeAfterTheDrawingNeedsOneMoreFrame) {
  Loop& loop = Loop::Get();
  auto* still = GameObject::Create("Still")->AddComponent<Still>();
  loop.RunFrames(2);
  ASSERT_DOUBLE_EQ(loop.IdleSeconds(), Loop::kIdleMaxSeconds);

  bool ended = false;
  StartCoroutine(still, [](bool* flag) -> Routine {
    co_await WaitEndOfFrame{};
    *flag = true;
    co_await WaitForSeconds{3.0};
  }(&ended));
  loop.RunFrames(1);
  ASSERT_TRUE(ended);
  EXPECT_EQ(loop.IdleSeconds(), 0) << loop.IdleReason();
  loop.RunFrames(1);
  EXPECT_GT(loop.IdleSeconds(), 2.0) << loop.IdleReason();

  GameObject* gone = GameObject::Create("Gone");
  loop.RunFrames(1);
  Invoke(0.0, [gone] { Destroy(gone); });
  loop.RunFrames(1);
  EXPECT_EQ(loop.IdleSeconds(), 0) << loop.IdleReason();
  loop.RunFrames(1);
  EXPECT_GT(loop.IdleSeconds(), 2.0) << loop.IdleReason();
}

TEST_F(IdleTest, AComponentWithoutWorkLetsTheLoopWait) {
  Loop& loop = Loop::Get();
  auto* ticker = GameObject::Create("Ticker")->AddComponent<Ticker>();
  auto* fixed = GameObject::Create("Fixed")->AddComponent<FixedTicker>();
  bool ticker_work = false, fixed_work = false;
  SetFrameWorkProbe(ticker, [&] { return ticker_work; });
  SetFrameWorkProbe(fixed, [&] { return fixed_work; });
  loop.RunFrames(2);
  EXPECT_EQ(World::Get().PerFrameComponents(false), 1);  // still visited
  EXPECT_DOUBLE_EQ(loop.IdleSeconds(), Loop::kIdleMaxSeconds);

  // Either hook with work polls again; a probe that throws counts as work.
  ticker_work = true;
  EXPECT_DOUBLE_EQ(loop.IdleSeconds(), Loop::kIdlePollSeconds);
  ticker_work = false;
  fixed_work = true;
  EXPECT_DOUBLE_EQ(loop.IdleSeconds(), Loop::kIdlePollSeconds);
  fixed_work = false;
  SetFrameWorkProbe(ticker, [] () -> bool { throw std::runtime_error("probe"); });
  EXPECT_DOUBLE_EQ(loop.IdleSeconds(), Loop::kIdlePollSeconds);
  SetFrameWorkProbe(ticker, {});  // removed: polled like any Update
  EXPECT_DOUBLE_EQ(loop.IdleSeconds(), Loop::kIdlePollSeconds);
  SetFrameWorkProbe(ticker, [&] { return ticker_work; });

  // Waiting past them, Run still gives them every frame it runs, and a delayed call that hands
  // them work turns polling back on at once.
  double handed = -1;
  const double t0 = Time::time();
  Invoke(3.0, [&] {
    handed = Time::time();
    ticker_work = true;
  });
  int updates_before = ticker->updates;
  uint64_t frames_before = Time::frameCount();
  loop.Run([&] { return (handed >= 0 && Time::frameCount() > frames_before + 3) ||
                        Time::frameCount() > frames_before + 500; });
  EXPECT_GE(handed - t0, 3.0 - 1e-9);
  EXPECT_LT(handed - t0, 3.0 + 1.0 / 60);
  EXPECT_LT(Time::frameCount() - frames_before, 12u);  // not 180 frames, nor 38 polls
  EXPECT_EQ(ticker->updates - updates_before, static_cast<int>(Time::frameCount() - frames_before));
  EXPECT_DOUBLE_EQ(loop.IdleSeconds(), Loop::kIdlePollSeconds);

  // The probe goes with its component.
  Destroy(ticker->gameObject());
  loop.RunFrames(1);
  Destroy(fixed->gameObject());
  loop.RunFrames(2);  // the second draws what the destroy took away
  EXPECT_DOUBLE_EQ(loop.IdleSeconds(), Loop::kIdleMaxSeconds);
}

}  // namespace
}  // namespace brelm::engine
