#pragma once
// Small stand-ins for particles and skeletal animation: they keep the timing the game relies on
// (durations, loops, completion and named user events) and draw something simple. And a line
// renderer through world positions.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"

namespace brelm::engine {

// A polyline of world positions (or local ones with useWorldSpace off), drawn as quads.
class LineRenderer : public Graphic {
 public:
  bool useWorldSpace = true;
  float startWidth = 8, endWidth = 8;
  std::string TypeName() const override { return "LineRenderer"; }
  std::unique_ptr<Component> Clone() const override;
  int positionCount() const { return int(points_.size()); }
  void SetPositionCount(int n);
  void SetPosition(int i, Vec3 p);
  Vec3 GetPosition(int i) const;
  void SetPositions(const std::vector<Vec3>& ps);
  void OnPopulateMesh(VertexHelper& vh) override;
  uint64_t DrawHash() const override;

 private:
  std::vector<Vec3> points_;
};

// Bursts of soft dots that rise and fade. `duration` seconds per cycle; `loop` repeats.
class ParticleSystem : public Graphic {
 public:
  float duration = 1.0f;
  bool loop = false;
  bool playOnAwake = true;
  int count = 12;
  float speed = 300;     // design units per second
  float startSize = 24;  // design units
  Color startColor{1, 0.85f, 0.3f, 1};
  UIEvent<> onStopped;

  ParticleSystem();
  std::string TypeName() const override { return "ParticleSystem"; }
  std::unique_ptr<Component> Clone() const override;
  void Play();
  void Stop();
  void Clear() { Stop(); }
  bool isPlaying() const { return playing_; }
  float time() const { return float(elapsed_); }
  void OnPopulateMesh(VertexHelper& vh) override;
  uint64_t DrawHash() const override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  bool playing_ = false;
  double elapsed_ = 0;
  uint32_t seed_ = 1;
};

// One named animation of a skeleton: its length and its user events.
struct SkeletonAnimationInfo {
  std::string name;
  float duration = 1.0f;
  struct Event {
    std::string name;
    float time = 0;
  };
  std::vector<Event> events;
};

// Plays named animations on tracks, like a skeletal runtime would, and draws its sprite with a
// gentle motion while an animation runs. Animation data: `animations`, filled from a template.
class SkeletonGraphic : public Image {
 public:
  struct TrackEntry {
    std::string animation;
    bool loop = false;
    float duration = 0;
    double time = 0;
    std::function<void()> Complete;                   // each time an iteration ends
    std::function<void(const std::string&)> Event;    // named user events
    size_t next_event = 0;
    bool done = false;
  };

  std::vector<SkeletonAnimationInfo> animations;
  std::string startingAnimation;
  bool startingLoop = true;
  float timeScale = 1.0f;
  // Called for every iteration end and every user event on any track.
  std::function<void(int track, const std::string& animation)> onComplete;
  std::function<void(int track, const std::string& event)> onEvent;

  std::string TypeName() const override { return "SkeletonGraphic"; }
  std::unique_ptr<Component> Clone() const override;

  // Starts `name` on `track` now, replacing what plays there; null when the animation is unknown
  // (logged once per name).
  TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
  // Queues `name` after what plays on `track` (after `delay` seconds once it ends).
  TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay = 0);
  void ClearTracks();
  TrackEntry* GetCurrent(int track);
  const SkeletonAnimationInfo* FindAnimation(const std::string& name) const;
  void OnPopulateMesh(VertexHelper& vh) override;
  uint64_t DrawHash() const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Track {
    std::unique_ptr<TrackEntry> current;
    std::vector<std::pair<std::unique_ptr<TrackEntry>, float>> queue;
  };
  std::vector<Track> tracks_;
  double phase_ = 0;
};

}  // namespace brelm::engine
