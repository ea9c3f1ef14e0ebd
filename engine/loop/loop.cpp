#include "engine/loop/loop.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/frame_work.h"
#include "engine/platform/heap.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/settings.h"

namespace brelm::engine {

namespace {

constexpr double kVirtualFrame = 1.0 / 60.0;  // Advance and RunFrames step in frames of the cap
constexpr int kMaxFixedStepsPerFrame = 5;     // a slow frame must not snowball into more work
constexpr double kMaxDeltaTime = 1.0 / 3.0;   // a stall counts as at most this much game time
constexpr double kEpsilon = 1e-9;             // sums of 1/60 must still reach 0.1 exactly
constexpr double kWakeTopUpSeconds = 0.003;   // an idle wait that ended this early is slept out
// Real clock only: how late the nearest deadline may be served so that those just after it share
// its wake-up (half a frame at the cap).
constexpr double kCoalesceSeconds = 0.008;

struct Hook {
  uint64_t token;
  std::string name;
  std::function<void()> fn;
  bool removed = false;
};
using HookList = std::vector<std::shared_ptr<Hook>>;

}  // namespace

struct RoutineState {
  uint64_t id = 0;
  ObjectId owner;
  Routine::handle_type handle;
  uint64_t parent = 0;      // routine awaiting this one
  uint64_t child = 0;       // nested routine this one awaits
  bool child_done = false;  // the awaited routine ended
  uint64_t stamp = 0;       // the pass counter of its wait's kind when it suspended
  bool running = false;     // inside resume(): destroy later
  bool stop = false;
};

struct Loop::Impl {
  std::shared_ptr<Clock> clock = std::make_shared<RealClock>();
  bool is_virtual = false;

  // Time
  double start = 0;       // clock time at the last reset
  double last_now = 0;    // clock time of the previous frame
  double time = 0;        // game time
  double fixed_time = 0;  // game time of the fixed steps
  double delta = 0;
  double accumulator = 0;
  double time_scale = 1;
  bool in_fixed = false;
  uint64_t frame_count = 0;
  uint64_t fixed_steps = 0;  // fixed steps run so far
  uint64_t eof_passes = 0;   // end-of-frame passes run so far
  bool in_frame = false;
  // The last frame changed something after its drawing (an end-of-frame routine ran, objects
  // were destroyed): the next frame must draw it.
  bool after_draw = false;

  // Hooks
  uint64_t next_token = 1;
  HookList pre_hooks, update_hooks, frame_hooks;
  struct Probe {
    uint64_t token;
    std::string name;
    std::function<bool()> busy;
    std::function<std::string()> detail;
  };
  std::vector<Probe> probes;
  std::function<void(double)> idle_wait;
  std::function<void()> idle_wake;
  std::mutex wake_mutex;  // guards idle_wake against PostToMainThread on another thread
  std::condition_variable woken;  // the default waiter's
  bool after_idle = false;  // the coming frame follows an idle wait
  std::function<bool()> loading_phase;
  uint64_t idle_waits = 0;

  // Routines, in start order
  uint64_t next_routine = 1;
  std::map<uint64_t, RoutineState> routines;
  std::vector<uint64_t> running_stack;

  // Delayed calls
  struct Delayed {
    uint64_t token;
    double due;
    double interval;  // <= 0: once
    std::function<void()> fn;
    ObjectId owner;
    bool has_owner;
    uint64_t frame;  // frame it was scheduled in
    bool cancelled = false;
  };
  std::vector<std::shared_ptr<Delayed>> delayed;

  // Posted work
  std::mutex post_mutex;
  std::vector<std::function<void()>> posted;

  uint64_t notice_disabled = 0, notice_destroyed = 0;

  void ResetTime() {
    start = last_now = clock->Now();
    time = fixed_time = delta = accumulator = 0;
    in_fixed = false;
    frame_count = 0;
  }

