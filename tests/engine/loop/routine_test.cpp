/*
 * Checks where in a frame each kind of wait resumes a routine, and what ends a routine early. A
 * routine runs to its first wait inside StartCoroutine, and frames of the loop carry it on from
 * there. Its steps leave marks with the frame number in the same journal the Recorder's hooks
 * write to, so order within a frame can be read from one list. Counters outside the routines show
 * when their frames are freed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "tests/engine/core/recorder.h"

namespace brelm::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Journal;
using testing::Recorder;
using testing::TakeJournal;

// "<what>@<frame>" for each step a routine reaches.
void Mark(const std::string& what) {
  Journal().push_back(what + "@" + std::to_string(Time::frameCount()));
}

// Counts frames freed: a routine's locals die with its frame.
struct FrameGuard {
  // Points outside the routine's frame, to a counter that must outlive it, because the destructor
  // writes there.
  int* freed;
  ~FrameGuard() { ++*freed; }
};

class Routines : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    Loop::Get().Reset();
    Loop::Get().SetClock(std::make_shared<VirtualClock>());
    owner = GameObject::Create("Owner")->AddComponent<Recorder>();
    TakeJournal();
  }
  void TearDown() override {
    World::Get().Reset();
    Loop::Get().Reset();
  }
  // Only the routine's marks, without the recorder's hook lines.
  static std::vector<std::string> Marks() {
    // Takes the whole journal, so the hook lines are lost; a test that needs both kinds calls
    // TakeJournal itself.
    std::vector<std::string> out;
    for (auto& l : TakeJournal())
      if (l.find('@') != std::string::npos) out.push_back(l);
    return out;
  }
  // Not owned by the fixture: the pointer is no longer good once its object has been destroyed.
  Recorder* owner = nullptr;
};

Routine Waits() {
  Mark("begin");
  co_await WaitNextFrame{};
  Mark("next frame");
  co_await WaitForSeconds{0.1};
  Mark("0.1 s");
  co_await WaitFixedStep{};
  Mark("fixed step");
  co_await WaitEndOfFrame{};
  Mark("end of frame");
}

TEST_F(Routines, EachWaitResumesAtItsPlaceInTheFrame) {
  Loop& loop = Loop::Get();
  loop.AddFrameHook("draw", [] { Mark("draw"); });
  RoutineId id = StartCoroutine(owner, Waits());
  EXPECT_THAT(Marks(), ElementsAre("begin@0")) << "runs to its first wait inside the call";
  EXPECT_TRUE(IsRunning(id));
  loop.RunFrames(1);
  EXPECT_THAT(Marks(), ElementsAre("next frame@1", "draw@1"));
  loop.Advance(0.1);  // frames 2..7; 0.1 s after frame 1 is reached in frame 7
  auto marks = Marks();
  EXPECT_EQ(std::count(marks.begin(), marks.end(), "0.1 s@7"), 1)
      << ::testing::PrintToString(marks);
  // Frame 8 owes a fixed step: the routine resumes right after that step's FixedUpdate.
  TakeJournal();
  // Frame 7 stands at 7/60 = 0.1167 s with five fixed steps done; frame 8 reaches 0.1333 s and
  // passes the sixth, due at 0.12 s.
  loop.RunFrames(1);
  auto lines = TakeJournal();
  auto fixed = std::find(lines.begin(), lines.end(), "Owner.FixedUpdate");
  ASSERT_NE(fixed, lines.end());
  // The very next line, so nothing else may run between the step's FixedUpdate and the routine.
  EXPECT_EQ(*(fixed + 1), "fixed step@8");
  EXPECT_EQ(lines.back(), "end of frame@8") << "after the frame hooks of the same frame";
  EXPECT_EQ(*(lines.end() - 2), "draw@8");
  EXPECT_FALSE(IsRunning(id));
}

Routine Starter(Component* owner, bool* started) {
  // A routine started in Update waits for the next frame, not this frame's resume pass.
  co_await WaitNextFrame{};
  *started = true;
  (void)owner;
}

TEST_F(Routines, RoutineStartedInUpdateWaitsForTheNextFrame) {
  bool resumed = false;
  uint64_t started_in = 0;
  owner->action = [&](Recorder* r, const std::string& hook) {
    // Zero means not started yet. The first frame is number 1, so the routine starts once and not
    // again in the second frame's Update.
    if (hook == "Update" && !started_in) {
      started_in = Time::frameCount();
      StartCoroutine(r, Starter(r, &resumed));
    }
  };
  Loop::Get().RunFrames(1);
  EXPECT_FALSE(resumed);
  Loop::Get().RunFrames(1);
  EXPECT_TRUE(resumed);
}

// The name is taken by value, so the coroutine's frame keeps its own copy across the waits.
Routine Child(std::string name, int frames) {
  Mark(name + " begin");
  // With zero frames the loop never suspends, and the routine ends within the call that started
  // it.
  for (int i = 0; i < frames; ++i) co_await WaitNextFrame{};
  Mark(name + " end");
}

Routine Parent() {
  Mark("parent begin");
  co_await Child("quick", 0);  // ends inside the await: the parent goes straight on
  Mark("after quick");
  co_await Child("slow", 2);
  Mark("after slow");
  // Asked again in later frames until it holds: false in frames 3 and 4, true in frame 5.
  co_await WaitUntil{[] { return Time::frameCount() >= 5; }};
  Mark("until");
}

TEST_F(Routines, NestedRoutinesAndWaitUntil) {
  RoutineId id = StartCoroutine(owner, Parent());
  EXPECT_THAT(Marks(), ElementsAre("parent begin@0", "quick begin@0", "quick end@0",
                                   "after quick@0", "slow begin@0"));
  // The slow child's two waits end in frame 2, and the parent resumes in that same frame rather
  // than one later.
  Loop::Get().RunFrames(6);
  EXPECT_THAT(Marks(), ElementsAre("slow end@2", "after slow@2", "until@5"));
  EXPECT_FALSE(IsRunning(id));
}

Routine Forever(int* freed, int* steps) {
  FrameGuard g{freed};
  while (true) {
    // The inner wait lasts one frame and the next child begins at once, so this makes one step a
    // frame. While suspended it sits inside a nested routine, so stopping it has to reach through
    // the child.
    co_await Child("inner", 1);
    ++*steps;
  }
}

TEST_F(Routines, OwnerDisabledOrDestroyedStopsTheRoutineForGood) {
  Loop& loop = Loop::Get();
  int freed = 0, steps = 0;

  // Disabled and enabled again before the next resume: still stopped.
  RoutineId a = StartCoroutine(owner, Forever(&freed, &steps));
  loop.RunFrames(2);
  int before = steps;
  owner->SetEnabled(false);
  owner->SetEnabled(true);
  EXPECT_FALSE(IsRunning(a));
  // No frame has run since the owner was disabled: stopping frees the routine's locals at once.
  EXPECT_EQ(freed, 1);
  loop.RunFrames(3);
  EXPECT_EQ(steps, before);

  // The object deactivated.
  RoutineId b = StartCoroutine(owner, Forever(&freed, &steps));
  // Deactivating the object stops its components' routines just as disabling the component does,
  // again without waiting for a frame.
  owner->gameObject()->SetActive(false);
  EXPECT_FALSE(IsRunning(b));
  EXPECT_EQ(freed, 2);
  owner->gameObject()->SetActive(true);

  // Destroy: no resume even in the frame before the object is freed.
  RoutineId c = StartCoroutine(owner, Forever(&freed, &steps));
  before = steps;
  Destroy(owner->gameObject());
  // The routine would have made a step in this frame had Destroy not stopped it.
  loop.RunFrames(1);
  EXPECT_EQ(steps, before);
  EXPECT_FALSE(IsRunning(c));
  EXPECT_EQ(freed, 3);

  ScopedLogCapture log;
  GameObject* off = GameObject::Create("Off");
  auto* sleeper = off->AddComponent<Recorder>();
  off->SetActive(false);
  // The coroutine exists before StartCoroutine refuses it, but is still suspended ahead of its
  // first line. Its guard was never constructed, so the freed count does not move.
  EXPECT_FALSE(StartCoroutine(sleeper, Forever(&freed, &steps)));
  EXPECT_EQ(freed, 3) << "a refused routine's body never runs";
  EXPECT_EQ(log.Count("not active and enabled", LogLevel::Warning), 1u);
}

TEST_F(Routines, StopCoroutineAndStopAll) {
  Loop& loop = Loop::Get();
  int freed = 0, steps = 0;
  RoutineId a = StartCoroutine(owner, Forever(&freed, &steps));
  RoutineId b = StartCoroutine(owner, Forever(&freed, &steps));
  auto* other = GameObject::Create("Other")->AddComponent<Recorder>();
  RoutineId c = StartCoroutine(other, Forever(&freed, &steps));
  // Both routines share an owner; stopping by id must leave the other running.
  StopCoroutine(a);
  EXPECT_FALSE(IsRunning(a));
  EXPECT_TRUE(IsRunning(b));
  StopAllCoroutines(owner);
  EXPECT_FALSE(IsRunning(b));
  EXPECT_TRUE(IsRunning(c));
  EXPECT_EQ(freed, 2);
  loop.RunFrames(4);
  // All three routines add to this counter, but the first two were stopped before any frame, so
  // the four steps are the third's.
  EXPECT_EQ(steps, 4) << "only the other owner's routine went on, one step a frame";
  // The routines write to these locals when they end: end them while the locals live.
  StopAllCoroutines(other);
  EXPECT_EQ(freed, 3);
}

Routine StopsItself(Component* self) {
  Mark("before");
  co_await WaitNextFrame{};
  self->gameObject()->SetActive(false);  // stops this very routine while it runs
  // Still reached, since a routine that is stopped while running goes on to its next wait and only
  // then ends.
  Mark("after");
  co_await WaitNextFrame{};
  Mark("never");
}

Routine Throws() {
  // Waits first, so the exception comes out of a frame's resume and not out of StartCoroutine.
  co_await WaitNextFrame{};
  throw std::runtime_error("routine broke");
}

Routine Steady(int* n) {
  while (true) {
    co_await WaitNextFrame{};
    ++*n;
  }
}

TEST_F(Routines, ExceptionOrSelfStopEndsOnlyThatRoutine) {
  Loop& loop = Loop::Get();
  int n = 0;
  auto* other = GameObject::Create("Other")->AddComponent<Recorder>();
  RoutineId steady = StartCoroutine(other, Steady(&n));
  RoutineId bad = StartCoroutine(owner, Throws());
  ScopedLogCapture log;
  loop.RunFrames(3);
  EXPECT_EQ(log.Count("exception in routine of 'Owner': routine broke", LogLevel::Error), 1u);
  EXPECT_FALSE(IsRunning(bad));
  EXPECT_TRUE(IsRunning(steady));
  // One step in each of the three frames, including the one in which the other routine threw.
  EXPECT_EQ(n, 3);

  GameObject* self = GameObject::Create("Self");
  auto* rec = self->AddComponent<Recorder>();
  TakeJournal();
  RoutineId s = StartCoroutine(rec, StopsItself(rec));
  // Frames 4 to 6: "after" falls in frame 4, and "never" would show in frame 5 if the stop had not
  // held.
  loop.RunFrames(3);
  EXPECT_THAT(Marks(), ElementsAre("before@3", "after@4"));
  EXPECT_FALSE(IsRunning(s));

  ScopedLogCapture pred_log;
  auto* p = GameObject::Create("Pred")->AddComponent<Recorder>();
  RoutineId pred = StartCoroutine(p, [](int*) -> Routine {
    co_await WaitUntil{[]() -> bool { throw std::runtime_error("bad predicate"); }};
  }(nullptr));
  // Two frames but one logged error: a predicate that throws ends its routine and is not asked
  // again.
  loop.RunFrames(2);
  EXPECT_FALSE(IsRunning(pred));
  EXPECT_EQ(pred_log.Count("bad predicate", LogLevel::Error), 1u);
}

}  // namespace
}  // namespace brelm::engine
