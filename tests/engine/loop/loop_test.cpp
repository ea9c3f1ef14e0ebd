/*
 * Drives the engine's loop frame by frame and checks what each frame runs, in which order and at
 * what game time: hooks, fixed steps, delayed calls, posted work, scene loads and the pauses
 * between frames. The fixture gives each test an empty World, a reset Loop and a virtual clock, so
 * frame counts follow from arithmetic at 60 frames a second. Recorder components and hooks write
 * to one shared journal, which TakeJournal hands over and empties, so a test clears it before the
 * part it wants to read. The last tests swap in a clock that is not virtual to see how long the
 * loop sleeps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "tests/engine/core/recorder.h"

namespace brelm::engine {
namespace {

using ::testing::ElementsAre;
using testing::Journal;
using testing::Recorder;
using testing::TakeJournal;

class LoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // World and Loop are process-wide singletons, so objects, hooks and frame counts from an
    // earlier test would carry over without these resets.
    World::Get().Reset();
    Loop::Get().Reset();
    clock = std::make_shared<VirtualClock>();
    Loop::Get().SetClock(clock);
    // Drops lines an earlier test left in the shared journal.
    TakeJournal();
  }
  void TearDown() override {
    // Hooks and delayed calls hold references to locals of the test that just ended; they have to
    // go before another frame runs.
    World::Get().Reset();
    Loop::Get().Reset();
  }
  // Kept so that a test can move time by hand, or put the virtual clock back after trying another
  // one.
  std::shared_ptr<VirtualClock> clock;
};

TEST_F(LoopTest, FixedStepsAndFramePhasesComeInOrder) {
  Loop& loop = Loop::Get();
  GameObject::Create("R")->AddComponent<Recorder>();
  // Discards what creating the component recorded, so the first line read below belongs to frame
  // 1.
  TakeJournal();
  loop.AddPreFrameHook("pre", [] { Journal().push_back("pre"); });
  loop.AddUpdateHook("tweens", [] { Journal().push_back("tweens"); });
  loop.AddFrameHook("draw", [] { Journal().push_back("draw"); });

  // 0.1 s at 1/60 s a frame is six frames, and at 0.02 s a fixed step it is five steps: one frame
  // of the six owes none.
  loop.Advance(0.1);
  EXPECT_EQ(Time::frameCount(), 6u);
  EXPECT_NEAR(Time::time(), 0.1, 1e-9);
  auto lines = TakeJournal();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "R.FixedUpdate"), 5);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "R.Update"), 6);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "draw"), 6);
  // Frame 1 owes no fixed step (1/60 < 0.02); frame 2 owes one, before Update.
  ASSERT_GE(lines.size(), 12u);
  EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 12),
              ElementsAre("pre", "R.Start", "R.Update", "tweens", "R.LateUpdate", "draw", "pre",
                          "R.FixedUpdate", "R.Update", "tweens", "R.LateUpdate", "draw"));

  // A long stall neither runs unbounded fixed steps nor counts as its full length.
  clock->Set(clock->Now() + 5.0);
  // Five seconds would owe 250 fixed steps of 0.02 s. The bounds below allow one to five, and a
  // delta under a second, so a stall cannot feed on the time its own catching up takes.
  loop.Frame();
  lines = TakeJournal();
  auto fixed = std::count(lines.begin(), lines.end(), "R.FixedUpdate");
  EXPECT_GE(fixed, 1);
  EXPECT_LE(fixed, 5);
  EXPECT_LT(Time::deltaTime(), 1.0);
}

TEST_F(LoopTest, TimeScaleAndDeltaTime) {
  Loop& loop = Loop::Get();
  // Starts at a value no step can have, so the check below also fails if FixedUpdate never ran.
  double fixed_delta = -1;
  auto* r = GameObject::Create("R")->AddComponent<Recorder>();
  r->action = [&](Recorder*, const std::string& hook) {
    if (hook == "FixedUpdate") fixed_delta = Time::deltaTime();
  };
  loop.Advance(1.0 / 60);
  EXPECT_NEAR(Time::deltaTime(), 1.0 / 60, 1e-9);
  Time::SetTimeScale(0.5);
  // Half a second of real time at half speed adds 0.25 s of game time, on top of the first frame's
  // 1/60 s at full speed. The real-time clock ignores the scale and gains the full 0.5 s.
  loop.Advance(0.5);
  EXPECT_NEAR(Time::time(), 1.0 / 60 + 0.25, 1e-9);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 0.5 + 1.0 / 60, 1e-9);
  // Inside FixedUpdate deltaTime reads as the fixed step, whatever the time scale and the length
  // of the frame.
  EXPECT_EQ(fixed_delta, Time::kFixedDeltaTime);
  Time::SetTimeScale(0);
  uint64_t frames = Time::frameCount();
  double t = Time::time();
  // At scale 0 frames still run and are counted, but each adds nothing to game time, hence the
  // exact comparison.
  loop.RunFrames(3);
  EXPECT_EQ(Time::frameCount(), frames + 3);
  EXPECT_EQ(Time::time(), t) << "paused game time";
}

TEST_F(LoopTest, ExceptionsInHooksAreLoggedAndTheLoopGoesOn) {
  Loop& loop = Loop::Get();
  auto* bad = GameObject::Create("Bad")->AddComponent<Recorder>();
  bad->action = [](Recorder*, const std::string& hook) {
    if (hook == "Update") throw std::runtime_error("bad update");
  };
  GameObject::Create("Good")->AddComponent<Recorder>();
  int draws = 0;
  // Registered ahead of the working hook, so three draws prove that a throw does not skip the
  // hooks after it.
  loop.AddFrameHook("broken draw", [] { throw std::logic_error("no surface"); });
  loop.AddFrameHook("draw", [&] { ++draws; });
  ScopedLogCapture log;
  loop.RunFrames(3);
  // One error a frame: a component or hook that throws stays registered and is called again in the
  // next frame.
  EXPECT_EQ(log.Count("exception in Recorder.Update on 'Bad': bad update", LogLevel::Error), 3u);
  EXPECT_EQ(log.Count("exception in broken draw: no surface", LogLevel::Error), 3u);
  EXPECT_EQ(draws, 3);
  auto lines = TakeJournal();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Good.LateUpdate"), 3);
}

TEST_F(LoopTest, HooksRemovedByTokenEvenFromInsideAHook) {
  Loop& loop = Loop::Get();
  std::vector<std::string> seen;
  // Captured by reference, because the token exists only once the second hook is added, after the
  // lambda that removes it.
  uint64_t second = 0;
  loop.AddFrameHook("first", [&] {
    seen.push_back("first");
    loop.RemoveHook(second);
  });
  second = loop.AddFrameHook("second", [&] { seen.push_back("second"); });
  uint64_t pre = loop.AddPreFrameHook("pre", [&] { seen.push_back("pre"); });
  // In this frame "first" removes "second" before its turn comes, so "second" must not run even
  // once. The next frame removes the same token again, which has to be harmless.
  loop.RunFrames(1);
  loop.RemoveHook(pre);
  loop.RunFrames(1);
  EXPECT_THAT(seen, ElementsAre("pre", "first", "first"));
}

TEST_F(LoopTest, InvokeRunsOnceOnGameTimeAndCancels) {
  Loop& loop = Loop::Get();
  std::vector<std::pair<std::string, uint64_t>> calls;
  // Each returned closure copies its label, since the parameter is gone by the time the loop makes
  // the call.
  auto note = [&](std::string what) {
    return [&calls, what] { calls.push_back({what, Time::frameCount()}); };
  };
  Invoke(0.05, note("once"));
  uint64_t cancelled = Invoke(0.02, note("cancelled"));
  Invoke(0, note("zero"));
  InvokeRepeating(0.1, 0.1, note("repeat"));
  // Cancelled before a frame has run, so its label must not appear in the list.
  CancelInvoke(cancelled);
  EXPECT_TRUE(calls.empty()) << "nothing runs inside the call";
  // At 1/60 s a frame, 0.05 s falls due in frame 3 and 0.1 s in frame 6. The repeating call comes
  // every six frames after that; its fourth turn would be frame 24, past the end.
  loop.Advance(0.35);  // 21 frames
  using P = std::pair<std::string, uint64_t>;
  EXPECT_THAT(calls, ElementsAre(P{"zero", 1}, P{"once", 3}, P{"repeat", 6}, P{"repeat", 12},
                                 P{"repeat", 18}));
}

TEST_F(LoopTest, DelayedCallsWithAnOwnerDieWithIt) {
  Loop& loop = Loop::Get();
  GameObject* a = GameObject::Create("A");
  auto* owner = a->AddComponent<Recorder>();
  GameObject* b = GameObject::Create("B");
  auto* disabled_owner = b->AddComponent<Recorder>();
  int owned = 0, survivor = 0, while_disabled = 0;
  Invoke(
      0.1, [&] { ++owned; }, owner);
  InvokeRepeating(
      0.05, 0.05, [&] { ++owned; }, owner);
  Invoke(0.1, [&] { ++survivor; });
  Invoke(
      0.1, [&] { ++while_disabled; }, disabled_owner);
  disabled_owner->SetEnabled(false);  // disabling does not cancel a delayed call
  // Stops short of the earliest owned deadline, 0.05 s, so no owned call has run when the owner is
  // destroyed.
  loop.Advance(0.02);
  Destroy(a);
  // Runs on to 0.22 s, past every first deadline set above; a call that outlived its owner would
  // show in the count.
  loop.Advance(0.2);
  EXPECT_EQ(owned, 0);
  EXPECT_EQ(survivor, 1);
  EXPECT_EQ(while_disabled, 1);

  auto* c = GameObject::Create("C")->AddComponent<Recorder>();
  int n = 0;
  Invoke(
      0.05, [&] { ++n; }, c);
  // Cancels by owner, without the token that Invoke returned.
  CancelInvokes(c);
  loop.Advance(0.1);
  EXPECT_EQ(n, 0);
}

TEST_F(LoopTest, PostToMainThreadFromOtherThreads) {
  Loop& loop = Loop::Get();
  const auto main_id = std::this_thread::get_id();
  int count = 0;  // not atomic: posted work runs only on the main thread
  bool off_main = false;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i)
        PostToMainThread([&] {
          ++count;
          if (std::this_thread::get_id() != main_id) off_main = true;
        });
    });
  }
  // Joining first means all 2000 posts are queued before the count is read; zero then shows that
  // posting never runs the work on the calling thread.
  for (auto& th : threads) th.join();
  EXPECT_EQ(count, 0);
  ScopedLogCapture log;
  PostToMainThread([] { throw std::runtime_error("posted"); });
  // A single frame has to drain the whole queue, the throwing entry included.
  loop.RunFrames(1);
  EXPECT_EQ(count, 2000);
  EXPECT_FALSE(off_main);
  EXPECT_EQ(log.Count("exception in PostToMainThread: posted", LogLevel::Error), 1u);
}

TEST_F(LoopTest, SceneLoadThroughTheLoop) {
  Loop& loop = Loop::Get();
  World& w = World::Get();
  GameObject* kept = GameObject::Create("Kept");
  DontDestroyOnLoad(kept);
  GameObject::Create("StartOnly")->AddComponent<Recorder>();
  // A loader that builds one frame later, like one reading a template.
  w.SetSceneLoader([](const std::string& name, std::function<void(bool)> done) {
    // Read while the loader is being called and captured by value, so the build posted for later
    // still goes into the scene this load belongs to.
    int scene = World::Get().loadingSceneIndex();
    PostToMainThread([name, done, scene] {
      World::SceneBuildScope build(scene);
      GameObject::Create(name + "Root");
      done(true);
    });
  });
  uint64_t called_in = Time::frameCount();
  uint64_t completed_in = 0;
  w.LoadSceneAsync("Loading", [&] { completed_in = Time::frameCount(); });
  loop.RunFrames(3);
  // The call is made at frame 0, so completion may come in frame 2 at the earliest.
  EXPECT_GT(completed_in, called_in + 1);
  EXPECT_EQ(w.activeSceneName(), "Loading");
  std::vector<std::string> roots;
  for (auto* o : w.Roots()) roots.push_back(o->name());
  // The object marked to survive stays, StartOnly is gone, and the new root carries the scene's
  // name plus "Root".
  EXPECT_THAT(roots, ElementsAre("Kept", "LoadingRoot"));
  auto lines = TakeJournal();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "StartOnly.OnDestroy"), 1);
}

TEST_F(LoopTest, RealClockCapsTheFrameRate) {
  Loop& loop = Loop::Get();
  loop.SetClock(std::make_shared<RealClock>());
  EXPECT_FALSE(loop.IsVirtual());
  int frames = 0;
  loop.AddBusyProbe("always", [] { return true; });  // work every frame: no idle waits
  // Run asks this before each frame: the answers to the first three questions let a frame through,
  // the fourth ends the run.
  loop.Run([&] { return ++frames > 3; });
  // Three frames at a cap of 60 cannot take less than two intervals.
  EXPECT_GE(Time::realtimeSinceStartup(), 2.0 / 60 - 1e-3);
  EXPECT_EQ(Time::frameCount(), 3u);
  // The fixture's clock goes back in before the check that the loop counts as virtual again.
  loop.SetClock(clock);
  EXPECT_TRUE(loop.IsVirtual());
}

// A real (not virtual) clock that counts the loop's sleeps and passes its time at once.
class SleepCountingClock : public Clock {
 public:
  double Now() override { return now_; }
  // Every call is counted, even one whose deadline has passed, but time never moves backwards.
  void SleepUntil(double deadline) override {
    ++sleeps;
    if (deadline > now_) now_ = deadline;
  }
  int sleeps = 0;

 private:
  // Moves only when the loop sleeps, so elapsed time is exactly the time slept.
  double now_ = 100;
};

TEST_F(LoopTest, LoadingWorkThatWaitsStartsItsFrameWithoutTheCapsPause) {
  struct Case {
    const char* name;
    bool phase;       // a loading phase is set and answers true
    bool post;        // each frame posts work for the next one, as a finished load does
    int sleeps;       // the cap's pauses before the four frames
  };
  for (const Case& c : {Case{"loading work waits", true, true, 0},
                        Case{"loading, nothing waits", true, false, 4},
                        Case{"not loading", false, true, 4}}) {
    SCOPED_TRACE(c.name);
    Loop& loop = Loop::Get();
    // Drops the previous case's posting hook and loading phase; left in place, they would turn the
    // second and third cases into the first.
    loop.Reset();
    auto counting = std::make_shared<SleepCountingClock>();
    loop.SetClock(counting);
    loop.AddBusyProbe("always", [] { return true; });  // no idle waits
    if (c.phase) loop.SetLoadingPhase([] { return true; });
    auto post = [&] {
      if (c.post) PostToMainThread([] {});
    };
    // Gives the first frame waiting work too; the hook below only provides it for the frames
    // after.
    post();
    loop.AddFrameHook("loads", post);
    int frames = 0;
    loop.Run([&] { return ++frames > 4; });
    EXPECT_EQ(Time::frameCount(), 4u);
    EXPECT_EQ(counting->sleeps, c.sleeps);
  }
  Loop::Get().SetClock(clock);
}

TEST_F(LoopTest, WhileLoadingATimedRoutineGetsItsFrameWhenDueNotAtTheBeat) {
  enum class Timed { GameSeconds, RealSeconds, RepeatingCall };
  struct Case {
    bool loading;
    Timed timed;
  };
  for (const Case& c : {Case{true, Timed::GameSeconds}, Case{true, Timed::RealSeconds},
                        Case{true, Timed::RepeatingCall}, Case{false, Timed::GameSeconds},
                        Case{false, Timed::RealSeconds}, Case{false, Timed::RepeatingCall}}) {
    SCOPED_TRACE(::testing::Message() << (c.loading ? "loading " : "not loading ")
                                      << static_cast<int>(c.timed));
    // Ends the previous case's routine or repeating call, which still points at that case's
    // counter.
    World::Get().Reset();
    Loop& loop = Loop::Get();
    loop.Reset();
    auto counting = std::make_shared<SleepCountingClock>();
    loop.SetClock(counting);
    loop.AddBusyProbe("always", [] { return true; });  // frames at the cap, as tweens ask
    if (c.loading) loop.SetLoadingPhase([] { return true; });
    auto* watch = GameObject::Create("Watch")->AddComponent<Recorder>();
    // The routine gets this counter as a pointer parameter, which is copied into the coroutine's
    // frame. A capture would live in the temporary lambda and be gone before the first resume.
    int resumed = 0;
    if (c.timed == Timed::RepeatingCall)
      InvokeRepeating(0.004, 0.004, [&] { ++resumed; }, watch);
    else
      StartCoroutine(watch, [](int* n, bool real) -> Routine {
        while (true) {
          if (real)
            co_await WaitForSecondsRealtime{0.004};
          else
            co_await WaitForSeconds{0.004};
          ++*n;
        }
      }(&resumed, c.timed == Timed::RealSeconds));
    const double t0 = counting->Now();
    // Each wait is 4 ms against a frame interval of about 16.7 ms. While loading, three resumes
    // take 12 ms; otherwise each waits for the next capped frame, at least 50 ms in all.
    loop.Run([&] { return resumed >= 3; });
    const double took = counting->Now() - t0;
    if (c.loading)
      EXPECT_NEAR(took, 3 * 0.004, 1e-6);
    else
      EXPECT_GE(took, 3.0 / 60 - 1e-6);
  }
  Loop::Get().SetClock(clock);
}

}  // namespace
}  // namespace brelm::engine
