/*
 * Animates values, rect transforms, paths, shakes and sequences of these over time, driven by an
 * update hook in the loop. A factory puts a tween in a registry slot and returns a slot and
 * generation pair; handle calls look that pair up again, so a handle to an ended tween has no
 * effect. Tick works out the scaled and unscaled step, Update moves the live root tweens through
 * GotoTotal, and MoveTo turns elapsed time into a loop, a position, a value and callbacks. A
 * sequence moves its children the same way. Callbacks may kill, restart or create tweens, so moves
 * compare a serial number after running them, and killed tweens are freed only when the outermost
 * Busy scope closes.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <utility>

#include "engine/loop/loop.h"
#include "engine/platform/log.h"

namespace brelm::engine {
namespace tween_detail {
namespace {

// Frame times are sums of many small steps; a tween within this of its end has reached it.
constexpr double kTimeEpsilon = 1e-6;
// Reset seeds the generator with this again, so shakes repeat the same pattern after it until
// SeedRandom is called.
constexpr uint32_t kDefaultSeed = 20240601;
// A tiny endless sequence would otherwise loop thousands of times in one frame.
constexpr int kMaxLoopsPerMove = 1000;

// Add, Sub, Mul and Snap give each value type the same four operations, so that Lerp and
// ValueTweener need only one template body.
float Add(float a, float b) {
  return a + b;
}
Vec2 Add(Vec2 a, Vec2 b) {
  return a + b;
}
Vec3 Add(Vec3 a, Vec3 b) {
  return a + b;
}
Color Add(Color a, Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
float Sub(float a, float b) {
  return a - b;
}
Vec2 Sub(Vec2 a, Vec2 b) {
  return a - b;
}
Vec3 Sub(Vec3 a, Vec3 b) {
  return a - b;
}
Color Sub(Color a, Color b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
float Mul(float a, float s) {
  return a * s;
}
Vec2 Mul(Vec2 a, float s) {
  return a * s;
}
Vec3 Mul(Vec3 a, float s) {
  return a * s;
}
Color Mul(Color a, float s) {
  return {a.r * s, a.g * s, a.b * s, a.a * s};
}
// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
float Snap(float a) {
  return std::round(a);
}
Vec2 Snap(Vec2 a) {
  return {std::round(a.x), std::round(a.y)};
}
Vec3 Snap(Vec3 a) {
  return {std::round(a.x), std::round(a.y), std::round(a.z)};
}
Color Snap(Color a) {
  return a;
}  // colour channels live in 0..1; whole units make no sense

// The ends are returned as they are, because a + (b - a) * 1 can miss b by a rounding error. k is
// not clamped, so a value outside 0..1 goes past an end: from 10 to 20 with k = 1.1 gives 21.
template <class T>
T Lerp(T a, T b, float k) {
  if (k == 0) return a;
  if (k == 1) return b;
  return Add(a, Mul(Sub(b, a), k));
}

float Length(Vec3 v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

}  // namespace

struct TweenBase;

// One entry on a sequence's timeline: a child tween or, when the pointer is null, a callback with
// no length. The pointer does not own the child; its registry slot does.
struct SeqItem {
  // Seconds from the start of one pass of the sequence, with the sequence's own delay left out.
  double at = 0;
  // The child's delay and all its loops, measured once when it is added.
  double span = 0;
  TweenBase* tween = nullptr;
  std::function<void()> callback;
};

// The slots own the tweens; roots, pending, parents and sequence items are plain pointers to them.
// Growing the slot vector moves only the unique_ptrs, so those pointers stay valid.
struct Registry {
  std::vector<std::unique_ptr<TweenBase>> slots = std::vector<std::unique_ptr<TweenBase>>(1);
  // Goes up each time a slot is freed, so a handle made for the former tween no longer matches
  // when the slot is used again.
  std::vector<uint32_t> generations = std::vector<uint32_t>(1, 0);  // slot 0 = none
  std::vector<uint32_t> free_slots;
  std::vector<TweenBase*> roots;    // root tweens in creation order (killed ones until purged)
  std::vector<TweenBase*> pending;  // killed roots to free once nothing runs
  // Number of open Busy scopes. Purge may free tweens only when this is back at 0.
  int busy = 0;
  std::mt19937 rng{kDefaultSeed};

  // Tells whether the loop still holds the update hook and the busy probe. Tick keeps it up to
  // date and Tweens::Hook reads it.
  struct Hook {
    bool registered = false;
    uint64_t generation = 0;
    const Clock* clock = nullptr;
    uint64_t registered_frame = 0;
    uint64_t last_frame_seen = 0;
    uint64_t last_run_frame = 0;
    bool ran = false;
    // -1 means no reading yet, so a first frame with frozen game time steps by 0.
    double last_real = -1;
  } hook;
};

Registry& R() {
  static Registry* registry = new Registry();  // tweens may be killed during exit
  return *registry;
}

void Purge();

// While anything runs callbacks, killed tweens stay allocated so no pointer held up the stack
// dangles; the outermost scope frees them.
struct Busy {
  Busy() { ++R().busy; }
  ~Busy() {
    // Scopes nest: a Kill called from a callback during Update leaves its tween allocated until
    // Update itself returns.
    if (--R().busy == 0) Purge();
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
};

// Timing, flags and callbacks shared by all tweens. GotoTotal takes an absolute time and deals
// with the delay and the first start, then hands over to the derived class's MoveTo.
struct TweenBase {
  virtual ~TweenBase() = default;

  uint32_t slot = 0;
  uint32_t generation = 0;
  bool is_sequence = false;

  double duration = 0;
  double delay = 0;
  // 0 counts as one pass and a negative number as endless. Read it through Loops(), which applies
  // these rules.
  int loops = 1;
  LoopType loop_type = LoopType::Restart;
  Ease ease = Ease::Unset;
  float overshoot = -1;
  float period = -1;
  bool relative = false;
  bool snapping = false;
  bool ignore_time_scale = false;
  ObjectId target{};
  std::string id;
  std::function<void()> on_start, on_update, on_step, on_complete, on_kill;

  // Set once by Adopt and not cleared. A child is moved and freed by its sequence, so loops over
  // the roots must skip tweens that have a parent.
  TweenBase* parent = nullptr;
  bool killed = false;
  bool playing = true;
  bool started = false;  // start values captured
  bool start_fired = false;
  bool complete = false;
  bool touched = false;  // moved at least once; a sequence accepts only untouched tweens
  double total = 0;      // time since the (re)start, delay included
  double elapsed = 0;    // time since the delay ended
  int completed_loops = 0;
  uint64_t move_serial = 0;  // bumped by every move and kill, so callers notice re-entry

  int Loops() const {
    if (loops == 0) return 1;
    if (loops < 0 && duration <= kTimeEpsilon) return 1;  // an endless empty tween would spin
    return loops;
  }
  // Time of all loops without the delay: 0.5 s with 3 loops gives 1.5. An endless tween gives
  // infinity, so callers check Loops() before they use the result as a position.
  double FullDuration() const {
    int n = Loops();
    return n < 0 ? std::numeric_limits<double>::infinity() : duration * n;
  }
  // Room the tween takes up in a sequence: a delay of 0.2 s and 2 loops of 0.5 s give 1.2.
  double Span() const { return delay + (Loops() < 0 ? duration : FullDuration()); }
  // Index 0 means no target was set; such a tween follows no object's life and counts as alive.
  bool TargetAlive() const { return target.index == 0 || ResolveObject(target) != nullptr; }
  // The caller passes the serial it read before running foreign code. A different number means the
  // tween was moved or killed meanwhile, and the caller must stop without writing its own, now
  // outdated, state.
  bool Dead(uint64_t serial) const { return killed || serial != move_serial; }

  // Runs a callback in the guard; false when the tween was killed, moved by the callback, or
  // its target died meanwhile (then it is killed silently).
  bool Fire(const std::function<void()>& fn, const char* where, uint64_t serial) {
    if (fn) {
      std::function<void()> copy = fn;  // the callback may replace itself
      Guard(where, copy);
    }
    if (Dead(serial)) return false;
    if (!TargetAlive()) {
      KillNow(false);
      return false;
    }
    return true;
  }

  // Marks the tween dead and leaves the freeing to Purge, so callers hold a Busy scope. The flag
  // is set first, which makes a nested kill from OnKill return at the top. Only a root goes to
  // pending, since FreeTree reaches children through their sequence. Children are killed, and run
  // their OnKill, before this tween's own.
  void KillNow(bool fire) {
    if (killed) return;
    killed = true;
    ++move_serial;
    if (!parent) R().pending.push_back(this);
    KillChildren(fire);
    if (fire && on_kill) {
      std::function<void()> copy = on_kill;
      Guard("tween OnKill", copy);
    }
  }

  // Which loop and where in it (0..duration) the elapsed time `e` falls.
  void Locate(double e, bool done, int& loop, double& pos) const {
    // An empty tween has no length to divide by, so it stands at its end from the first move.
    if (duration <= kTimeEpsilon) {
      loop = done ? std::max(0, Loops() - 1) : 0;
      pos = duration;
      return;
    }
    if (done) {
      // A finished run stands at the end of its last loop, not at the start of one more: duration
      // 1, 3 loops and e = 3 give loop 2 and pos 1. An endless tween ends the loop it is in: e =
      // 2.3 also gives loop 2, while e = 2 gives loop 1, because the small subtraction keeps an
      // exact boundary from rounding up.
      loop = Loops() >= 0 ? Loops() - 1
                          : std::max(0, static_cast<int>(std::ceil(e / duration - 1e-9)) - 1);
      pos = duration;
      return;
    }
    // Here an exact boundary belongs to the loop that begins there: duration 1 and e = 2 give loop
    // 2 and pos 0.
    double l = std::floor(e / duration);
    // An endless tween can pass more loops than an int holds, and casting too large a double to
    // int is undefined.
    loop = static_cast<int>(std::min(l, 2e9));
    pos = std::clamp(e - l * duration, 0.0, duration);
  }

  // Moves to `t` seconds since the start (delay included). `force_done` ends an endless tween
  // at the end of its current loop.
  void GotoTotal(double t, bool fire, bool force_done = false) {
    if (killed) return;
    // Marks this move. A callback that moves or kills the tween changes move_serial, and the
    // checks below then see that this call is out of date.
    uint64_t serial = ++move_serial;
    touched = true;
    total = std::max(0.0, t);
    // Within the delay nothing is captured and no callback runs. force_done skips this wait, so
    // completing an endless tween that is still delayed starts it and ends its first loop.
    if (total < delay - kTimeEpsilon && !force_done) {
      if (started) MoveTo(0, false, false);  // rewound into the delay: show the start
      return;
    }
    // Start values are read when the delay has passed, not when the tween is made, so it begins
    // from whatever the value is by then. This happens once; a restart keeps the captured values.
    if (!started) {
      started = true;
      Startup();
      if (Dead(serial)) return;
    }
    // OnStart runs at most once in a tween's life. Nothing clears the flag, so a restart or a new
    // pass of the parent sequence does not fire it again.
    if (!start_fired) {
      start_fired = true;
      if (fire && !Fire(on_start, "tween OnStart", serial)) return;
    }
    double e = std::max(0.0, total - delay);
    double full = FullDuration();
    // Frame steps that add up to 0.9999999 still finish a 1 s tween, and the next line then puts e
    // on the exact end.
    bool done = force_done || (Loops() >= 0 && e >= full - kTimeEpsilon);
    if (done && Loops() >= 0) e = full;
    MoveTo(e, done, fire);
  }

  // Ends the loop run: the last OnComplete, then the kill for a root tween.
  void Finish(bool fire, uint64_t serial) {
    if (fire && !Fire(on_complete, "tween OnComplete", serial)) return;
    if (!parent) KillNow(fire);
  }

  // Called once, right before the first move past the delay, to capture start values.
  virtual void Startup() {}
  // e is seconds since the delay ended and done says that the last loop ends with this move. An
  // override must update elapsed, completed_loops and complete, and call Finish when a firing move
  // completes the tween.
  virtual void MoveTo(double e, bool done, bool fire) = 0;
  virtual void KillChildren(bool fire) { (void)fire; }
  // Returns false for kinds of tween that have no start and end to swap; From then logs a warning.
  virtual bool SetupFrom(bool rel) {
    (void)rel;
    return false;
  }
};

namespace {

// A tween that sets a value from its loop index and progress.
struct Tweener : TweenBase {
  // t is the progress within the loop, 0..1, before yoyo and ease are applied.
  virtual void Apply(int loop, double t) = 0;

  // Odd yoyo loops mirror the time before easing, so the way back retraces the same curve: loop 1
  // at t = 0.25 gives the eased value of 0.75.
  float Eased(int loop, double t) const {
    if (loop_type == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    return EaseValue(ease, static_cast<float>(t), overshoot, period);
  }

  void MoveTo(double e, bool done, bool fire) override {
    uint64_t serial = move_serial;
    int loop;
    double pos;
    Locate(e, done, loop, pos);
    // The state from before the move decides what fires: one step for each loop passed since, and
    // completion only on the change from not complete to complete.
    int prev_completed = completed_loops;
    bool was_complete = complete;
    elapsed = e;
    // An empty tween counts as fully progressed and applies its end value at once.
    Apply(loop, duration > kTimeEpsilon ? pos / duration : 1.0);
    completed_loops = done ? loop + 1 : loop;
    complete = done;
    if (!fire) return;
    if (!Fire(on_update, "tween OnUpdate", serial)) return;
    // A long frame may pass several loops. Going from 1 to 4 completed loops fires OnStepComplete
    // three times, although the value was set only once.
    for (int i = prev_completed; i < completed_loops; ++i)
      if (!Fire(on_step, "tween OnStepComplete", serial)) return;
    if (done && !was_complete) Finish(fire, serial);
  }
};

// Moves a value of type T between start and end. The value itself lives with the caller and is
// reached only through get and set.
template <class T>
struct ValueTweener : Tweener {
  std::function<T()> get;
  std::function<void(T)> set;
  T end_value{};  // as given
  T start{};
  T end{};
  // Set by SetupFrom, so that Startup keeps the ends chosen there instead of reading them again.
  bool from_ready = false;

  void Startup() override {
    if (from_ready) return;
    start = get();
    // A relative end is an offset: a start of 10 and an end_value of 5 give 15.
    end = relative ? Add(start, end_value) : end_value;
  }
  // Turns the tween round: it runs from the given value to the current one. With a current value
  // of 10 and end_value 4 it goes from 4 to 10, or from 14 to 10 when rel is set. The start is
  // applied right here, so the value jumps before the delay has passed, and SetSnapping must come
  // earlier to affect that first set.
  bool SetupFrom(bool rel) override {
    T current = get();
    start = rel ? Add(current, end_value) : end_value;
    end = current;
    from_ready = true;
    set(snapping ? Snap(start) : start);
    return true;
  }
  void Apply(int loop, double t) override {
    float k = Eased(loop, t);
    T s = start, e = end;
    // Each loop shifts both ends by the whole change: a tween from 0 to 10 runs from 20 to 30 in
    // loop 2.
    if (loop_type == LoopType::Incremental && loop > 0) {
      T change = Sub(end, start);
      s = Add(start, Mul(change, static_cast<float>(loop)));
      e = Add(s, change);
    }
    T v = Lerp(s, e, k);
    set(snapping ? Snap(v) : v);
  }
};

// A float tween that differs only in how Startup picks the end angle from the mode.
struct RotateTweener : ValueTweener<float> {
  RotateMode mode = RotateMode::Fast;
  void Startup() override {
    if (from_ready) return;
    start = get();
    if (mode == RotateMode::Add) {
      // The value is a turn on top of the start angle, whether or not the tween is relative.
      end = start + end_value;
    } else if (mode == RotateMode::FastBeyond360) {
      // The angle is not wrapped, so going from 0 to 720 makes two full turns.
      end = relative ? start + end_value : end_value;
    } else {
      float goal = relative ? start + end_value : end_value;
      // Takes the shorter way round. From 350 to 10 the remainder is -340, adding 360 makes it 20,
      // and the tween ends at 370. A difference of exactly half a turn comes out as +180, and
      // whole turns drop out, so 0 to 360 does not move.
      float delta = std::fmod(goal - start, 360.0f);
      if (delta > 180) delta -= 360;
      if (delta <= -180) delta += 360;
      end = start + delta;
    }
  }
};

// Follows a line or curve through points at a speed set by the ease alone, however far apart the
// points lie. Startup measures the segments by sampling them, and PointAt uses those lengths to
// turn a share of the distance into a segment and a place in it.
struct PathTweener : Tweener {
  std::function<Vec3()> get;
  std::function<void(Vec3)> set;
  std::vector<Vec3> given;
  PathType type = PathType::Linear;
  // Samples used to measure each curved segment. More samples make the speed more even; a straight
  // segment needs just one.
  int resolution = 10;
  std::vector<Vec3> points;                 // start + given
  std::vector<std::vector<double>> tables;  // per segment: length at each sample
  std::vector<double> cumulative;           // length up to the start of each segment
  double total_length = 0;

  // Gives the point of a segment at parameter u in 0..1, with no correction for distance. The
  // curved form is a Catmull-Rom spline, which passes through all the points.
  Vec3 At(size_t seg, double u) const {
    const Vec3& p1 = points[seg];
    const Vec3& p2 = points[seg + 1];
    if (type == PathType::Linear) return Lerp(p1, p2, static_cast<float>(u));
    // The first and last segments lack an outer neighbour, so their own end point is used twice.
    const Vec3& p0 = seg > 0 ? points[seg - 1] : p1;
    const Vec3& p3 = seg + 2 < points.size() ? points[seg + 2] : p2;
    auto f = [u](float a, float b, float c, float d) {
      double u2 = u * u, u3 = u2 * u;
      return static_cast<float>(0.5 * (2 * b + (-a + c) * u + (2 * a - 5 * b + 4 * c - d) * u2 +
                                       (-a + 3 * b - 3 * c + d) * u3));
    };
    return {f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y), f(p0.z, p1.z, p2.z, p3.z)};
  }

  void Startup() override {
    Vec3 from = get();
    points.assign(1, from);
    // Relative points count from the start position, not from the point before: starting at x = 5,
    // the points 10 and 20 become 15 and 25.
    for (Vec3 p : given) points.push_back(relative ? Add(from, p) : p);
    tables.clear();
    cumulative.clear();
    total_length = 0;
    int samples = type == PathType::Linear ? 1 : std::max(1, resolution);
    for (size_t s = 0; s + 1 < points.size(); ++s) {
      // Begins with 0, so the table has one entry more than there are samples and its last entry
      // is the length of the segment.
      std::vector<double> table{0};
      Vec3 prev = points[s];
      for (int i = 1; i <= samples; ++i) {
        Vec3 p = At(s, static_cast<double>(i) / samples);
        table.push_back(table.back() + Length(Sub(p, prev)));
        prev = p;
      }
      // Stored before the segment's own length is added: lengths 3 and 4 give cumulative 0 and 3,
      // and a total of 7.
      cumulative.push_back(total_length);
      total_length += table.back();
      tables.push_back(std::move(table));
    }
  }

  // Finds the point at share k of the path length. It relies on Startup having run, which puts the
  // start position in points even when no points were given.
  Vec3 PointAt(double k) const {
    size_t segments = tables.size();
    if (segments == 0) return points.front();
    // An ease that leaves 0..1 is held at the ends, since the path does not go on beyond them.
    if (k >= 1) return points.back();
    if (k <= 0) return points.front();
    if (total_length <= 1e-9) {  // every point the same: share the time between segments
      double x = k * segments;
      size_t s = std::min(segments - 1, static_cast<size_t>(x));
      return At(s, x - s);
    }
    double d = k * total_length;
    // Finds the first segment that begins after d; the one before it contains d. With cumulative 0
    // and 3 and d = 5 this gives 2, so s becomes 1 and local is 2.
    size_t s = std::upper_bound(cumulative.begin(), cumulative.end(), d) - cumulative.begin();
    s = s == 0 ? 0 : s - 1;
    const auto& table = tables[s];
    double local = d - cumulative[s];
    size_t i = std::upper_bound(table.begin(), table.end(), local) - table.begin();
    // Keeps a pair of samples around local, because local can lie at or just past the last entry.
    i = std::clamp<size_t>(i, 1, table.size() - 1);
    double span = table[i] - table[i - 1];
    double frac = span > 1e-12 ? (local - table[i - 1]) / span : 0;
    // Interpolates between the two samples: a table of 0, 1, 4 and local 2.5 give i = 2, frac 0.5
    // and u = 1.5 / 2 = 0.75.
    double u = (static_cast<double>(i - 1) + std::clamp(frac, 0.0, 1.0)) / (table.size() - 1);
    return At(s, u);
  }

  void Apply(int loop, double t) override {
    float k = Eased(loop, t);
    Vec3 v = PointAt(k);
    // Moves the whole path on by its first-to-last offset per loop, so each loop begins where the
    // one before ended.
    if (loop_type == LoopType::Incremental && loop > 0)
      v = Add(v, Mul(Sub(points.back(), points.front()), static_cast<float>(loop)));
    set(snapping ? Snap(v) : v);
  }
};

// Moves a position through random offsets around its origin and back. The offsets are drawn once
// in Startup, so further loops repeat the same shake.
struct ShakeTweener : Tweener {
  std::function<Vec3()> get;
  std::function<void(Vec3)> set;
  // Greatest distance from the origin, in the units of the value.
  float strength = 100;
  // Shakes per second of duration.
  int vibrato = 10;
  // Degrees by which a shake may stray to either side from the direction opposite to the last one.
  float randomness = 90;
  bool fade_out = true;
  Vec3 origin{};
  std::vector<Vec3> offsets;

  void Startup() override {
    origin = get();
    offsets.clear();
    // There is at least one shake, even for an empty tween. A vibrato of 10 over 0.25 s gives 2.5,
    // which rounds to 3.
    int shakes = std::max(1, static_cast<int>(std::lround(vibrato * duration)));
    float spread = std::clamp(randomness, 0.0f, 180.0f);
    std::uniform_real_distribution<float> full_turn(0, 360);
    std::uniform_real_distribution<float> turn(-spread, spread);
    float angle = full_turn(R().rng);
    for (int i = 0; i < shakes; ++i) {
      // Half a turn puts each offset across the origin from the last, and the random part keeps
      // the shake off a single line. The first offset keeps its random angle.
      if (i > 0) angle += 180 + (spread > 0 ? turn(R().rng) : 0);
      // Fades in equal steps: 4 shakes of strength 100 reach 100, 75, 50 and 25.
      float s = fade_out ? strength * static_cast<float>(shakes - i) / shakes : strength;
      float rad = angle * std::numbers::pi_v<float> / 180;
      offsets.push_back({s * std::cos(rad), s * std::sin(rad), 0});
    }
  }

  void Apply(int loop, double t) override {
    // The clamp keeps an overshooting ease from giving a leg index outside the list.
    float k = std::clamp(Eased(loop, t), 0.0f, 1.0f);
    Vec3 v = origin;
    if (k < 1 && !offsets.empty()) {
      // origin -> each offset in turn -> origin, equal time per leg
      size_t legs = offsets.size() + 1;
      // With 3 offsets there are 4 legs. k = 0.3 gives x = 1.2: leg 1, from the first offset to
      // the second, with a fifth of it done.
      double x = k * legs;
      size_t leg = std::min(legs - 1, static_cast<size_t>(x));
      Vec3 a = leg == 0 ? origin : Add(origin, offsets[leg - 1]);
      Vec3 b = leg < offsets.size() ? Add(origin, offsets[leg]) : origin;
      v = Lerp(a, b, static_cast<float>(x - leg));
    }
    set(snapping ? Snap(v) : v);
  }
};

// Plays child tweens and callbacks on one timeline. MoveTo splits the elapsed time into passes,
// and Sweep carries the playhead through one pass and gives each child an absolute time of its
// own.
struct SequenceTween : TweenBase {
  std::vector<SeqItem> items;  // by start time; equal times keep the order they were added
  // Start time of the tween added last, which is where Join puts the next one. Callbacks do not
  // change it.
  double last_at = 0;
  double playhead = -1;  // -1 = before the start, so callbacks at 0 fire

  void AddItem(SeqItem item) {
    auto pos = std::upper_bound(items.begin(), items.end(), item.at,
                                [](double at, const SeqItem& i) { return at < i.at; });
    // The sequence grows only if the item ends after the current end; an insert in the middle
    // leaves the duration as it is.
    duration = std::max(duration, item.at + item.span);
    items.insert(pos, std::move(item));
  }

  void KillChildren(bool fire) override {
    for (auto& item : items)
      if (item.tween) item.tween->KillNow(fire);
  }

  // Puts every started child back at its start, last first, without callbacks.
  void Rewind() {
    // When two children drive the same value, going last first lets the earliest one write last,
    // which leaves the value from before the sequence ran.
    for (size_t i = items.size(); i-- > 0;) {
      TweenBase* c = items[i].tween;
      if (c && !c->killed && !c->TargetAlive()) c->KillNow(false);
      if (c && !c->killed && c->touched) {
        c->GotoTotal(0, false);
        c->complete = false;  // an empty tween lands on its end at 0; it must finish again
      }
    }
    playhead = -1;
  }

  // Moves the playhead to `to`, visiting items by start time, or last first on the way back.
  // Returns false when this sequence was killed or moved by a callback; the caller must then
  // return without writing any state.
  bool Sweep(double to, bool fire, uint64_t serial) {
    double from = playhead;
    if (to >= from) {
      for (size_t i = 0; i < items.size(); ++i) {
        SeqItem& it = items[i];
        if (it.tween) {
          TweenBase* c = it.tween;
          if (c->killed || to < it.at) continue;
          // Already passed and finished in an earlier sweep. Moving it again would write its end
          // value over what a later child has set.
          if (from >= it.at + it.span && c->complete) continue;
          if (!c->TargetAlive()) {
            c->KillNow(false);
            continue;
          }
          // The cap puts a child that was jumped over on its exact end: a child at 1 with span 0.5
          // gets 0.5 when the playhead goes to 3.
          c->GotoTotal(std::min(to - it.at, it.span), fire);
        } else if (fire && from < it.at && it.at <= to) {
          // The range leaves out `from` and includes `to`. As the next sweep begins where this one
          // ends, a callback fires once per forward pass.
          std::function<void()> copy = it.callback;
          if (!Fire(copy, "tween sequence callback", serial)) return false;
        }
        if (Dead(serial)) return false;
      }
    } else {
      for (size_t i = items.size(); i-- > 0;) {
        SeqItem& it = items[i];
        if (it.tween) {
          TweenBase* c = it.tween;
          // Only what the playhead passes on its way back: later tweens are not reached,
          // earlier ones stay at their ends.
          if (c->killed || !c->touched || it.at > from || to >= it.at + it.span) continue;
          if (!c->TargetAlive()) {
            c->KillNow(false);
            continue;
          }
          // Going back before the child's start takes it to its own time 0, delay included.
          c->GotoTotal(std::clamp(to - it.at, 0.0, it.span), fire);
        } else if (fire && to <= it.at && it.at < from) {
          // On the way back the range leaves out the point where the playhead stands, so a
          // callback right at the turning point of a yoyo is not fired twice.
          std::function<void()> copy = it.callback;
          if (!Fire(copy, "tween sequence callback", serial)) return false;
        }
        if (Dead(serial)) return false;
      }
    }
    playhead = to;
    return true;
  }

  void MoveTo(double e, bool done, bool fire) override {
    uint64_t serial = move_serial;
    bool was_complete = complete;
    int prev_completed = completed_loops;
    // An earlier time is reached by rewinding everything and sweeping forward again from zero. A
    // nested sequence taken backward by a yoyo parent comes through here.
    if (e < elapsed - kTimeEpsilon || (e <= kTimeEpsilon && !done)) {
      Rewind();
      elapsed = 0;
      completed_loops = prev_completed = 0;
      complete = was_complete = false;
      // Nothing is swept at the very start, and the playhead stays at -1, so callbacks at time 0
      // wait for the first move past it.
      if (e <= kTimeEpsilon && !done) return;
    }
    // A sequence has no value of its own to add up, so Incremental plays as Restart.
    LoopType type = loop_type == LoopType::Incremental ? LoopType::Restart : loop_type;
    int last_loop;
    double last_pos;
    Locate(e, done, last_loop, last_pos);
    int loop = completed_loops;
    if (last_loop - loop > kMaxLoopsPerMove) {
      Rewind();
      loop = last_loop - kMaxLoopsPerMove;
      // A yoyo must resume on an even loop: the rewind has put the children at their starts, which
      // is where a forward pass begins.
      if (type == LoopType::Yoyo && loop % 2 == 1) --loop;
    }
    // Plays each missed pass to its end before the current one, so the callbacks in it fire. With
    // duration 1 and a move from 0.8 to 2.3, the sweeps go to 1, to 1 again and then to 0.3.
    for (;; ++loop) {
      bool last = loop >= last_loop;
      double pos = last ? last_pos : duration;
      // Odd yoyo passes run from the end to 0: duration 2 and pos 0.5 put the playhead at 1.5.
      double head = type == LoopType::Yoyo && loop % 2 == 1 ? duration - pos : pos;
      if (!Sweep(head, fire, serial)) return;
      if (last) break;
      completed_loops = loop + 1;
      if (fire && !Fire(on_step, "tween OnStepComplete", serial)) return;
      // A yoyo pass begins where the last one ended, so only Restart goes back to the start.
      if (type == LoopType::Restart) Rewind();
    }
    elapsed = e;
    completed_loops = done ? last_loop + 1 : last_loop;
    complete = done;
    if (!fire) return;
    if (!Fire(on_update, "tween OnUpdate", serial)) return;
    // The pass loop fires a step for each pass but the last. This adds the last one when the run
    // is done, and nothing if that pass was counted before.
    for (int i = std::max(prev_completed, completed_loops - 1); i < completed_loops && done; ++i)
      if (!Fire(on_step, "tween OnStepComplete", serial)) return;
    if (done && !was_complete) Finish(fire, serial);
  }
};

// Turns a handle into a tween. Gives null for slot 0, for a slot freed or used again since, and
// for a killed tween that still waits for Purge.
TweenBase* ResolveSlot(uint32_t slot, uint32_t generation) {
  Registry& r = R();
  if (slot == 0 || slot >= r.slots.size()) return nullptr;
  TweenBase* t = r.slots[slot].get();
  if (!t || t->generation != generation || t->killed) return nullptr;
  return t;
}

// Frees a tween and all it contains, children first, because the sequence's item list is the way
// to reach them. The slot number is read before the reset, which destroys t.
void FreeTree(TweenBase* t) {
  Registry& r = R();
  if (t->is_sequence) {
    for (auto& item : static_cast<SequenceTween*>(t)->items)
      if (item.tween) FreeTree(item.tween);
  }
  uint32_t slot = t->slot;
  ++r.generations[slot];
  r.free_slots.push_back(slot);
  r.slots[slot].reset();
}

// Reuses a freed slot or adds a new one, and lists the tween as a root. A tween that Adopt later
// puts in a sequence stays in the root list until Purge next has something to free.
template <class T>
T* NewTween() {
  Registry& r = R();
  auto owned = std::make_unique<T>();
  T* t = owned.get();
  uint32_t slot;
  if (!r.free_slots.empty()) {
    slot = r.free_slots.back();
    r.free_slots.pop_back();
    r.slots[slot] = std::move(owned);
  } else {
    slot = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back(std::move(owned));
    r.generations.push_back(0);
  }
  t->slot = slot;
  t->generation = r.generations[slot];
  r.roots.push_back(t);
  return t;
}

// Moves a root tween; a getter or setter that throws ends the tween with one error line.
void SafeGoto(TweenBase* t, double total, bool fire, bool force_done = false) {
  try {
    t->GotoTotal(total, fire, force_done);
  } catch (const std::exception& e) {
    Log::Error(std::string("tween: a value getter or setter threw, tween killed: ") + e.what());
    t->KillNow(false);
  } catch (...) {
    Log::Error("tween: a value getter or setter threw, tween killed");
    t->KillNow(false);
  }
}

// Jumps to the end with callbacks: a finite tween to the end of its last loop, an endless one to
// the end of its current loop. Children are left alone, since their sequence sets their time.
void CompleteNow(TweenBase* t) {
  if (t->killed || t->parent) return;
  if (!t->TargetAlive()) {
    t->KillNow(false);
    return;
  }
  double end = t->Loops() >= 0 ? t->delay + t->FullDuration() : t->total;
  SafeGoto(t, end, true, t->Loops() < 0);
}

// Shared by the value factories. The getter is not called here but when the tween starts or From
// is used. A negative duration becomes 0.
template <class T>
TweenRef MakeValue(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                   const Object* target) {
  Tweens::Hook();
  auto* t = NewTween<ValueTweener<T>>();
  t->get = std::move(getter);
  t->set = std::move(setter);
  t->end_value = end;
  t->duration = std::max(0.0f, duration);
  if (target) t->target = target->Id();
  return TweenRef(t->slot, t->generation);
}

// Used by the rect transform factories before they read anything from rt. False means no tween may
// be made for it.
bool CheckRect(const RectTransform* rt, const char* what) {
  if (rt && rt->Alive()) return true;
  Log::Warning(std::string("tween: ") + what + " on a missing rect transform, no tween made");
  return false;
}

// The accessors hold a bare pointer to rt. The factories also make rt the tween's target, and the
// target is checked before a tween is moved.
std::function<Vec3()> LocalPosGetter(RectTransform* rt) {
  return [rt] { return rt->localPosition(); };
}
std::function<void(Vec3)> LocalPosSetter(RectTransform* rt) {
  return [rt](Vec3 p) {
    rt->SetLocalPosition(p);
    rt->MarkChanged();
  };
}
// Anchored positions travel as Vec3 with z = 0, so paths and shakes need only one value type; the
// setter drops z again.
std::function<Vec3()> AnchorGetter(RectTransform* rt) {
  return [rt] { return Vec3{rt->anchoredPosition.x, rt->anchoredPosition.y, 0}; };
}
std::function<void(Vec3)> AnchorSetter(RectTransform* rt) {
  return [rt](Vec3 p) {
    rt->anchoredPosition = {p.x, p.y};
    rt->MarkChanged();
  };
}

TweenRef MakePath(RectTransform* rt, std::vector<Vec3> points, float duration, PathType type,
                  int resolution, std::function<Vec3()> get, std::function<void(Vec3)> set) {
  Tweens::Hook();
  auto* t = NewTween<PathTweener>();
  t->get = std::move(get);
  t->set = std::move(set);
  t->given = std::move(points);
  t->type = type;
  t->resolution = resolution;
  t->duration = std::max(0.0f, duration);
  t->target = rt->Id();
  return TweenRef(t->slot, t->generation);
}

TweenRef MakeShake(RectTransform* rt, float duration, float strength, int vibrato, float randomness,
                   bool snapping, bool fade_out, std::function<Vec3()> get,
                   std::function<void(Vec3)> set) {
  Tweens::Hook();
  auto* t = NewTween<ShakeTweener>();
  t->get = std::move(get);
  t->set = std::move(set);
  t->duration = std::max(0.0f, duration);
  t->strength = strength;
  t->vibrato = vibrato;
  t->randomness = randomness;
  t->snapping = snapping;
  t->fade_out = fade_out;
  // Gives each leg of the shake the same time. A later SetEase still replaces it.
  t->ease = Ease::Linear;
  t->target = rt->Id();
  return TweenRef(t->slot, t->generation);
}

// Runs once per loop update. It notes the frame, from which Tweens::Hook sees that the loop still
// calls it, and then works out both time steps.
void Tick() {
  Registry::Hook& h = R().hook;
  uint64_t frame = Time::frameCount();
  h.ran = true;
  h.last_run_frame = frame;
  h.last_frame_seen = std::max(h.last_frame_seen, frame);
  double dt = std::max(0.0, Time::deltaTime());
  double scale = Time::timeScale();
  double real = Time::realtimeSinceStartup();
  double unscaled;
  if (scale > 0) {
    // dt carries the time scale, so dividing takes it out again: 0.008 at scale 0.5 is 0.016 of
    // real time.
    unscaled = dt / scale;
  } else {
    // Frozen game time: real seconds between frames, bounded so a stall does not jump.
    unscaled = h.last_real >= 0 ? std::clamp(real - h.last_real, 0.0, 0.25) : 0.0;
  }
  // Stored on every frame, frozen or not, so the first frozen frame measures from the one before
  // it.
  h.last_real = real;
  Tweens::Update(dt, unscaled);
}

}  // namespace

void Purge() {
  Registry& r = R();
  if (r.pending.empty()) return;
  // Reads the tweens, so it must come before they are freed. Tweens that joined a sequence leave
  // the root list here too.
  std::erase_if(r.roots, [](TweenBase* t) { return t->killed || t->parent; });
  std::vector<TweenBase*> pending;
  // The list is taken out first, because destroying callbacks can run destructors of captured
  // objects, and those may kill further tweens.
  pending.swap(r.pending);
  for (TweenBase* t : pending) FreeTree(t);
}

}  // namespace tween_detail

using namespace tween_detail;

// ---------------------------------------------------------------------------------------------
// Handles

template <class Self>
TweenBase* TweenRefBase<Self>::Resolve() const {
  return ResolveSlot(slot_, generation_);
}

namespace {
// True means the caller must drop the request: the parent's item already holds the child's span,
// and play state belongs to the outermost sequence.
bool NestedWarning(TweenBase* t, const char* what) {
  if (!t->parent) return false;
  Log::Warning(std::string("tween: ") + what +
               " ignored on a tween inside a sequence; it follows its sequence");
  return true;
}
}  // namespace

template <class Self>
Self TweenRefBase<Self>::SetEase(Ease ease, float overshoot, float period) {
  if (auto* t = Resolve()) {
    t->ease = ease;
    t->overshoot = overshoot;
    t->period = period;
  }
  return self();
}

template <class Self>
Self TweenRefBase<Self>::SetDelay(float seconds) {
  if (auto* t = Resolve(); t && !NestedWarning(t, "SetDelay")) t->delay = std::max(0.0f, seconds);
  return self();
}

template <class Self>
Self TweenRefBase<Self>::SetLoops(int loops, LoopType type) {
  if (auto* t = Resolve(); t && !NestedWarning(t, "SetLoops")) {
    // All negative counts are stored as -1, meaning endless.
    t->loops = loops < 0 ? -1 : loops;
    t->loop_type = type;
  }
  return self();
}

template <class Self>
Self TweenRefBase<Self>::SetRelative(bool relative) {
  // Startup reads this flag, so it must be set before the tween's first move past its delay.
  if (auto* t = Resolve()) t->relative = relative;
  return self();
}

template <class Self>
Self TweenRefBase<Self>::From(bool relative) {
  if (auto* t = Resolve()) {
    // The getter and setter run below and may kill this tween; the scope keeps t allocated until
    // this call is done with it.
    Busy busy;
    // The first move past the delay fixes both ends, so they can no longer be swapped after it.
    if (t->started || t->touched || !t->TargetAlive()) {
      Log::Warning("tween: From on a tween that already started or lost its target, ignored");
    } else {
      bool ok = false;
      try {
        ok = t->SetupFrom(relative);
      } catch (const std::exception& e) {
        Log::Error(std::string("tween: a value getter or setter threw in From: ") + e.what());
        t->KillNow(false);
        return self();
      }
      if (!ok) Log::Warning("tween: From works only on value tweens, ignored");
    }
  }
  return self();
}

template <class Self>
Self TweenRefBase<Self>::SetSnapping(bool snapping) {
  if (auto* t = Resolve()) t->snapping = snapping;
  return self();
}

template <class Self>
Self TweenRefBase<Self>::SetUpdate(bool ignoreTimeScale) {
  // Only a root's flag counts: Update uses it to pick the step, and a child takes its time from
  // its sequence.
  if (auto* t = Resolve()) t->ignore_time_scale = ignoreTimeScale;
  return self();
}

template <class Self>
Self TweenRefBase<Self>::SetId(std::string id) {
  if (auto* t = Resolve()) t->id = std::move(id);
  return self();
}

template <class Self>
Self TweenRefBase<Self>::SetTarget(const Object* target) {
  // The target is also what Kill, Complete and IsTweening search by, so changing it changes which
  // calls find this tween.
  if (auto* t = Resolve()) t->target = target ? target->Id() : ObjectId{};
  return self();
}

template <class Self>
Self TweenRefBase<Self>::OnStart(std::function<void()> fn) {
  // Each event holds one callback; a second call replaces the first. The same goes for the setters
  // below.
  if (auto* t = Resolve()) t->on_start = std::move(fn);
  return self();
}
template <class Self>
Self TweenRefBase<Self>::OnUpdate(std::function<void()> fn) {
  if (auto* t = Resolve()) t->on_update = std::move(fn);
  return self();
}
template <class Self>
Self TweenRefBase<Self>::OnStepComplete(std::function<void()> fn) {
  if (auto* t = Resolve()) t->on_step = std::move(fn);
  return self();
}
template <class Self>
Self TweenRefBase<Self>::OnComplete(std::function<void()> fn) {
  if (auto* t = Resolve()) t->on_complete = std::move(fn);
  return self();
}
template <class Self>
Self TweenRefBase<Self>::OnKill(std::function<void()> fn) {
  if (auto* t = Resolve()) t->on_kill = std::move(fn);
  return self();
}

template <class Self>
Self TweenRefBase<Self>::Pause() {
  // The time reached is kept, so Play goes on from the same place.
  if (auto* t = Resolve(); t && !NestedWarning(t, "Pause")) t->playing = false;
  return self();
}

template <class Self>
Self TweenRefBase<Self>::Play() {
  if (auto* t = Resolve(); t && !NestedWarning(t, "Play")) t->playing = true;
  return self();
}

template <class Self>
Self TweenRefBase<Self>::Restart() {
  if (auto* t = Resolve(); t && !NestedWarning(t, "Restart")) {
    Busy busy;
    if (!t->TargetAlive()) {
      t->KillNow(false);
      return self();
    }
    // Goes back without callbacks to the start values captured the first time, and the delay then
    // runs again. The tween still counts as touched, so it cannot be added to a sequence
    // afterwards.
    if (t->touched) SafeGoto(t, 0, false);
    t->total = 0;
    t->playing = true;
  }
  return self();
}

template <class Self>
void TweenRefBase<Self>::Complete() {
  if (auto* t = Resolve(); t && !NestedWarning(t, "Complete")) {
    Busy busy;
    CompleteNow(t);
  }
}

template <class Self>
void TweenRefBase<Self>::Kill(bool complete) {
  if (auto* t = Resolve()) {
    Busy busy;
    if (complete && !t->parent) CompleteNow(t);
    // Completing a root normally kills it already, and this call then returns at once. It matters
    // when OnComplete restarted the tween, when the tween is a child, or when no completion was
    // asked for.
    t->KillNow(true);
  }
}

template <class Self>
bool TweenRefBase<Self>::IsActive() const {
  return Resolve() != nullptr;
}

template <class Self>
bool TweenRefBase<Self>::IsPlaying() const {
  TweenBase* t = Resolve();
  if (!t) return false;
  while (t->parent) t = t->parent;
  // The outermost sequence decides, since Pause and Play are ignored on children. A tween still in
  // its delay counts as playing.
  return t->playing;
}

template <class Self>
bool TweenRefBase<Self>::IsComplete() const {
  TweenBase* t = Resolve();
  // A finished root is killed right after its OnComplete and then resolves to nothing, so this is
  // false for it from there on. A finished child still gives true.
  return t && t->complete;
}

template <class Self>
float TweenRefBase<Self>::Elapsed(bool includeLoops) const {
  TweenBase* t = Resolve();
  if (!t) return 0;
  if (includeLoops) return static_cast<float>(t->elapsed);
  // The remainder below would be 0 at the end of the last loop, so a complete tween reports its
  // full duration.
  if (t->complete) return static_cast<float>(t->duration);
  if (t->duration <= kTimeEpsilon) return 0;
  // Time within the current loop: 2.3 s elapsed with a duration of 1 gives 0.3.
  return static_cast<float>(std::fmod(t->elapsed, t->duration));
}

template <class Self>
float TweenRefBase<Self>::Duration(bool includeLoops) const {
  TweenBase* t = Resolve();
  if (!t) return 0;
  if (!includeLoops) return static_cast<float>(t->duration);
  // An endless tween reports the largest float rather than infinity.
  if (t->Loops() < 0) return std::numeric_limits<float>::max();
  return static_cast<float>(t->FullDuration());
}

template <class Self>
int TweenRefBase<Self>::CompletedLoops() const {
  TweenBase* t = Resolve();
  return t ? t->completed_loops : 0;
}

// The member bodies above are templates defined in this source file, so other files can link to
// them only through these instantiations.
template class TweenRefBase<TweenRef>;
template class TweenRefBase<SequenceRef>;

// ---------------------------------------------------------------------------------------------
// Sequences

namespace {

// Gives the sequence only while it has not moved. After that, the playhead and the children's
// states depend on a fixed item list.
SequenceTween* Editable(TweenBase* t) {
  if (!t || !t->is_sequence) return nullptr;
  if (t->touched) {
    Log::Warning("tween: a sequence cannot change once it has started");
    return nullptr;
  }
  return static_cast<SequenceTween*>(t);
}

bool Adopt(SequenceTween* seq, TweenRef ref, double at) {
  TweenBase* c = ResolveSlot(ref.slot(), ref.generation());
  const char* problem = nullptr;
  if (!c) {
    problem = "it has ended";
  } else if (c->parent) {
    problem = "it is already in a sequence";
  } else if (c->touched) {
    problem = "it has already started";
  } else {
    // Walks from the sequence up through its parents. Adding one of these would close a circle,
    // and the recursive walks over the tree would not end.
    for (TweenBase* p = seq; p; p = p->parent)
      if (p == c) problem = "it would contain itself";
  }
  if (problem) {
    Log::Warning(std::string("tween: cannot add a tween to a sequence: ") + problem);
    return false;
  }
  if (c->Loops() < 0) {
    Log::Warning("tween: an endless tween inside a sequence plays once");
    c->loops = 1;
  }
  c->parent = seq;
  seq->last_at = at;
  // The span is measured here once, so a child's delay and loops must be set before it is added;
  // later changes to them are refused with a warning.
  seq->AddItem(SeqItem{at, c->Span(), c, {}});
  return true;
}

}  // namespace

SequenceRef SequenceRef::Append(TweenRef t) {
  // The duration includes appended intervals, so the tween starts after those as well.
  if (auto* s = Editable(Resolve())) Adopt(s, t, s->duration);
  return *this;
}

SequenceRef SequenceRef::Join(TweenRef t) {
  // Starts together with the tween added last, wherever that one was placed.
  if (auto* s = Editable(Resolve())) Adopt(s, t, s->last_at);
  return *this;
}

SequenceRef SequenceRef::Insert(float at, TweenRef t) {
  if (auto* s = Editable(Resolve())) Adopt(s, t, std::max(0.0f, at));
  return *this;
}

SequenceRef SequenceRef::AppendInterval(float seconds) {
  // Only moves the end. The next Append starts later, or the sequence just waits there if nothing
  // follows.
  if (auto* s = Editable(Resolve())) s->duration += std::max(0.0f, seconds);
  return *this;
}

SequenceRef SequenceRef::PrependInterval(float seconds) {
  if (auto* s = Editable(Resolve())) {
    double d = std::max(0.0f, seconds);
    // Moving all items by the same amount keeps them sorted: items at 0 and 1 with an interval of
    // 0.5 go to 0.5 and 1.5.
    for (auto& item : s->items) item.at += d;
    s->duration += d;
    s->last_at += d;
  }
  return *this;
}

SequenceRef SequenceRef::AppendCallback(std::function<void()> fn) {
  if (auto* s = Editable(Resolve())) s->AddItem(SeqItem{s->duration, 0, nullptr, std::move(fn)});
  return *this;
}

SequenceRef SequenceRef::InsertCallback(float at, std::function<void()> fn) {
  if (auto* s = Editable(Resolve()))
    s->AddItem(SeqItem{std::max(0.0f, at), 0, nullptr, std::move(fn)});
  return *this;
}

// ---------------------------------------------------------------------------------------------
// Factories

TweenRef Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration) {
  // No target is tied to the tween, so the caller must either call SetTarget or kill it before
  // anything the two functions refer to goes away.
  return MakeValue<float>(std::move(getter), std::move(setter), end, duration, nullptr);
}
TweenRef Tweens::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                    float duration) {
  return MakeValue<Vec2>(std::move(getter), std::move(setter), end, duration, nullptr);
}
TweenRef Tweens::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                    float duration) {
  return MakeValue<Vec3>(std::move(getter), std::move(setter), end, duration, nullptr);
}
TweenRef Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                    float duration) {
  return MakeValue<Color>(std::move(getter), std::move(setter), end, duration, nullptr);
}

TweenRef Tweens::Scale(RectTransform* rt, float uniform, float duration) {
  return Scale(rt, Vec3{uniform, uniform, uniform}, duration);
}

TweenRef Tweens::Scale(RectTransform* rt, Vec3 scale, float duration) {
  if (!CheckRect(rt, "Scale")) return {};
  return MakeValue<Vec3>([rt] { return rt->localScale; },
                         [rt](Vec3 v) {
                           rt->localScale = v;
                           rt->MarkChanged();
                         },
                         scale, duration, rt);
}

namespace {
// The member pointer lets one function serve all three axes. Only that component is written, so
// tweens on different axes of one transform can run side by side.
TweenRef ScaleAxis(RectTransform* rt, float value, float duration, float Vec3::*axis) {
  if (!CheckRect(rt, "Scale")) return {};
  return MakeValue<float>([rt, axis] { return rt->localScale.*axis; },
                          [rt, axis](float v) {
                            rt->localScale.*axis = v;
                            rt->MarkChanged();
                          },
                          value, duration, rt);
}
TweenRef LocalAxis(RectTransform* rt, float value, float duration, float Vec3::*axis) {
  if (!CheckRect(rt, "LocalMove")) return {};
  return MakeValue<float>([rt, axis] { return rt->localPosition().*axis; },
                          [rt, axis](float v) {
                            // The position is read anew for each set, so the other two axes keep
                            // what other code has written to them.
                            Vec3 p = rt->localPosition();
                            p.*axis = v;
                            rt->SetLocalPosition(p);
                            rt->MarkChanged();
                          },
                          value, duration, rt);
}
TweenRef AnchorAxis(RectTransform* rt, float value, float duration, float Vec2::*axis) {
  if (!CheckRect(rt, "AnchorPos")) return {};
  return MakeValue<float>([rt, axis] { return rt->anchoredPosition.*axis; },
                          [rt, axis](float v) {
                            rt->anchoredPosition.*axis = v;
                            rt->MarkChanged();
                          },
                          value, duration, rt);
}
}  // namespace

TweenRef Tweens::ScaleX(RectTransform* rt, float x, float duration) {
  return ScaleAxis(rt, x, duration, &Vec3::x);
}
TweenRef Tweens::ScaleY(RectTransform* rt, float y, float duration) {
  return ScaleAxis(rt, y, duration, &Vec3::y);
}
TweenRef Tweens::ScaleZ(RectTransform* rt, float z, float duration) {
  return ScaleAxis(rt, z, duration, &Vec3::z);
}

TweenRef Tweens::LocalMove(RectTransform* rt, Vec3 position, float duration) {
  if (!CheckRect(rt, "LocalMove")) return {};
  return MakeValue<Vec3>(LocalPosGetter(rt), LocalPosSetter(rt), position, duration, rt);
}
TweenRef Tweens::LocalMoveX(RectTransform* rt, float x, float duration) {
  return LocalAxis(rt, x, duration, &Vec3::x);
}
TweenRef Tweens::LocalMoveY(RectTransform* rt, float y, float duration) {
  return LocalAxis(rt, y, duration, &Vec3::y);
}

TweenRef Tweens::AnchorPos(RectTransform* rt, Vec2 position, float duration) {
  if (!CheckRect(rt, "AnchorPos")) return {};
  return MakeValue<Vec2>([rt] { return rt->anchoredPosition; },
                         [rt](Vec2 v) {
                           rt->anchoredPosition = v;
                           rt->MarkChanged();
                         },
                         position, duration, rt);
}
TweenRef Tweens::AnchorPosX(RectTransform* rt, float x, float duration) {
  return AnchorAxis(rt, x, duration, &Vec2::x);
}
TweenRef Tweens::AnchorPosY(RectTransform* rt, float y, float duration) {
  return AnchorAxis(rt, y, duration, &Vec2::y);
}

TweenRef Tweens::RotateZ(RectTransform* rt, float degrees, float duration, RotateMode mode) {
  if (!CheckRect(rt, "RotateZ")) return {};
  Hook();
  // Built here rather than by MakeValue, which would create a plain ValueTweener without the
  // rotate mode.
  auto* t = NewTween<RotateTweener>();
  t->get = [rt] { return rt->localRotationZ; };
  t->set = [rt](float v) {
    rt->localRotationZ = v;
    rt->MarkChanged();
  };
  t->end_value = degrees;
  t->mode = mode;
  t->duration = std::max(0.0f, duration);
  t->target = rt->Id();
  return TweenRef(t->slot, t->generation);
}

TweenRef Tweens::SizeDelta(RectTransform* rt, Vec2 size, float duration) {
  if (!CheckRect(rt, "SizeDelta")) return {};
  return MakeValue<Vec2>([rt] { return rt->sizeDelta; },
                         [rt](Vec2 v) {
                           rt->sizeDelta = v;
                           rt->MarkChanged();
                         },
                         size, duration, rt);
}

TweenRef Tweens::LocalPath(RectTransform* rt, std::vector<Vec3> points, float duration,
                           PathType type, int resolution) {
  if (!CheckRect(rt, "LocalPath")) return {};
  return MakePath(rt, std::move(points), duration, type, resolution, LocalPosGetter(rt),
                  LocalPosSetter(rt));
}

TweenRef Tweens::AnchorPath(RectTransform* rt, std::vector<Vec2> points, float duration,
                            PathType type, int resolution) {
  if (!CheckRect(rt, "AnchorPath")) return {};
  std::vector<Vec3> p3;
  p3.reserve(points.size());
  for (Vec2 p : points) p3.push_back({p.x, p.y, 0});
  return MakePath(rt, std::move(p3), duration, type, resolution, AnchorGetter(rt),
                  AnchorSetter(rt));
}

TweenRef Tweens::ShakeLocalPosition(RectTransform* rt, float duration, float strength, int vibrato,
                                    float randomness, bool snapping, bool fadeOut) {
  if (!CheckRect(rt, "ShakeLocalPosition")) return {};
  return MakeShake(rt, duration, strength, vibrato, randomness, snapping, fadeOut,
                   LocalPosGetter(rt), LocalPosSetter(rt));
}

TweenRef Tweens::ShakeAnchorPos(RectTransform* rt, float duration, float strength, int vibrato,
                                float randomness, bool snapping, bool fadeOut) {
  if (!CheckRect(rt, "ShakeAnchorPos")) return {};
  return MakeShake(rt, duration, strength, vibrato, randomness, snapping, fadeOut, AnchorGetter(rt),
                   AnchorSetter(rt));
}

SequenceRef Tweens::Sequence() {
  Hook();
  auto* t = NewTween<SequenceTween>();
  // The casts to SequenceTween elsewhere rely on this flag, so it must be set before the handle is
  // given out.
  t->is_sequence = true;
  return SequenceRef(t->slot, t->generation);
}

// ---------------------------------------------------------------------------------------------
// Global controls

namespace {
// Visits live tweens, roots first and then what their sequences hold, in order. Tweens made by
// the callbacks of ended ones are left alone.
template <class Match>
int KillIn(TweenBase* t, Match& match, bool complete) {
  if (t->killed) return 0;
  // A match takes the whole tree below it along but counts as one. A child that matches is killed
  // without being completed, even when completion was asked for.
  if (match(t)) {
    if (complete && !t->parent) CompleteNow(t);
    t->KillNow(true);
    return 1;
  }
  int n = 0;
  if (t->is_sequence) {
    auto* seq = static_cast<SequenceTween*>(t);
    // OnKill may add items to a sequence that has not started. The count is fixed beforehand and
    // the items are read by index, because the vector may move.
    size_t count = seq->items.size();
    for (size_t i = 0; i < count && i < seq->items.size(); ++i)
      if (TweenBase* c = seq->items[i].tween) n += KillIn(c, match, complete);
  }
  return n;
}

template <class Match>
int KillMatching(Match match, bool complete) {
  Registry& r = R();
  Busy busy;
  int n = 0;
  // Callbacks can add roots but not remove them: Purge waits for the Busy scope to close. Indexing
  // up to the old count therefore stays valid.
  size_t count = r.roots.size();
  for (size_t i = 0; i < count; ++i) {
    TweenBase* t = r.roots[i];
    if (!t->parent) n += KillIn(t, match, complete);
  }
  return n;
}

// A sequence counts as working on the object if it or any live tween inside it has that target.
bool AnyIn(const TweenBase* t, ObjectId id) {
  if (t->killed) return false;
  if (t->target == id) return true;
  if (t->is_sequence)
    for (const auto& item : static_cast<const SequenceTween*>(t)->items)
      if (item.tween && AnyIn(item.tween, id)) return true;
  return false;
}
}  // namespace

int Tweens::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  ObjectId id = target->Id();
  // A match inside a sequence ends alone; the sequence plays on and skips it.
  return KillMatching([id](TweenBase* t) { return t->target == id; }, complete);
}

int Tweens::KillById(std::string_view id, bool complete) {
  // A tween without an id is passed over, even when the given id is empty as well.
  return KillMatching([id](TweenBase* t) { return !t->id.empty() && t->id == id; }, complete);
}

int Tweens::KillAll(bool complete) {
  // Matches the roots only; their children go with them and are not counted.
  return KillMatching([](TweenBase* t) { return t->parent == nullptr; }, complete);
}

int Tweens::Complete(const Object* target) {
  if (!target) return 0;
  ObjectId id = target->Id();
  Registry& r = R();
  Busy busy;
  int n = 0;
  size_t count = r.roots.size();
  for (size_t i = 0; i < count; ++i) {
    TweenBase* t = r.roots[i];
    // Only roots can be completed this way. A child with this target is left to its sequence.
    if (t->killed || t->parent || t->target != id) continue;
    CompleteNow(t);
    ++n;
  }
  return n;
}

bool Tweens::IsTweening(const Object* target) {
  if (!target) return false;
  ObjectId id = target->Id();
  for (TweenBase* t : R().roots)
    if (!t->parent && AnyIn(t, id)) return true;
  return false;
}

std::string Tweens::ActiveDescription() {
  std::string out;
  int shown = 0, more = 0;
  for (TweenBase* t : R().roots) {
    if (t->killed || t->parent || !t->TargetAlive()) continue;
    // Names the first four and only counts the rest, so six active roots end in "and 2 more".
    if (shown == 4) {
      ++more;
      continue;
    }
    std::string what = t->is_sequence ? "sequence" : "tween";
    Object* o = ResolveObject(t->target);
    if (auto* c = dynamic_cast<Component*>(o))
      what += " of '" + c->name() + "'";
    else if (auto* g = dynamic_cast<GameObject*>(o))
      what += " of '" + g->name() + "'";
    if (!t->id.empty()) what += " id '" + t->id + "'";
    what += " " + std::to_string(t->duration) + " s x " + std::to_string(t->loops);
    out += (out.empty() ? "" : ", ") + what;
    ++shown;
  }
  if (more) out += " and " + std::to_string(more) + " more";
  return out;
}

// Counts roots whose target is alive. Paused ones are included, so they also keep the busy probe
// reporting work.
int Tweens::ActiveCount() {
  int n = 0;
  for (TweenBase* t : R().roots)
    if (!t->killed && !t->parent && t->TargetAlive()) ++n;
  return n;
}

void Tweens::Update(double dt, double unscaledDt) {
  Registry& r = R();
  Busy busy;
  dt = std::max(0.0, dt);
  unscaledDt = std::max(0.0, unscaledDt);
  size_t count = r.roots.size();  // tweens made during this update start next time
  for (size_t i = 0; i < count; ++i) {
    TweenBase* t = r.roots[i];
    // Checked for each entry in turn, because a callback of an earlier tween may have killed this
    // one or put it in a sequence.
    if (t->killed || t->parent) continue;
    if (!t->TargetAlive()) {
      t->KillNow(false);
      continue;
    }
    if (!t->playing) continue;
    SafeGoto(t, t->total + (t->ignore_time_scale ? unscaledDt : dt), true);
  }
}

// Called by the factories, so the loop drives tweens from the first one on. It returns early when
// the hook in place still works, and otherwise registers a new hook and probe.
void Tweens::Hook() {
  Registry::Hook& h = R().hook;
  Loop& loop = Loop::Get();
  const Clock* clock = &loop.clock();
  uint64_t frame = Time::frameCount();
  // The hook counts as lost when it was not registered yet, the loop has another clock, the frame
  // count went backwards, or it missed more than two frames. If it last ran in frame 10, a call in
  // frame 12 keeps it and one in frame 13 replaces it.
  bool lost = !h.registered || clock != h.clock || frame < h.last_frame_seen ||
              (!h.ran && frame > h.registered_frame + 2) || (h.ran && frame > h.last_run_frame + 2);
  h.last_frame_seen = std::max(h.last_frame_seen, frame);
  if (!lost) return;
  // A stale hook left in a loop that was not reset sees a newer generation and does nothing.
  uint64_t generation = ++h.generation;
  loop.AddUpdateHook("tweens", [generation] {
    if (R().hook.generation == generation) Tick();
  });
  // A running tween (delays included) needs every frame; none lets the loop idle.
  loop.AddBusyProbe(
      "tweens",
      [generation] { return R().hook.generation == generation && ActiveCount() > 0; },
      [] { return ActiveDescription(); });
  h.registered = true;
  h.clock = clock;
  h.registered_frame = frame;
  h.last_frame_seen = frame;
  // Until Tick runs once, the allowance counts from the frame of registration.
  h.ran = false;
  h.last_real = -1;
}

void Tweens::Reset() {
  Registry& r = R();
  {
    // The inner block ends this scope before the hook state is replaced, so the tweens are freed
    // there unless an outer scope is still open.
    Busy busy;
    // Children are left out because KillNow on their sequence reaches them. The kills are silent:
    // no OnKill runs.
    for (auto& t : r.slots)
      if (t && !t->parent) t->KillNow(false);
  }
  Registry::Hook fresh;
  fresh.generation = r.hook.generation + 1;  // the old hook, if still in a loop, goes quiet
  // The fresh state counts as not registered, so the next factory call adds the hook again.
  r.hook = fresh;
  r.rng.seed(kDefaultSeed);
}

void Tweens::SeedRandom(uint32_t seed) {
  // Shakes draw their angles when they start, not when they are made, so this also affects shakes
  // that are still waiting.
  R().rng.seed(seed);
}

}  // namespace brelm::engine
