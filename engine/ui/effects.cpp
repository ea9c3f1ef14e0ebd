#include "engine/ui/effects.h"

#include <cmath>

#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/ui/hash.h"

namespace brelm::engine {

// ---- LineRenderer ----

std::unique_ptr<Component> LineRenderer::Clone() const {
  auto c = std::make_unique<LineRenderer>();
  c->color = color;
  c->raycastTarget = raycastTarget;
  c->useWorldSpace = useWorldSpace;
  c->startWidth = startWidth;
  c->endWidth = endWidth;
  c->points_ = points_;
  return c;
}

void LineRenderer::SetPositionCount(int n) {
  points_.resize(size_t(std::max(0, n)));
  SetVerticesDirty();
}

void LineRenderer::SetPosition(int i, Vec3 p) {
  if (i < 0 || size_t(i) >= points_.size()) return;
  points_[size_t(i)] = p;
  SetVerticesDirty();
}

Vec3 LineRenderer::GetPosition(int i) const {
  if (i < 0 || size_t(i) >= points_.size()) return {};
  return points_[size_t(i)];
}

void LineRenderer::SetPositions(const std::vector<Vec3>& ps) {
  points_ = ps;
  SetVerticesDirty();
}

void LineRenderer::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  if (points_.size() < 2) return;
  std::vector<Vec2> local;
  for (auto& p : points_) local.push_back(useWorldSpace ? transform()->WorldToLocal({p.x, p.y}) : Vec2{p.x, p.y});
  size_t n = local.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    Vec2 a = local[i], b = local[i + 1];
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) continue;
    float t0 = float(i) / float(n - 1), t1 = float(i + 1) / float(n - 1);
    float w0 = (startWidth + (endWidth - startWidth) * t0) / 2;
    float w1 = (startWidth + (endWidth - startWidth) * t1) / 2;
    Vec2 nrm{-dy / len, dx / len};
    int v0 = vh.AddVert(a + nrm * w0, color);
    int v1 = vh.AddVert(a - nrm * w0, color);
    int v2 = vh.AddVert(b - nrm * w1, color);
    int v3 = vh.AddVert(b + nrm * w1, color);
    vh.AddTriangle(v0, v1, v2);
    vh.AddTriangle(v2, v3, v0);
  }
}

uint64_t LineRenderer::DrawHash() const {
  uint64_t h = Graphic::DrawHash();
  for (auto& p : points_) h = HashFloat(HashFloat(h, p.x), p.y);
  return h;
}

// ---- ParticleSystem ----

ParticleSystem::ParticleSystem() { raycastTarget = false; }

std::unique_ptr<Component> ParticleSystem::Clone() const {
  auto c = std::make_unique<ParticleSystem>();
  c->color = color;
  c->duration = duration;
  c->loop = loop;
  c->playOnAwake = playOnAwake;
  c->count = count;
  c->speed = speed;
  c->startSize = startSize;
  c->startColor = startColor;
  c->raycastTarget = raycastTarget;
  return c;
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  elapsed_ = 0;
  ++seed_;
  SetVerticesDirty();
}

void ParticleSystem::Stop() {
  if (!playing_) return;
  playing_ = false;
  SetVerticesDirty();
  onStopped.Invoke();
}

void ParticleSystem::Update() {
  if (!playing_) return;
  elapsed_ += Time::deltaTime();
  if (elapsed_ >= duration) {
    if (loop) {
      elapsed_ = std::fmod(elapsed_, double(std::max(0.01f, duration)));
      ++seed_;
    } else {
      Stop();
      return;
    }
  }
  SetVerticesDirty();
}

void ParticleSystem::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  if (!playing_ || duration <= 0) return;
  float t = float(elapsed_ / duration);
  uint32_t s = seed_ * 2654435761u;
  for (int i = 0; i < count; ++i) {
    s = s * 1664525u + 1013904223u;
    float ang = float(s % 3600) / 3600.0f * 6.2831853f;
    s = s * 1664525u + 1013904223u;
    float sp = speed * (0.5f + float(s % 1000) / 2000.0f);
    Vec2 p{std::cos(ang) * sp * t, std::sin(ang) * sp * t + 40 * t};
    float size = startSize * (1.0f - 0.5f * t);
    Color c = startColor;
    c.a *= (1.0f - t);
    // A small diamond reads as a sparkle without needing a texture.
    int a = vh.AddVert({p.x, p.y + size / 2}, c);
    int b = vh.AddVert({p.x + size / 2, p.y}, c);
    int d = vh.AddVert({p.x, p.y - size / 2}, c);
    int e = vh.AddVert({p.x - size / 2, p.y}, c);
    vh.AddTriangle(a, b, d);
    vh.AddTriangle(d, e, a);
  }
}

uint64_t ParticleSystem::DrawHash() const {
  return HashFloat(HashMix(Graphic::DrawHash(), playing_ ? seed_ : 0), float(elapsed_));
}

// ---- SkeletonGraphic ----

