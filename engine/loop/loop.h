#pragma once
// The frame loop: fixed steps of 0.02 s, then updates, routine resumes, late updates, layout and
// drawing, end of frame; a frame cap of 60. The clock is real in the game and virtual in tests.
// Routines are C++20 coroutines owned by a component and stopped when it is disabled or
// destroyed. Every callback runs inside Guard, which logs an exception and goes on.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/core.h"

namespace brelm::engine {

// Runs fn; an exception is logged at error level with `where` and swallowed.
void Guard(const char* where, const std::function<void()>& fn);

// Frame timing as the game reads it.
struct Time {
  static constexpr double kFixedDeltaTime = 0.02;
  static double time();       // seconds of game time since the loop started
  static double deltaTime();  // duration of the current frame (kFixedDeltaTime inside fixed steps)
  static double realtimeSinceStartup();
  static uint64_t frameCount();
  static double timeScale();
  static void SetTimeScale(double s);
};

// ---- Routines ----
struct RoutineState;  // internal
class Routine {
 public:
  struct promise_type;
  using handle_type = std::coroutine_handle<promise_type>;
  Routine() = default;
  explicit Routine(handle_type h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  ~Routine();
  handle_type release() { return std::exchange(h_, {}); }

 private:
  handle_type h_{};
};

// What a routine waits for.
struct WaitForSeconds {
  double seconds;
};
struct WaitForSecondsRealtime {
  double seconds;
};
struct WaitNextFrame {};
struct WaitEndOfFrame {};
struct WaitFixedStep {};
// Name it before awaiting it: g++ 12 destroys a braced temporary inside a co_await twice when
// it owns something (a lambda capturing a shared pointer), which crashes. Write
//   WaitUntil until{[p] { return p->done; }};
//   co_await std::move(until);
struct WaitUntil {
  std::function<bool()> predicate;  // tested once per frame
};

enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, FixedStep, Until, Routine };

struct Routine::promise_type {
  Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }

  std::suspend_always await_transform(WaitForSeconds w);
  std::suspend_always await_transform(WaitForSecondsRealtime w);
  std::suspend_always await_transform(WaitNextFrame);
  std::suspend_always await_transform(WaitEndOfFrame);
  std::suspend_always await_transform(WaitFixedStep);
  std::suspend_always await_transform(WaitUntil w);
  // Waits for a nested routine to finish. It runs with the same owner, starts inside the await
  // and, when it ends, the awaiting routine goes on at once (in the same frame).
  std::suspend_always await_transform(Routine nested);

  WaitKind wait = WaitKind::None;
  double until = 0;
  std::function<bool()> predicate;
  std::exception_ptr error;
  uint64_t nested = 0;  // id of a nested routine being awaited
};

// A running routine's id; 0 = none.
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

// Starts `r` now (it runs to its first wait inside this call), owned by `owner`. While the
// owner is inactive or disabled the routine is not started and 0 is returned (with a warning).
// A wait begun in frame N resumes in frame N+1 at the earliest (end of frame: in frame N's own
// end-of-frame pass; fixed step: after the next fixed step's FixedUpdate). When the owner is
// disabled, deactivated or destroyed the routine is destroyed at once and never resumed; an
// exception ends it with an error line.
RoutineId StartCoroutine(Component* owner, Routine r);
void StopCoroutine(RoutineId id);
void StopAllCoroutines(Component* owner);
bool IsRunning(RoutineId id);

// ---- Delayed calls ----
// Runs fn after `seconds` of game time (never inside this call: a frame later at the earliest),
// on the main thread; with an owner, dropped when the owner is destroyed (disabling it does not
// cancel). Returns a token for CancelInvoke.
uint64_t Invoke(double seconds, std::function<void()> fn, Component* owner = nullptr);
// Repeats every `interval` after the first `seconds`.
uint64_t InvokeRepeating(double seconds, double interval, std::function<void()> fn,
                         Component* owner = nullptr);
void CancelInvoke(uint64_t token);
void CancelInvokes(Component* owner);
// Runs fn on the main thread at the start of the next frame; safe to call from any thread.
void PostToMainThread(std::function<void()> fn);

// ---- Clocks ----
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() = 0;  // seconds, monotonic
  // Waits until `deadline` (real clock sleeps; the virtual one returns at once).
  virtual void SleepUntil(double deadline) = 0;
};
class RealClock : public Clock {
 public:
  double Now() override;
  void SleepUntil(double deadline) override;
};
class VirtualClock : public Clock {
 public:
  double Now() override { return now_; }
  void SleepUntil(double deadline) override {
    if (deadline > now_) now_ = deadline;
  }
  void Set(double t) { now_ = t; }