  // ---- routines ----
  static bool OwnerOk(const RoutineState& s) {
    auto* c = static_cast<Component*>(ResolveObject(s.owner));
    return c && c->isActiveAndEnabled() && !c->IsDestroyed();
  }

  void Stop(uint64_t id) {
    auto it = routines.find(id);
    if (it == routines.end()) return;
    RoutineState& s = it->second;
    if (s.child) Stop(s.child);
    it = routines.find(id);
    if (it == routines.end()) return;
    if (it->second.running) {
      it->second.stop = true;  // destroyed once it suspends
      return;
    }
    End(id);
  }

  // Frees a routine's frame and tells the routine awaiting it, if any.
  void End(uint64_t id) {
    auto it = routines.find(id);
    if (it == routines.end()) return;
    Routine::handle_type h = it->second.handle;
    uint64_t parent = it->second.parent;
    routines.erase(it);
    if (h) h.destroy();
    if (parent) {
      auto p = routines.find(parent);
      if (p != routines.end() && p->second.child == id) {
        p->second.child = 0;
        p->second.child_done = true;
      }
    }
  }

  std::string Where(const RoutineState& s) {
    auto* c = static_cast<Component*>(ResolveObject(s.owner));
    if (!c) return "routine";
    return "routine of '" + c->name() + "'";
  }

  // Runs a routine until it waits or ends. A routine whose nested routine already ended goes on
  // at once, and so does a parent whose nested routine ends here.
  void Step(uint64_t id) {
    while (true) {
      auto it = routines.find(id);
      if (it == routines.end()) return;
      RoutineState& s = it->second;
      if (s.stop) {
        End(id);
        return;
      }
      s.child_done = false;
      s.running = true;
      running_stack.push_back(id);
      Routine::handle_type h = s.handle;
      h.resume();
      running_stack.pop_back();
      it = routines.find(id);
      if (it == routines.end()) return;  // cannot happen while running is set; kept safe
      RoutineState& after = it->second;
      after.running = false;
      if (after.stop) {
        End(id);
        return;
      }
      auto& p = h.promise();
      if (h.done()) {
        if (p.error) {
          try {
            std::rethrow_exception(p.error);
          } catch (const std::exception& e) {
            Log::Error("exception in " + Where(after) + ": " + e.what());
          } catch (...) {
            Log::Error("exception in " + Where(after) + ": unknown exception");
          }
        }
        uint64_t parent = after.parent;
        End(id);
        if (parent && !IsInStack(parent)) {
          auto pit = routines.find(parent);
          if (pit != routines.end() && pit->second.child_done && OwnerOk(pit->second)) {
            id = parent;
            continue;
          }
        }
        return;
      }
      after.stamp = StampFor(p.wait);
      if (p.wait == WaitKind::Routine && after.child_done) continue;
      return;
    }
  }

  bool IsInStack(uint64_t id) const {
    return std::find(running_stack.begin(), running_stack.end(), id) != running_stack.end();
  }

  uint64_t StampFor(WaitKind k) const {
    switch (k) {
      case WaitKind::FixedStep:
        return fixed_steps;
      case WaitKind::EndOfFrame:
        return eof_passes;
      default:
        return frame_count;
    }
  }

  uint64_t Begin(ObjectId owner, Routine::handle_type h, uint64_t parent) {
    uint64_t id = next_routine++;
    RoutineState& s = routines[id];
    s.id = id;
    s.owner = owner;
    s.handle = h;
    s.parent = parent;
    return id;
  }

  // Resumes every routine that waits for `kind` and is due. Routines started during the pass
  // wait for the next one. Answers whether any ran.
  bool ResumePass(bool (*match)(WaitKind)) {
    bool ran = false;
    std::vector<uint64_t> ids;
    for (auto& [id, s] : routines)
      if (!s.running && match(s.handle.promise().wait)) ids.push_back(id);
    for (uint64_t id : ids) {
      auto it = routines.find(id);
      if (it == routines.end() || it->second.running) continue;
      RoutineState& s = it->second;
      if (!OwnerOk(s)) {
        Stop(id);
        continue;
      }
      if (Due(s)) {
        Step(id);
        ran = true;
      }
    }
    return ran;
  }

