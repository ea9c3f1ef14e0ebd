/*
 * Reacts to named events of a skeletal animation by switching particle objects on or starting
 * another animation. Both listeners work alike: ReadFields fills them from a template, Awake hooks
 * them to the SkeletonGraphic on their object, and OnEvent handles each name until the remove
 * method unhooks them. Clones copy the configuration but not the hook, and RemapReferences then
 * adjusts the object handles. The skeleton has a single onEvent slot, so the last one to assign it
 * receives the events.
 */
#include "src/ui/AnimEvent.h"

#include "engine/platform/log.h"
#include "engine/ui/effects.h"

namespace brelm {
namespace {

using Map = std::function<engine::Object*(const engine::Object*)>;

// The object may have been destroyed since the handle was set; the event then does nothing.
void SwitchOn(const engine::Handle<engine::GameObject>& h) {
  if (engine::GameObject* o = h.Get()) o->SetActive(true);
}

}  // namespace

// ---- AnimEvent ----

std::unique_ptr<engine::Component> AnimEvent::Clone() const {
  // listening_ is left false in the copy, which hooks up to its own skeleton in Awake.
  auto c = std::make_unique<AnimEvent>();
  c->ParticleNext = ParticleNext;
  c->ChangeAnimName = ChangeAnimName;
  c->ChangeAnimLoop = ChangeAnimLoop;
  return c;
}

// The handles were copied as they are and may still name objects of the source; `map` leads to
// their counterparts.
void AnimEvent::RemapReferences(const Map& map) {
  for (auto& h : ParticleNext) engine::RemapOrKeep(h, map);
}

void AnimEvent::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  // Both loops share these suffixes: i = 0 reads "ParticleNextOne" and "ChangeAnimNameOne". The
  // second loop stops at "Four", as there are four animation changes.
  static constexpr const char* kNums[5] = {"One", "Two", "Three", "Four", "Five"};
  for (int i = 0; i < 5; ++i)
    ctx.BindRef(engine::TemplateContext::Field(fields, std::string("ParticleNext") + kNums[i]), ParticleNext[size_t(i)]);
  for (int i = 0; i < 4; ++i) {
    ctx.Read(fields, std::string("ChangeAnimName") + kNums[i], ChangeAnimName[size_t(i)]);
    ctx.Read(fields, std::string("ChangeAnimLoop") + kNums[i], ChangeAnimLoop[size_t(i)]);
  }
}

void AnimEvent::Awake() {
  auto* skeleton = gameObject()->GetComponent<engine::SkeletonGraphic>();
  // Without a skeleton the component stays idle, and listening_ remains false.
  if (!skeleton) return;
  // The skeleton may outlive this component, so the callback holds a handle and checks it, not a
  // bare pointer.
  engine::Handle<AnimEvent> self(this);
  skeleton->onEvent = [self](int, const std::string& name) {
    if (AnimEvent* a = self.Get()) a->OnEvent(name);
  };
  listening_ = true;
}

void AnimEvent::OnEvent(const std::string& name) {
  // The event's position in the name table is also the slot of its target: "NextThree" is entry 2
  // and switches on ParticleNext[2].
  for (size_t i = 0; i < 5; ++i)
    if (name == kNextEvents[i]) return SwitchOn(ParticleNext[i]);
  for (size_t i = 0; i < 4; ++i)
    if (name == kAnimEvents[i]) {
      // With no animation name set for this slot, the event is used up and the current animation
      // plays on.
      if (auto* s = gameObject()->GetComponent<engine::SkeletonGraphic>(); s && !ChangeAnimName[i].empty())
        s->SetAnimation(0, ChangeAnimName[i], ChangeAnimLoop[i]);
      return;
    }
}

void AnimEvent::RemoveEnvet() {
  // Clears the slot only if this component filled it and has not let go before; a second call
  // would otherwise wipe a handler that someone else has set since.
  if (!listening_) return;
  listening_ = false;
  if (auto* s = gameObject()->GetComponent<engine::SkeletonGraphic>()) s->onEvent = nullptr;
}

void AnimEvent::RefreshBtn() { engine::Log::Info("刷新成功"); }

// ---- SceneParticle ----

std::unique_ptr<engine::Component> SceneParticle::Clone() const {
  // As with AnimEvent, the listening state is not carried over.
  auto c = std::make_unique<SceneParticle>();
  c->IsPlayPartice = IsPlayPartice;
  c->Particles = Particles;
  return c;
}

void SceneParticle::RemapReferences(const Map& map) {
  for (auto& h : Particles) engine::RemapOrKeep(h, map);
}

void SceneParticle::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.Read(fields, "IsPlayPartice", IsPlayPartice);
  ctx.BindRefs(engine::TemplateContext::Field(fields, "Particles"), Particles);
}

void SceneParticle::Awake() {
  auto* skeleton = gameObject()->GetComponent<engine::SkeletonGraphic>();
  if (!skeleton) return;
  // The handle guards against events that arrive after this component is gone.
  engine::Handle<SceneParticle> self(this);
  skeleton->onEvent = [self](int, const std::string& name) {
    if (SceneParticle* p = self.Get()) p->OnEvent(name);
  };
  listening_ = true;
}

void SceneParticle::OnEvent(const std::string& name) {
  engine::Log::Info(name);
  // Only "NextOne" acts; other names end here, after being logged.
  if (name != AnimEvent::kNextEvents[0] || !IsPlayPartice) return;
  for (const auto& h : Particles) SwitchOn(h);
}

void SceneParticle::RemoveEvent() {
  // Makes repeated calls harmless to a handler installed after the first one.
  if (!listening_) return;
  listening_ = false;
  if (auto* s = gameObject()->GetComponent<engine::SkeletonGraphic>()) s->onEvent = nullptr;
}

}  // namespace brelm