std::unique_ptr<Component> SkeletonGraphic::Clone() const {
  auto c = std::make_unique<SkeletonGraphic>();
  c->color = color;
  c->raycastTarget = raycastTarget;
  c->sprite = sprite;
  c->preserveAspect = preserveAspect;
  c->animations = animations;
  c->startingAnimation = startingAnimation;
  c->startingLoop = startingLoop;
  c->timeScale = timeScale;
  return c;
}

const SkeletonAnimationInfo* SkeletonGraphic::FindAnimation(const std::string& name) const {
  for (auto& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}

SkeletonGraphic::TrackEntry* SkeletonGraphic::SetAnimation(int track, const std::string& name, bool loop) {
  const SkeletonAnimationInfo* info = FindAnimation(name);
  if (!info || track < 0) {
    Log::Warning("skeleton " + gameObject()->name() + ": no animation \"" + name + "\"");
    return nullptr;
  }
  if (tracks_.size() <= size_t(track)) tracks_.resize(size_t(track) + 1);
  auto e = std::make_unique<TrackEntry>();
  e->animation = name;
  e->loop = loop;
  e->duration = info->duration;
  tracks_[size_t(track)].current = std::move(e);
  tracks_[size_t(track)].queue.clear();
  SetVerticesDirty();
  return tracks_[size_t(track)].current.get();
}

SkeletonGraphic::TrackEntry* SkeletonGraphic::AddAnimation(int track, const std::string& name, bool loop,
                                                           float delay) {
  const SkeletonAnimationInfo* info = FindAnimation(name);
  if (!info || track < 0) {
    Log::Warning("skeleton " + gameObject()->name() + ": no animation \"" + name + "\"");
    return nullptr;
  }
  if (tracks_.size() <= size_t(track)) tracks_.resize(size_t(track) + 1);
  Track& t = tracks_[size_t(track)];
  if (!t.current || t.current->done) return SetAnimation(track, name, loop);
  auto e = std::make_unique<TrackEntry>();
  e->animation = name;
  e->loop = loop;
  e->duration = info->duration;
  TrackEntry* raw = e.get();
  t.queue.emplace_back(std::move(e), delay);
  return raw;
}

void SkeletonGraphic::ClearTracks() {
  tracks_.clear();
  SetVerticesDirty();
}

SkeletonGraphic::TrackEntry* SkeletonGraphic::GetCurrent(int track) {
  if (track < 0 || size_t(track) >= tracks_.size()) return nullptr;
  return tracks_[size_t(track)].current.get();
}

void SkeletonGraphic::Start() {
  if (!startingAnimation.empty() && tracks_.empty()) SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonGraphic::Update() {
  double dt = Time::deltaTime() * timeScale;
  bool any = false;
  for (size_t ti = 0; ti < tracks_.size(); ++ti) {
    Track& t = tracks_[ti];
    if (!t.current || t.current->done) continue;
    // A looping animation without length is a held pose: nothing advances, nothing redraws.
    if (t.current->loop && t.current->duration <= 0) continue;
    any = true;
    TrackEntry* e = t.current.get();
    const SkeletonAnimationInfo* info = FindAnimation(e->animation);
    double before = e->time;
    e->time += dt;
    if (info) {
      double local_before = e->duration > 0 ? std::fmod(before, e->duration) : 0;
      double local_now = local_before + dt;
      for (auto& ev : info->events)
        if (ev.time > local_before && ev.time <= local_now) {
          std::string name = ev.name;
          if (e->Event) Guard("skeleton event", [&] { e->Event(name); });
          if (onEvent) Guard("skeleton event", [&] { onEvent(int(ti), name); });
        }
    }
    if (e->duration >= 0 && e->time >= e->duration) {
      std::string anim = e->animation;
      auto complete = e->Complete;
      if (e->loop) {
        e->time = e->duration > 0 ? std::fmod(e->time, double(e->duration)) : 0;
      } else {
        e->done = true;
      }
      if (complete) Guard("skeleton complete", complete);
      if (onComplete) Guard("skeleton complete", [&] { onComplete(int(ti), anim); });
      // The callbacks may have replaced the track.
      if (ti < tracks_.size() && tracks_[ti].current && tracks_[ti].current->done && !tracks_[ti].queue.empty()) {
        auto next = std::move(tracks_[ti].queue.front().first);
        tracks_[ti].queue.erase(tracks_[ti].queue.begin());
        tracks_[ti].current = std::move(next);
      }
    }
  }
  if (any) {
    phase_ += dt;
    SetVerticesDirty();
  }
}

void SkeletonGraphic::OnPopulateMesh(VertexHelper& vh) {
  Image::OnPopulateMesh(vh);
  // A breathing motion while something plays, so the stand-in reads as animated.
  float k = 1.0f + 0.03f * std::sin(float(phase_) * 6.2831853f);
  for (auto& v : vh.vertices) v.position = {v.position.x * k, v.position.y * k};
}

uint64_t SkeletonGraphic::DrawHash() const { return HashFloat(Image::DrawHash(), float(phase_)); }

}  // namespace brelm::engine