  bool Due(RoutineState& s) {
    auto& p = s.handle.promise();
    switch (p.wait) {
      case WaitKind::None:
      case WaitKind::NextFrame:
        return frame_count > s.stamp;
      case WaitKind::Seconds:
        return frame_count > s.stamp && time + kEpsilon >= p.until;
      case WaitKind::Realtime:
        return frame_count > s.stamp && Realtime() + kEpsilon >= p.until;
      case WaitKind::Until: {
        if (frame_count <= s.stamp) return false;
        bool ok = false;
        bool threw = true;
        Guard(Where(s).c_str(), [&] {
          ok = p.predicate && p.predicate();
          threw = false;
        });
        if (threw) {
          Stop(s.id);  // the predicate is part of the routine: end it like any exception
          return false;
        }
        return ok;
      }
      case WaitKind::FixedStep:
        return fixed_steps > s.stamp;
      case WaitKind::EndOfFrame:
        return eof_passes > s.stamp;
      case WaitKind::Routine:
        return s.child_done;
    }
    return false;
  }

  double Realtime() const { return clock->Now() - start; }

  void RunHooks(const HookList& list) {
    HookList copy = list;
    for (auto& h : copy)
      if (!h->removed) Guard(h->name.c_str(), h->fn);
  }

  void RunDelayed() {
    auto copy = delayed;
    for (auto& d : copy) {
      if (d->cancelled) continue;
      if (d->has_owner) {
        auto* c = static_cast<Component*>(ResolveObject(d->owner));
        if (!c || c->IsDestroyed()) {
          d->cancelled = true;
          continue;
        }
      }
      if (frame_count <= d->frame || time + kEpsilon < d->due) continue;
      if (d->interval > 0) {
        d->due += d->interval;
        if (d->due + kEpsilon <= time) d->due = time + d->interval;  // no bursts after a stall
      } else {
        d->cancelled = true;
      }
      Guard("Invoke", d->fn);
    }
    std::erase_if(delayed, [](auto& d) { return d->cancelled; });
  }

  bool HasPosted() {
    std::lock_guard lock(post_mutex);
    return !posted.empty();
  }

  // Calls each(seconds, routine, call) for every timed routine, then every delayed call still
  // waiting, with the real seconds until it comes due (0 once due); one of routine and call is
  // null. Game-time deadlines go through the time scale, and a stopped clock brings none of them
  // due; real-time ones count from `real_now`, seconds since the reset.
  template <class Each>
  void ForEachDeadline(double real_now, Each&& each) const {
    const bool game_runs = time_scale > 0;
    const RoutineState* no_routine = nullptr;
    const Delayed* no_call = nullptr;
    for (auto& [id, st] : routines) {
      const auto& pr = st.handle.promise();
      if (pr.wait == WaitKind::Seconds && game_runs)
        each(std::max(0.0, (pr.until - time) / time_scale), &st, no_call);
      else if (pr.wait == WaitKind::Realtime)
        each(std::max(0.0, pr.until - real_now), &st, no_call);
    }
    if (!game_runs) return;
    for (auto& d : delayed)
      if (!d->cancelled) each(std::max(0.0, (d->due - time) / time_scale), no_routine, d.get());
  }

