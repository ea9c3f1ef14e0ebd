#pragma once
// Tweens: values that move over time towards an end value, driven by the frame loop's clock.
//
// A tween changes a value through a getter and a setter. Its start value is read when it starts
// (after its delay), so a tween made while another runs on the same value takes over from where
// the value stands. A tween may have a target object, kept as a weak handle: once the target is
// destroyed its tweens die silently (no callback runs, the setter is never called again).
// Ready-made tweens on RectTransform use the transform as their target.
//
//   Tweens::Kill(rect);                                   // stop what runs, without completing
//   rect->localScale = {0.7f, 0.7f, 0.7f};
//   Tweens::Scale(rect, Vec3{1.02f, 1.02f, 0}, 0.2f).OnComplete([rect] {
//     Tweens::Scale(rect, Vec3{1, 1, 0}, 0.1f);
//   });
//   Tweens::RotateZ(spinner, -360, 2, RotateMode::FastBeyond360)
//       .SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
//   auto seq = Tweens::Sequence();
//   seq.Append(Tweens::AnchorPosY(bar, 0, 0.5f)).AppendInterval(0.2f).AppendCallback(done);
//
// Handles (TweenRef, SequenceRef) are small values; every call on a handle whose tween has ended
// or was killed does nothing (queries answer false / 0).
//
// Everything runs on the main thread. Callbacks run inside Guard (loop.h); they may start, kill
// or complete any tween, their own included.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"

namespace brelm::engine {

// Easing curves. The numbering is fixed: layouts and tables store an ease as its number
// (27 = OutBack). Unset means the default ease.
enum class Ease : int {
  Unset = 0,
  Linear = 1,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;

// The ease of every tween that does not choose one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kElasticPeriod = 0.3f;  // InOutElastic uses 1.5 times this

// Eased progress for linear progress t (clamped to 0..1). Back and elastic curves leave 0..1 in
// between; every curve gives 0 at t = 0 and 1 at t = 1, except flash curves with an even number
// of flashes, which end at 0.
//   overshoot: Back overshoot (default 1.70158); Elastic amplitude (values below 1 count as 1);
//              Flash curves: the number of flashes, rounded, at least 1 (default 1).
//   period:    Elastic period (default 0.3, or 0.45 for InOutElastic); Flash curves: how much
//              the flashes shrink towards the final value over time, 0 (none, default) to 1.
// A negative overshoot or period means "the default".
// Flash curves split the time into N equal steps that go start -> end, end -> start, and so on;
// within each step the progress is linear (Flash), quadratic in (InFlash), quadratic out
// (OutFlash) or quadratic in-out (InOutFlash). With one flash, OutFlash is OutQuad.
float EaseValue(Ease ease, float t, float overshoot = -1, float period = -1);

// "OutBack" -> Ease::OutBack. An unknown name logs a warning and gives Ease::Unset (the default).
Ease EaseFromName(std::string_view name);
// Ease from its stored number; a number out of range logs a warning and gives Ease::Unset.
Ease EaseFromIndex(int index);
const char* EaseName(Ease ease);  // "OutBack"; "Unset" for Unset

enum class LoopType {
  Restart,      // every loop plays from the start value
  Yoyo,         // loops alternate forwards and backwards
  Incremental,  // every loop starts where the last ended (value moves on by the change each loop)
};

enum class RotateMode {
  Fast,           // to the end angle along the shortest way (at most 180 degrees)
  FastBeyond360,  // from the start angle to exactly the end angle: -360 from 0 is a full turn
  Add,            // by the given amount from the start angle
};

enum class PathType { Linear, CatmullRom };

namespace tween_detail {
struct TweenBase;
}

// Settings and controls shared by tweens and sequences. Setters return the handle so that they
// chain. Change a tween's settings before it is added to a sequence.
template <class Self>
class TweenRefBase {
 public:
  // ---- settings ----
  Self SetEase(Ease ease, float overshoot = -1, float period = -1);
  // Seconds of waiting before the tween starts and reads its start value. Sequences wait too.
  Self SetDelay(float seconds);
  // loops = number of plays (1 = once); -1 = for ever. Inside a sequence, -1 counts as 1.
  // Sequences treat Incremental as Restart.
  Self SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is an offset from the start value (read when the tween starts).
  Self SetRelative(bool relative = true);
  // Plays from the given end value back to the current value. The value jumps to the given end
  // value at once (not after the delay). With `relative`, the given value is an offset.
  // Tweens of a getter and setter only (not paths, shakes or sequences).
  Self From(bool relative = false);
  // Every value written is rounded to whole units.
  Self SetSnapping(bool snapping = true);
  // true: real time, unaffected by Time::timeScale (root tweens; nested ones follow their
  // sequence).
  Self SetUpdate(bool ignoreTimeScale);
  Self SetId(std::string id);
  // A destroyed target kills the tween silently; Tweens::Kill(target) and friends find it.
  Self SetTarget(const Object* target);