 private:
  double now_ = 0;
};

// ---- The loop ----
class Loop {
 public:
  static Loop& Get();

  // Tests use a virtual clock; the game a real one. Resets frame counters.
  void SetClock(std::shared_ptr<Clock> clock);
  Clock& clock();
  bool IsVirtual() const;

  // One frame: posted work, due scene-load completions, pre-frame hooks; the fixed steps owed
  // since the last frame (at most 5; each: Start for newcomers, FixedUpdate, fixed-step
  // routines); then Start, Update, update hooks (tweens), routine resumes (seconds, next frame,
  // until, nested), delayed calls, LateUpdate, the frame hooks (layout and drawing), end-of-frame
  // routines and World::FlushDestroyed. A frame counts as at most 1/3 s of game time.
  void Frame();
  // Virtual clock: advance by `seconds` in frames of 1/60 s (the cap), running each frame.
  void Advance(double seconds);
  void RunFrames(int n);
  // Real clock: frames at the cap until Quit() or `should_stop` answers true. While nothing has
  // work it waits instead (see IdleSeconds) through the idle waiter, so a still screen costs
  // nothing; the frame after a wait counts the whole wait as game time.
  void Run(const std::function<bool()>& should_stop = {});
  // Seconds of real time until a frame has something to do: 0 while posted work, a pending
  // Start, destroy or scene load, a routine waiting for a frame or a fixed step or a busy probe
  // needs the next frame; else the nearest timed routine or delayed call, at most
  // kIdlePollSeconds while components with per-frame hooks run (unless their frame-work probe,
  // engine/core/frame_work.h, says they have nothing to do), kIdleMaxSeconds at most.
  double IdleSeconds();
  // What IdleSeconds waits for, in words ("a timed routine of 'EnergyTime'", "polling ...");
  // the setting "loop.trace_idle" logs it with every idle wait of Run.
  std::string IdleReason();
  // Four fixed steps: a frame after such a wait runs every step it owes, none is dropped.
  static constexpr double kIdlePollSeconds = 0.08;
  static constexpr double kIdleMaxSeconds = 5.0;
  // How Run waits while idle: `wait(seconds)` returns early on input (the host waits on the
  // window's events); `wake()` is called from any thread by PostToMainThread to end a wait.
  // By default a virtual clock jumps to the deadline and a real one sleeps, woken by posts.
  void SetIdleWaiter(std::function<void(double seconds)> wait, std::function<void()> wake);
  // While `loading` answers true (the game's start-up), Run starts a frame whose work already
  // waits (posted work such as a finished load, a pending start or scene load) at once instead
  // of at the cap's next beat: a chain of one-frame loading steps is not stretched to 60 a
  // second. A timed routine or delayed call due before the next beat gets its frame when it
  // comes due. Frames that only animate keep the cap; Advance and RunFrames ignore it.
  void SetLoadingPhase(std::function<bool()> loading);
  // A probe answers true while it needs every frame (tweens running, a frame just drawn).
  // `detail`, when given, says what keeps it busy for IdleReason ("tweens of 'Timer'").
  uint64_t AddBusyProbe(std::string name, std::function<bool()> busy,
                        std::function<std::string()> detail = {});
  // Idle waits Run took since the last reset.
  uint64_t idleWaits() const;
  void Quit() { quit_ = true; }
  bool quitting() const { return quit_; }

  // Hooks after LateUpdate (layout, drawing), in registration order; token to remove.
  uint64_t AddFrameHook(std::string name, std::function<void()> fn);
  // Hooks before the fixed steps (input polling), in registration order.
  uint64_t AddPreFrameHook(std::string name, std::function<void()> fn);
  // Hooks right after the components' Update, before routine resumes (the tween driver).
  uint64_t AddUpdateHook(std::string name, std::function<void()> fn);
  void RemoveHook(uint64_t token);

  // Tests: clear routines, delayed calls, hooks and counters (the clock is kept). Objects are
  // World::Reset's business; tests usually call both.
  void Reset();

  struct Impl;

 private:
  double IdleSecondsWhy(std::string* why);
  bool InLoadingPhase();
  bool LoadingWorkWaits();
  // Real seconds from the last frame until the nearest timed routine or delayed call while
  // loading; -1 when not loading or nothing is timed.
  double LoadingTimedDue();
  Loop();
  std::unique_ptr<Impl> impl_;
  bool quit_ = false;
};

}  // namespace brelm::engine