  void DrainPosted() {
    std::vector<std::function<void()>> work;
    {
      std::lock_guard lock(post_mutex);
      work.swap(posted);
    }
    for (auto& fn : work) Guard("PostToMainThread", fn);
  }
};

namespace {
Loop::Impl& L();
bool IsFrameKind(WaitKind k) {
  return k == WaitKind::None || k == WaitKind::NextFrame || k == WaitKind::Seconds ||
         k == WaitKind::Realtime || k == WaitKind::Until || k == WaitKind::Routine;
}
bool IsFixedKind(WaitKind k) {
  return k == WaitKind::FixedStep;
}
bool IsEndKind(WaitKind k) {
  return k == WaitKind::EndOfFrame;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Time

double Time::time() {
  return L().in_fixed ? L().fixed_time : L().time;
}
double Time::deltaTime() {
  return L().in_fixed ? kFixedDeltaTime : L().delta;
}
double Time::realtimeSinceStartup() {
  return L().Realtime();
}
uint64_t Time::frameCount() {
  return L().frame_count;
}
double Time::timeScale() {
  return L().time_scale;
}
void Time::SetTimeScale(double s) {
  L().time_scale = s < 0 ? 0 : s;
}

// ---------------------------------------------------------------------------------------------
// Routines

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = std::exchange(o.h_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = WaitKind::Seconds;
  until = Time::time() + w.seconds;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = WaitKind::Realtime;
  until = Time::realtimeSinceStartup() + w.seconds;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitNextFrame) {
  wait = WaitKind::NextFrame;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitEndOfFrame) {
  wait = WaitKind::EndOfFrame;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitFixedStep) {
  wait = WaitKind::FixedStep;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = WaitKind::Until;
  predicate = std::move(w.predicate);
  return {};
}
std::suspend_always Routine::promise_type::await_transform(Routine r) {
  wait = WaitKind::Routine;
  auto& im = L();
  handle_type h = r.release();
  if (!h) return {};  // an empty routine ends at once
  if (im.running_stack.empty()) {
    // Awaited outside the loop's control: nothing can own it.
    h.destroy();
    return {};
  }
  uint64_t parent = im.running_stack.back();
  RoutineState& ps = im.routines[parent];
  uint64_t child = im.Begin(ps.owner, h, parent);
  im.routines[parent].child = child;
  nested = child;
  im.Step(child);  // the nested routine runs to its first wait now
  return {};
}

RoutineId StartCoroutine(Component* owner, Routine r) {
  auto h = r.release();
  if (!h) return {};
  if (!owner || !owner->isActiveAndEnabled() || owner->IsDestroyed()) {
    Log::Warning("StartCoroutine: '" + (owner ? owner->name() : std::string("null")) +
                 "' is not active and enabled; the routine was not started");
    h.destroy();
    return {};
  }
  auto& im = L();
  uint64_t id = im.Begin(owner->Id(), h, 0);
  im.Step(id);
  return RoutineId{id};
}

void StopCoroutine(RoutineId id) {
  if (id) L().Stop(id.value);
}

void StopAllCoroutines(Component* owner) {
  if (!owner) return;
  auto& im = L();
  ObjectId oid = owner->Id();
  std::vector<uint64_t> ids;
  for (auto& [id, s] : im.routines)
    if (s.owner == oid && !s.parent) ids.push_back(id);
  for (uint64_t id : ids) im.Stop(id);
}

bool IsRunning(RoutineId id) {
  auto& im = L();
  auto it = im.routines.find(id.value);
  return it != im.routines.end() && !it->second.stop;
}

// ---------------------------------------------------------------------------------------------
// Delayed calls

uint64_t InvokeRepeating(double seconds, double interval, std::function<void()> fn,
                         Component* owner) {
  auto& im = L();
  auto d = std::make_shared<Loop::Impl::Delayed>();
  d->token = im.next_token++;
  d->due = Time::time() + seconds;
  d->interval = interval;
  d->fn = std::move(fn);
  d->owner = owner ? owner->Id() : ObjectId{};
  d->has_owner = owner != nullptr;
  d->frame = im.frame_count;
  im.delayed.push_back(d);
  return d->token;
}

uint64_t Invoke(double seconds, std::function<void()> fn, Component* owner) {
  return InvokeRepeating(seconds, 0, std::move(fn), owner);
}

void CancelInvoke(uint64_t token) {
  for (auto& d : L().delayed)
    if (d->token == token) d->cancelled = true;
}

void CancelInvokes(Component* owner) {
  if (!owner) return;
  ObjectId oid = owner->Id();
  for (auto& d : L().delayed)
    if (d->has_owner && d->owner == oid) d->cancelled = true;
}

void PostToMainThread(std::function<void()> fn) {
  auto& im = L();
  {
    std::lock_guard lock(im.post_mutex);
    im.posted.push_back(std::move(fn));
  }
  im.woken.notify_all();
  std::lock_guard lock(im.wake_mutex);
  if (im.idle_wake) im.idle_wake();
}

// ---------------------------------------------------------------------------------------------
// Clocks

double RealClock::Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void RealClock::SleepUntil(double deadline) {
  double wait = deadline - Now();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

// ---------------------------------------------------------------------------------------------
// Loop

namespace {
Loop::Impl* g_impl = nullptr;
Loop::Impl& L() {
  Loop::Get();
  return *g_impl;
}
}  // namespace

Loop::Loop() : impl_(std::make_unique<Impl>()) {
  g_impl = impl_.get();
  impl_->ResetTime();
  // Routines stop when their owner is disabled; delayed calls die with their owner.
  World& w = World::Get();
  impl_->notice_disabled = w.OnComponentDisabled([](Component* c) { StopAllCoroutines(c); });
  impl_->notice_destroyed = w.OnComponentDestroyed([](Component* c) {
    StopAllCoroutines(c);
    CancelInvokes(c);
  });
}

Loop& Loop::Get() {
  // Never destroyed, like the world it hooks into.
  static Loop* loop = new Loop;
  return *loop;
}

void Loop::SetClock(std::shared_ptr<Clock> clock) {
  if (!clock) clock = std::make_shared<RealClock>();
  impl_->is_virtual = dynamic_cast<VirtualClock*>(clock.get()) != nullptr;
  impl_->clock = std::move(clock);
  impl_->ResetTime();
}

Clock& Loop::clock() {
  return *impl_->clock;
}
bool Loop::IsVirtual() const {
  return impl_->is_virtual;
}

void Loop::Frame() {
  auto& im = *impl_;
  if (im.in_frame) {
    Log::Error("Loop::Frame called from inside a frame; ignored");
    return;
  }
  im.in_frame = true;
  World& world = World::Get();

  double now = im.clock->Now();
  // A stall counts as at most kMaxDeltaTime; a wait the loop chose, because nothing had work,
  // counts whole so that timed routines and delayed calls come due on time.
  double real_dt = std::max(0.0, now - im.last_now);
  bool after_idle = std::exchange(im.after_idle, false);
  if (!after_idle) real_dt = std::min(real_dt, kMaxDeltaTime);
  im.last_now = now;
  im.delta = real_dt * im.time_scale;
  im.time += im.delta;
  ++im.frame_count;

  im.DrainPosted();
  world.BeginFrame();
  im.RunHooks(im.pre_hooks);

  im.accumulator += im.delta;
  int steps = 0;
  while (im.accumulator + kEpsilon >= Time::kFixedDeltaTime) {
    im.accumulator -= Time::kFixedDeltaTime;
    if (steps == kMaxFixedStepsPerFrame) {
      // After an idle wait longer than the poll period nothing listened to these steps (no
      // FixedUpdate had work, no routine waits for one): keep the fixed clock in step with game
      // time without running them.
      if (after_idle) {
        im.fixed_time += Time::kFixedDeltaTime;
        ++im.fixed_steps;
      }
      continue;  // drop what a stall owes
    }
    ++steps;
    im.in_fixed = true;
    im.fixed_time += Time::kFixedDeltaTime;
    world.RunStarts();
    world.RunFixedUpdate();
    ++im.fixed_steps;
    im.ResumePass(IsFixedKind);
    im.in_fixed = false;
  }
  if (im.accumulator < 0) im.accumulator = 0;

  world.RunStarts();
  world.RunUpdate();
  im.RunHooks(im.update_hooks);
  im.ResumePass(IsFrameKind);
  im.RunDelayed();
  world.RunLateUpdate();
  im.RunHooks(im.frame_hooks);
  ++im.eof_passes;
  const bool ended = im.ResumePass(IsEndKind);
  im.after_draw = ended || world.HasPendingWork();
  world.FlushDestroyed();
  im.in_frame = false;
}

void Loop::Advance(double seconds) {
  auto* vc = dynamic_cast<VirtualClock*>(impl_->clock.get());
  if (!vc) {
    Log::Error("Loop::Advance needs the virtual clock");
    return;
  }
  if (seconds <= 0) return;
  double start = vc->Now();
  double target = start + seconds;
  for (int k = 1;; ++k) {
    double t = std::min(start + k * kVirtualFrame, target);
    vc->Set(t);
    Frame();
    if (t >= target - kEpsilon) break;
  }
}

void Loop::RunFrames(int n) {
  for (int i = 0; i < n && !quit_; ++i) {
    if (auto* vc = dynamic_cast<VirtualClock*>(impl_->clock.get())) {
      vc->Set(vc->Now() + kVirtualFrame);
    } else {
      int fps = App::TargetFrameRate();
      impl_->clock->SleepUntil(impl_->last_now + 1.0 / (fps > 0 ? fps : 60));
    }
    Frame();
  }
}

void Loop::Run(const std::function<bool()>& should_stop) {
  quit_ = false;
  auto& im = *impl_;
  double next = im.clock->Now();
  // Names what each idle wait waits for: the way to find what keeps a still screen awake.
  const bool trace = Settings::Get().GetBool("loop.trace_idle", false);
  std::string busy_why;
  uint64_t trimmed_frame = 0;
  double trimmed_at = im.clock->Now();
  while (!quit_ && !(should_stop && should_stop())) {
    int fps = App::TargetFrameRate();
    double interval = 1.0 / (fps > 0 ? fps : 60);
    next += interval;
    double now = im.clock->Now();
    if (next < now - interval) next = now;  // fell far behind: start the cadence again
    double idle = IdleSeconds();
    if (trace && !(idle > 0 && im.last_now + idle > next)) {
      // Frames at the cap: named once per change of what keeps them coming.
      std::string why = IdleReason();
      if (why != busy_why) Log::Info("loop: busy for " + why);
      busy_why = std::move(why);
    }
    if (idle > 0 && im.last_now + idle > next) {
      busy_why.clear();
      ++im.idle_waits;
      double wait = im.last_now + idle - now;
      if (trace) Log::Info("loop: idle " + std::to_string(wait) + " s for " + IdleReason());
      // A still moment after frames that ran: the heap they freed goes back to the system, at
      // most every few seconds (a trim costs a walk over the free heap).
      if (!im.is_virtual && wait > 0.2 && im.frame_count != trimmed_frame && now - trimmed_at > 10) {
        ReleaseFreeHeap();
        trimmed_frame = im.frame_count;
        trimmed_at = im.clock->Now();
      }
      if (wait > 0) {
        std::function<void(double)> waiter = im.idle_wait;
        if (waiter) {
          waiter(wait);
        } else if (im.is_virtual) {
          im.clock->SleepUntil(now + wait);
        } else {
          std::unique_lock lock(im.post_mutex);
          im.woken.wait_for(lock, std::chrono::duration<double>(wait),
                            [&] { return !im.posted.empty(); });
        }
        // A waiter counting whole milliseconds may return a little before the deadline: the
        // frame would find nothing due and a second one would follow a frame later. The rest
        // is slept out here; input that ended the wait is at most that much later.
        const double left = now + wait - im.clock->Now();
        if (left > 0 && left < kWakeTopUpSeconds && !im.HasPosted()) im.clock->SleepUntil(now + wait);
      }
      im.after_idle = true;
      next = im.clock->Now();
    } else if (LoadingWorkWaits()) {
      next = now;  // the cadence goes on from this frame
    } else {
      // While loading, a timed step (the loading screen's watch) that comes due before the
      // beat gets its frame then; the beat goes on from it.
      if (const double due = LoadingTimedDue(); due >= 0 && im.last_now + due < next)
        next = std::max(now, im.last_now + due);
      im.clock->SleepUntil(next);
    }
    Frame();
  }
}

bool Loop::InLoadingPhase() {
  auto& im = *impl_;
  if (!im.loading_phase) return false;
  bool loading = false;
  Guard("loading phase", [&] { loading = im.loading_phase(); });
  return loading;
}

bool Loop::LoadingWorkWaits() {
  auto& im = *impl_;
  if (!InLoadingPhase()) return false;
  return im.HasPosted() || World::Get().HasPendingWork();
}

double Loop::LoadingTimedDue() {
  auto& im = *impl_;
  if (im.time_scale <= 0 || !InLoadingPhase()) return -1;
  double best = -1;
  im.ForEachDeadline(im.last_now - im.start, [&](double seconds, auto*, auto*) {
    if (best < 0 || seconds < best) best = seconds;
  });
  return best;
}

void Loop::SetLoadingPhase(std::function<bool()> loading) {
  impl_->loading_phase = std::move(loading);
}

double Loop::IdleSeconds() { return IdleSecondsWhy(nullptr); }

std::string Loop::IdleReason() {
  std::string why;
  IdleSecondsWhy(&why);
  return why;
}

double Loop::IdleSecondsWhy(std::string* why) {
  auto& im = *impl_;
  auto owner_name = [](ObjectId id) {
    auto* c = static_cast<Component*>(ResolveObject(id));
    return c && c->gameObject() ? "'" + c->gameObject()->name() + "'" : std::string("a gone owner");
  };
  if (im.HasPosted()) {
    if (why) *why = "posted work";
    return 0;
  }
  World& world = World::Get();
  if (world.HasPendingWork()) {
    if (why) *why = "a pending start, destroy or scene load";
    return 0;
  }
  if (im.after_draw) {
    if (why) *why = "a change after the last frame's drawing";
    return 0;
  }
  for (auto& p : im.probes) {
    bool busy = true;
    Guard(p.name.c_str(), [&] { busy = p.busy(); });
    if (busy) {
      if (why) {
        *why = "busy probe '" + p.name + "'";
        if (p.detail) Guard(p.name.c_str(), [&] { *why += " (" + p.detail() + ")"; });
      }
      return 0;
    }
  }
  for (auto& [id, st] : im.routines) {
    switch (st.handle.promise().wait) {
      case WaitKind::Seconds:
      case WaitKind::Realtime:
        break;  // timed: below
      case WaitKind::Routine:
        if (st.child_done) {
          if (why) *why = "a routine whose nested routine ended, of " + owner_name(st.owner);
          return 0;
        }
        break;  // its nested routine is in the map too
      default:
        // Waits for the next frame, a fixed step or a condition tested each frame.
        if (why) *why = "a routine waiting frame by frame, of " + owner_name(st.owner);
        return 0;
    }
  }
  double best = kIdleMaxSeconds;
  if (why) *why = "nothing due";
  auto due_in = [&](double seconds, auto&& describe) {
    if (seconds >= best) return;
    best = seconds;
    if (why) *why = describe();
  };
  const double real_now = im.Realtime();
  im.ForEachDeadline(real_now, [&](double seconds, const RoutineState* st, const Impl::Delayed* d) {
    due_in(seconds, [&] {
      if (st) return "a timed routine of " + owner_name(st->owner);
      return "a delayed call" + (d->has_owner ? " of " + owner_name(d->owner) : std::string());
    });
  });
  if (PollingComponents(false) > 0 || PollingComponents(true) > 0)
    due_in(kIdlePollSeconds, [] {
      std::string names;
      for (const std::string& n : PollingComponentNames()) names += (names.empty() ? "" : ", ") + n;
      return "polling " + names;
    });
  // On the real clock a deadline a moment after the nearest one shares its wake-up (the game's
  // one-second clock and a half-second poll drifting past each other, then kept together); the
  // nearest is served at most kCoalesceSeconds late. The virtual clock serves each on time.
  if (!im.is_virtual && best > 0 && best < kIdleMaxSeconds) {
    const double limit = best + kCoalesceSeconds;
    double latest = best;
    im.ForEachDeadline(real_now, [&](double seconds, auto*, auto*) {
      if (seconds > latest && seconds <= limit) latest = seconds;
    });
    best = latest;
  }
  return best;
}

void Loop::SetIdleWaiter(std::function<void(double)> wait, std::function<void()> wake) {
  std::lock_guard lock(impl_->wake_mutex);
  impl_->idle_wait = std::move(wait);
  impl_->idle_wake = std::move(wake);
}

uint64_t Loop::AddBusyProbe(std::string name, std::function<bool()> busy,
                            std::function<std::string()> detail) {
  uint64_t token = impl_->next_token++;
  impl_->probes.push_back({token, std::move(name), std::move(busy), std::move(detail)});
  return token;
}

uint64_t Loop::idleWaits() const {
  return impl_->idle_waits;
}

namespace {
uint64_t AddHook(Loop::Impl& im, HookList& list, std::string name, std::function<void()> fn) {
  auto h = std::make_shared<Hook>();
  h->token = im.next_token++;
  h->name = std::move(name);
  h->fn = std::move(fn);
  list.push_back(h);
  return h->token;
}
}  // namespace

uint64_t Loop::AddFrameHook(std::string name, std::function<void()> fn) {
  return AddHook(*impl_, impl_->frame_hooks, std::move(name), std::move(fn));
}
uint64_t Loop::AddPreFrameHook(std::string name, std::function<void()> fn) {
  return AddHook(*impl_, impl_->pre_hooks, std::move(name), std::move(fn));
}
uint64_t Loop::AddUpdateHook(std::string name, std::function<void()> fn) {
  return AddHook(*impl_, impl_->update_hooks, std::move(name), std::move(fn));
}

void Loop::RemoveHook(uint64_t token) {
  std::erase_if(impl_->probes, [token](const Impl::Probe& p) { return p.token == token; });
  for (HookList* list : {&impl_->pre_hooks, &impl_->update_hooks, &impl_->frame_hooks}) {
    for (auto& h : *list)
      if (h->token == token) h->removed = true;
    std::erase_if(*list, [](auto& h) { return h->removed; });
  }
}

void Loop::Reset() {
  auto& im = *impl_;
  std::vector<uint64_t> ids;
  for (auto& [id, s] : im.routines) ids.push_back(id);
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) im.End(*it);  // children first
  im.running_stack.clear();
  im.delayed.clear();
  im.probes.clear();
  im.after_idle = false;
  im.loading_phase = nullptr;
  im.idle_waits = 0;
  {
    std::lock_guard lock(im.wake_mutex);
    im.idle_wait = nullptr;
    im.idle_wake = nullptr;
  }
  for (HookList* list : {&im.pre_hooks, &im.update_hooks, &im.frame_hooks}) {
    for (auto& h : *list) h->removed = true;
    list->clear();
  }
  {
    std::lock_guard lock(im.post_mutex);
    im.posted.clear();
  }
  im.time_scale = 1;
  im.fixed_steps = im.eof_passes = 0;
  im.in_frame = false;
  im.ResetTime();
  quit_ = false;
}

}  // namespace brelm::engine