  // ---- callbacks (each replaces the previous one of its kind) ----
  Self OnStart(std::function<void()> fn);         // once, when the delay is over
  Self OnUpdate(std::function<void()> fn);        // after each change of the value
  Self OnStepComplete(std::function<void()> fn);  // at the end of every loop
  Self OnComplete(std::function<void()> fn);      // at the end of the last loop
  Self OnKill(std::function<void()> fn);          // when the tween ends, completed or killed

  // ---- controls (root tweens; a tween inside a sequence follows its sequence) ----
  Self Pause();
  Self Play();
  // Back to the start values captured at the first start (not read again), delay included.
  Self Restart();
  // Jumps to the end value (end of the current loop for endless tweens), runs OnComplete, ends.
  void Complete();
  // Ends the tween; with `complete`, first as Complete() does. A killed tween keeps its value.
  // A tween inside a sequence is skipped from then on; the sequence goes on.
  void Kill(bool complete = false);

  // ---- queries ----
  bool IsActive() const;    // not yet ended or killed
  bool IsPlaying() const;   // active, not paused (delay counts as playing)
  bool IsComplete() const;  // reached its end (only while active, i.e. inside a sequence)
  // Seconds played since the delay ended; with includeLoops false, within the current loop.
  float Elapsed(bool includeLoops = true) const;
  // Seconds of one loop; with includeLoops, of all loops (a very large number for endless ones).
  float Duration(bool includeLoops = false) const;
  int CompletedLoops() const;

  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }
  explicit operator bool() const { return IsActive(); }

 protected:
  TweenRefBase() = default;
  TweenRefBase(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
  tween_detail::TweenBase* Resolve() const;
  Self& self() { return static_cast<Self&>(*this); }

  uint32_t slot_ = 0;  // 0 = none
  uint32_t generation_ = 0;
};

class TweenRef : public TweenRefBase<TweenRef> {
 public:
  TweenRef() = default;
  TweenRef(uint32_t slot, uint32_t generation) : TweenRefBase(slot, generation) {}
  friend bool operator==(const TweenRef& a, const TweenRef& b) {
    return a.slot_ == b.slot_ && a.generation_ == b.generation_;
  }
};

// A timeline of tweens, intervals and callbacks; it owns the tweens added to it. Add to it only
// before it starts (the first frame after it was made). A tween can be added only once, only
// while it has not started and is not in another sequence; a refused add logs a warning.
// A tween in a sequence reads its start value when the timeline reaches it. The timeline runs
// linearly (SetEase has no effect on it); callbacks run whenever the playhead passes them, also
// backwards in a yoyo loop.
class SequenceRef : public TweenRefBase<SequenceRef> {
 public:
  SequenceRef() = default;
  SequenceRef(uint32_t slot, uint32_t generation) : TweenRefBase(slot, generation) {}
  operator TweenRef() const { return TweenRef(slot_, generation_); }

  SequenceRef Append(TweenRef t);            // after everything so far
  SequenceRef Join(TweenRef t);              // at the start of the last added tween
  SequenceRef Insert(float at, TweenRef t);  // at `at` seconds from the sequence's start
  SequenceRef AppendInterval(float seconds);
  SequenceRef PrependInterval(float seconds);  // moves everything later
  SequenceRef AppendCallback(std::function<void()> fn);
  SequenceRef InsertCallback(float at, std::function<void()> fn);
};

// Tween factories and global controls. Every tween made here starts playing at the next tween
// update (the frame loop's update hook).
class Tweens {
 public:
  // ---- a value through a getter and a setter ----
  static TweenRef To(std::function<float()> getter, std::function<void(float)> setter, float end,
                     float duration);
  static TweenRef To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                     float duration);
  static TweenRef To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                     float duration);
  static TweenRef To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                     float duration);

  // ---- RectTransform (target = the transform) ----
  static TweenRef Scale(RectTransform* rt, float uniform, float duration);  // x, y and z
  static TweenRef Scale(RectTransform* rt, Vec3 scale, float duration);
  static TweenRef ScaleX(RectTransform* rt, float x, float duration);
  static TweenRef ScaleY(RectTransform* rt, float y, float duration);
  static TweenRef ScaleZ(RectTransform* rt, float z, float duration);
  static TweenRef LocalMove(RectTransform* rt, Vec3 position, float duration);
  static TweenRef LocalMoveX(RectTransform* rt, float x, float duration);
  static TweenRef LocalMoveY(RectTransform* rt, float y, float duration);
  static TweenRef AnchorPos(RectTransform* rt, Vec2 position, float duration);
  static TweenRef AnchorPosX(RectTransform* rt, float x, float duration);
  static TweenRef AnchorPosY(RectTransform* rt, float y, float duration);
  // Local z rotation in degrees (counter-clockwise).
  static TweenRef RotateZ(RectTransform* rt, float degrees, float duration,
                          RotateMode mode = RotateMode::Fast);
  static TweenRef SizeDelta(RectTransform* rt, Vec2 size, float duration);
  // Moves through `points`, starting from the position at the start, at an even speed along the
  // path. Catmull-Rom segments are measured with `resolution` samples each.
  static TweenRef LocalPath(RectTransform* rt, std::vector<Vec3> points, float duration,
                            PathType type = PathType::Linear, int resolution = 10);
  static TweenRef AnchorPath(RectTransform* rt, std::vector<Vec2> points, float duration,
                             PathType type = PathType::Linear, int resolution = 10);
  // Shakes the position in x and y around where it stands at the start and ends exactly there.
  // vibrato = shakes per second; randomness = degrees (0..180) by which each shake may turn away
  // from the direction opposite to the previous one; fadeOut shrinks the shakes to nothing.
  // Linear by default. The offsets come from the tween random source (SeedRandom).
  static TweenRef ShakeLocalPosition(RectTransform* rt, float duration, float strength = 100,
                                     int vibrato = 10, float randomness = 90, bool snapping = false,
                                     bool fadeOut = true);
  static TweenRef ShakeAnchorPos(RectTransform* rt, float duration, float strength = 100,
                                 int vibrato = 10, float randomness = 90, bool snapping = false,
                                 bool fadeOut = true);

  static SequenceRef Sequence();

  // ---- controls over many tweens (nested ones included unless said otherwise) ----
  // Ends every tween of `target`; without `complete` no OnComplete runs and values stay where
  // they are. Nested tweens are only skipped, never completed. Returns how many ended.
  static int Kill(const Object* target, bool complete = false);
  static int KillById(std::string_view id, bool complete = false);
  static int KillAll(bool complete = false);
  // Completes the root tweens of `target` (see TweenRef::Complete). Returns how many.
  static int Complete(const Object* target);
  // Any active tween (paused ones too) of `target`.
  static bool IsTweening(const Object* target);
  // Active root tweens (a sequence counts once), not counting those of destroyed targets.
  static int ActiveCount();
  // The running tweens in words (target, id, duration and loops; the first few), for traces.
  static std::string ActiveDescription();

  // ---- driving ----
  // Advances every root tween: dt = game seconds, unscaledDt = real seconds (for SetUpdate(true)).
  // The loop hook calls this; tests may call it directly.
  static void Update(double dt, double unscaledDt);
  // Registers Update as the loop's update hook (reading Time::deltaTime). Tween factories call it;
  // it notices a reset or replaced loop and registers again.
  static void Hook();
  // Tests: kill every tween silently and forget the loop hook.
  static void Reset();
  // The random source of shakes.
  static void SeedRandom(uint32_t seed);
};

}  // namespace brelm::engine
