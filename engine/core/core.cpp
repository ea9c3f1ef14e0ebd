/*
 * Holds the object tree and drives it frame by frame: scene roots own their objects, objects own
 * their children and components, and hooks run as that tree changes. Hooks may alter or free
 * nearly anything, so ids are kept across calls and resolved again afterwards, and CoreAccess does
 * that work for the public classes and free functions. Tree changes bump a structure version, from
 * which the per-frame component lists are rebuilt on demand. Destroy only marks and queues;
 * FlushDestroyed later runs the hooks, frees the memory and advances the frame counter that
 * BeginFrame compares against before it reports a finished load. RectTransform computes layout by
 * walking up its parents and keeps results only within a scope.
 */
#include "engine/core/core.h"
#include "engine/core/frame_work.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <unordered_map>

#include "engine/platform/log.h"

namespace brelm::engine {

// ---------------------------------------------------------------------------------------------
// Object registry: a slot per live object; a freed slot bumps its generation so that old ids
// never resolve to whatever reuses the slot.
namespace {

struct Slot {
  Object* ptr = nullptr;
  // Starts at 1 and skips 0 when it wraps, so an id with generation 0 matches no slot.
  uint32_t generation = 1;
};

// Nothing here takes a lock, so creating, destroying and resolving objects belong on one thread.
struct Registry {
  std::vector<Slot> slots = std::vector<Slot>(1);  // index 0 means "none"
  // Used as a stack: the slot freed last is the first to be reused.
  std::vector<uint32_t> free;
};

Registry& Reg() {
  // Never destroyed: objects may outlive static destruction order.
  static Registry* r = new Registry;
  return *r;
}

// __cxa_demangle returns malloc'ed memory, so the text is copied before it is freed. On failure
// the mangled name is returned instead.
std::string Demangle(const char* name) {
  int status = 0;
  char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string s = (status == 0 && out) ? out : name;
  std::free(out);
  return s;
}

// The component's own TypeName wins. Otherwise the dynamic type's name is cut after its last "::",
// so brelm::engine::RectTransform becomes RectTransform.
std::string TypeNameOf(const Component* c) {
  std::string n = c->TypeName();
  if (!n.empty()) return n;
  n = Demangle(typeid(*c).name());
  auto colon = n.rfind("::");
  return colon == std::string::npos ? n : n.substr(colon + 2);
}

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

}  // namespace

// An object in slot 5 with id {5, 1} leaves the slot at generation 2 when it is freed, so the old
// id compares 1 with 2 and gives null, even once slot 5 holds something new.
Object* ResolveObject(ObjectId id) {
  auto& r = Reg();
  if (id.index == 0 || id.index >= r.slots.size()) return nullptr;
  const Slot& s = r.slots[id.index];
  return s.generation == id.generation ? s.ptr : nullptr;
}

// Runs before the derived constructors, so the id can already be used there, but it resolves to an
// object that is still being built.
Object::Object() {
  auto& r = Reg();
  uint32_t index;
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back({});
  }
  r.slots[index].ptr = this;
  id_ = {index, r.slots[index].generation};
}

// Runs after the derived destructors, so the id still resolves while the derived parts are torn
// down.
Object::~Object() {
  auto& r = Reg();
  Slot& s = r.slots[id_.index];
  s.ptr = nullptr;
  if (++s.generation == 0) s.generation = 1;
  r.free.push_back(id_.index);
}

// ---------------------------------------------------------------------------------------------
void Guard(const char* where, const std::function<void()>& fn) {
  // An exception is logged and swallowed: the caller carries on as if fn had returned, and
  // whatever fn had changed by then stays changed.
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("exception in ") + where + ": " + e.what());
  } catch (...) {
    Log::Error(std::string("exception in ") + where + ": unknown exception");
  }
}

// Accepts "#" and six or eight hex digits of either case. On failure out holds the default colour,
// because it is reset first and only assigned again once all digits have been read.
bool Color::FromHex(std::string_view hex, Color& out) {
  out = Color{};
  if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return false;
  float v[4] = {1, 1, 1, 1};
  // For seven characters i takes 0, 2 and 4, reading characters 1-2, 3-4 and 5-6 into v[0] to
  // v[2], and v[3] keeps its 1. Nine characters add i = 6, which fills v[3].
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    int byte = 0;
    for (char ch : hex.substr(i + 1, 2)) {
      int d;
      if (ch >= '0' && ch <= '9')
        d = ch - '0';
      else if (ch >= 'a' && ch <= 'f')
        d = ch - 'a' + 10;
      else if (ch >= 'A' && ch <= 'F')
        d = ch - 'A' + 10;
      else
        return false;
      // "80" gives 8, then 8 * 16 + 0 = 128, which is stored as 128 / 255, about 0.502.
      byte = byte * 16 + d;
    }
    v[i / 2] = byte / 255.0f;
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

// ---------------------------------------------------------------------------------------------
namespace {

struct SceneData {
  // The scene's lasting identity. It is not its position in the vector, which shifts when an
  // earlier scene is erased.
  int index = 0;
  std::string name;
  std::vector<std::unique_ptr<GameObject>> roots;
  bool unloading = false;  // dropped once its roots are gone
};

// One scene load, from the LoadSceneAsync call until BeginFrame takes its callback or FinishLoad
// drops it as failed.
struct PendingLoad {
  uint64_t id = 0;
  int scene = 0;
  std::string name;
  std::function<void()> completed;
  uint64_t call_frame = 0;
  // Meaningful only once done is set.
  uint64_t done_frame = 0;
  bool done = false;
};

template <class Fn>
struct Notice {
  uint64_t token;
  Fn fn;
};

}  // namespace

struct World::Impl {
  std::vector<SceneData> scenes;
  // Indices 0 and 1 belong to the two scenes that ResetScenes creates.
  int next_scene = 2;
  // The scene for new root objects while a SceneBuildScope is open; -1 leaves the choice to the
  // active scene.
  int creation_scene = -1;
  SceneLoader loader;
  std::vector<PendingLoad> loads;
  uint64_t next_load = 1;

  // The queues hold ids, not pointers, so an entry whose object was freed while it waited resolves
  // to null and is skipped.
  std::vector<ObjectId> start_queue;
  std::vector<ObjectId> destroy_objects;
  std::vector<ObjectId> destroy_components;
  std::vector<ObjectId> phase_lists[3];  // components still visited by each per-frame hook
  // The structure version each list was built for; PhaseList rebuilds a list when its number
  // differs from the world's.
  uint64_t phase_versions[3] = {0, 0, 0};
  // SetFrameWorkProbe's answers, by component (ids of freed ones are pruned when counted)
  std::vector<std::pair<ObjectId, std::function<bool()>>> work_probes;

  // One counter serves the three notice lists, so a token names a single entry and RemoveNotice
  // need not know which list it is in.
  uint64_t next_token = 1;
  std::vector<Notice<ComponentNotice>> disabled_notices, destroyed_notices;
  std::vector<Notice<ObjectNotice>> object_notices;

  // Scene 0 holds objects that stay across scene switches, and scene 1 is the one World::Reset
  // makes active. Clearing the vector frees remaining roots through ownership alone, with no
  // hooks.
  void ResetScenes() {
    scenes.clear();
    scenes.push_back({0, "DontDestroyOnLoad", {}, false});
    scenes.push_back({1, "Start", {}, false});
    next_scene = 2;
  }
  // The pointer leads into a vector, so it must not be kept across anything that adds or erases
  // scenes.
  SceneData* Scene(int index) {
    for (auto& s : scenes)
      if (s.index == index) return &s;
    return nullptr;
  }
};

// Everything that needs the private parts of the tree.
struct CoreAccess {
  static World::Impl& W() { return World::Get().impl(); }

  // Runs one hook and keeps its exceptions from reaching the caller. The id is read beforehand
  // because c may be gone when the message is built; callers likewise resolve the id again before
  // they touch c.
  template <class F>
  static void CallHook(Component* c, const char* hook, F&& f) {
    ObjectId id = c->Id();
    try {
      f();
    } catch (const std::exception& e) {
      Log::Error("exception in " + Where(id, c, hook) + ": " + e.what());
    } catch (...) {
      Log::Error("exception in " + Where(id, c, hook) + ": unknown exception");
    }
  }
  static std::string Where(ObjectId id, Component* c, const char* hook) {
    // The hook may have freed its own component.
    if (ResolveObject(id) != c) return hook;
    return TypeNameOf(c) + "." + hook + " on '" + c->name() + "'";
  }

  // Works on a copy so that a callback may add or remove notices. One removed during the pass is
  // still called in that pass, and an exception in one does not keep the others from running.
  template <class Fn, class Arg>
  static void Notify(const std::vector<Notice<Fn>>& list, Arg* arg) {
    auto copy = list;
    for (auto& n : copy) Guard("world notice", [&] { n.fn(arg); });
  }

  // Returns the vector that owns go: its parent's children, or the roots of its scene. scene_ is
  // consulted only for a root; on a child it may be out of date.
  static std::vector<std::unique_ptr<GameObject>>& Container(GameObject* go) {
    if (go->parent_) return go->parent_->children_;
    SceneData* s = W().Scene(go->scene_);
    if (!s) {
      // Cannot happen while scenes are dropped only when empty; fall back to the active scene.
      Log::Error("object tree: '" + go->name_ + "' lost its scene");
      s = W().Scene(World::Get().active_scene_);
    }
    return s->roots;
  }

  // child_ptrs_ mirrors children_ in the same order. Code that removes or reorders children has to
  // call this, or lookups would follow dangling or misplaced pointers.
  static void RebuildChildPtrs(GameObject* go) {
    go->child_ptrs_.clear();
    for (auto& c : go->children_) go->child_ptrs_.push_back(c.get());
  }

  // Hands ownership to the caller but leaves go->parent_ as it was, so the caller must either set
  // a new place for the object or let it be freed. Returns null if the owner's vector does not
  // hold it.
  static std::unique_ptr<GameObject> Detach(GameObject* go) {
    auto& vec = Container(go);
    auto it = std::find_if(vec.begin(), vec.end(), [&](auto& p) { return p.get() == go; });
    if (it == vec.end()) return nullptr;
    std::unique_ptr<GameObject> own = std::move(*it);
    vec.erase(it);
    if (go->parent_) RebuildChildPtrs(go->parent_);
    return own;
  }

  // A build scope may outlive its scene, so the index is used only while that scene still exists.
  static int CreationScene() {
    auto& w = W();
    if (w.creation_scene >= 0 && w.Scene(w.creation_scene)) return w.creation_scene;
    return World::Get().active_scene_;
  }

  // Takes ownership and places the object as the last child or last root. It neither bumps the
  // structure version nor runs hooks; callers do that afterwards.
  static void Insert(std::unique_ptr<GameObject> own, GameObject* parent) {
    GameObject* go = own.get();
    if (parent) {
      go->parent_ = parent;
      parent->child_ptrs_.push_back(go);
      parent->children_.push_back(std::move(own));
      // A child put under an object that is being destroyed shares its fate; the mark keeps Sync
      // from waking its components.
      if (parent->destroy_pending_) MarkPending(go);
    } else {
      go->parent_ = nullptr;
      go->scene_ = CreationScene();
      W().Scene(go->scene_)->roots.push_back(std::move(own));
    }
  }

  static void SetScene(GameObject* go, int scene) { go->scene_ = scene; }
  static GameObject* Instantiate(const GameObject* original, GameObject* parent,
                                 bool worldPositionStays);
  static void Destroy(GameObject* obj);
  static void Destroy(Component* c);

  // Marks the whole subtree at once. Destroy queues only the top object, since destroying that one
  // takes the marked descendants with it.
  static void MarkPending(GameObject* go) {
    go->destroy_pending_ = true;
    for (auto* c : go->child_ptrs_) MarkPending(c);
  }

  // The RectTransform is left out, so its started_ stays false. start_queued_ keeps a component
  // that is switched off and on again from being queued twice.
  static void QueueStart(Component* c) {
    if (c->started_ || c->start_queued_ || c == c->owner_->transform_) return;
    c->start_queued_ = true;
    W().start_queue.push_back(c->Id());
  }

  // Brings one component's hooks in line with its state: Awake on the first activation, then
  // OnEnable or OnDisable when "active and enabled" changed.
  static void Sync(Component* c) {
    ObjectId id = c->Id();
    GameObject* o = c->owner_;
    if (!o || c->destroy_pending_ || o->destroy_pending_) return;
    // Awake waits for an active object but not for enabled_: a disabled component on an active
    // object gets Awake and no OnEnable.
    if (!c->awoken_ && o->activeInHierarchy()) {
      // Set before the call, so that a hook which leads back into Sync does not run Awake a second
      // time.
      c->awoken_ = true;
      CallHook(c, "Awake", [c] { c->Awake(); });
      // The order of the tests matters: only when c is known to be alive may its fields be read,
      // and its owner o lives as long as it does.
      if (ResolveObject(id) != c || c->destroy_pending_ || o->destroy_pending_) return;
    }
    // Computed after Awake, which may itself have disabled the component or hidden its object.
    bool want = c->awoken_ && c->enabled_ && o->activeInHierarchy();
    if (want && !c->enabled_called_) {
      c->enabled_called_ = true;
      CallHook(c, "OnEnable", [c] { c->OnEnable(); });
      // OnEnable may have switched the component off again; it is queued regardless, because
      // RunStarts checks the state once more.
      if (ResolveObject(id) == c) QueueStart(c);
    } else if (!want && c->enabled_called_) {
      Disable(c);
    }
  }

  // Clears enabled_called_ before the hook, so an OnDisable that leads back here through Sync is
  // not called again. Notices go out after the hook, and only if the component survived it.
  static void Disable(Component* c) {
    ObjectId id = c->Id();
    c->enabled_called_ = false;
    CallHook(c, "OnDisable", [c] { c->OnDisable(); });
    if (ResolveObject(id) == c) Notify(W().disabled_notices, c);
  }

  // Parents before children, components in order. Hooks may change the tree, so everything is
  // re-resolved by id after each call.
  static void SyncTree(GameObject* go) {
    ObjectId id = go->Id();
    // Size and element are read anew on each turn, because a hook may append a component and so
    // move the vector's storage. Components appended this way are visited as well.
    for (size_t i = 0;; ++i) {
      if (ResolveObject(id) != go || i >= go->components_.size()) break;
      Sync(go->components_[i].get());
    }
    if (ResolveObject(id) != go) return;
    std::vector<ObjectId> kids;
    kids.reserve(go->child_ptrs_.size());
    for (auto* k : go->child_ptrs_) kids.push_back(k->Id());
    for (ObjectId kid : kids) {
      auto* k = static_cast<GameObject*>(ResolveObject(kid));
      // A child that a hook moved to another parent is skipped, as SetParent has already synced it
      // there.
      if (k && k->parent_ == go) SyncTree(k);
      if (ResolveObject(id) != go) return;
    }
  }

  static void PreOrder(GameObject* go, std::vector<ObjectId>& out) {
    out.push_back(go->Id());
    for (auto* k : go->child_ptrs_) PreOrder(k, out);
  }
  static void PostOrder(GameObject* go, std::vector<ObjectId>& out) {
    for (auto* k : go->child_ptrs_) PostOrder(k, out);
    out.push_back(go->Id());
  }

  // f may add or free components, or free the object itself, so the object is resolved and its
  // size read before each step.
  template <class F>
  static void ForEachComponent(ObjectId oid, F&& f) {
    for (size_t i = 0;; ++i) {
      auto* o = static_cast<GameObject*>(ResolveObject(oid));
      if (!o || i >= o->components_.size()) break;
      f(o->components_[i].get());
    }
  }

  // Works in two passes: OnDisable from the top down, then OnDestroy from the bottom up. For A
  // with a child B the order is A.OnDisable, B.OnDisable, B.OnDestroy, A.OnDestroy, and only then
  // is memory freed.
  static void DestroyNow(GameObject* go) {
    ObjectId root = go->Id();
    std::vector<ObjectId> pre, post;
    PreOrder(go, pre);
    PostOrder(go, post);
    // Objects that hooks add below this tree from here on are missing from both lists. Insert
    // marks them pending too, so their components are never awoken and owe no OnDestroy; they are
    // freed with the tree.
    MarkPending(go);
    for (ObjectId oid : pre)
      ForEachComponent(oid, [](Component* c) {
        if (c->enabled_called_) Disable(c);
      });
    for (ObjectId oid : post) {
      ForEachComponent(oid, [](Component* c) {
        ObjectId cid = c->Id();
        if (c->awoken_) {
          c->awoken_ = false;  // OnDestroy once, even if a hook destroys again
          CallHook(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
        // OnDestroy may have freed the component through DestroyImmediate, so it is checked before
        // it is marked and announced.
        if (ResolveObject(cid) == c) {
          c->destroy_pending_ = true;
          Notify(W().destroyed_notices, c);
        }
      });
      if (auto* o = static_cast<GameObject*>(ResolveObject(oid))) Notify(W().object_notices, o);
    }
    // A hook or notice may have destroyed this same root in a nested call, in which case nothing
    // is left to free.
    auto* o = static_cast<GameObject*>(ResolveObject(root));
    if (!o) return;
    auto own = Detach(o);
    World::Get().BumpStructure();
    // Frees the whole subtree; its ids stop resolving here.
    own.reset();
  }

  // Any hook or notice may free the component through a nested call, so its id is checked after
  // each of them before c is used again.
  static void DestroyComponentNow(Component* c) {
    ObjectId id = c->Id();
    c->destroy_pending_ = true;
    if (c->enabled_called_) Disable(c);
    if (ResolveObject(id) != c) return;
    if (c->awoken_) {
      c->awoken_ = false;
      CallHook(c, "OnDestroy", [c] { c->OnDestroy(); });
      if (ResolveObject(id) != c) return;
    }
    Notify(W().destroyed_notices, c);
    if (ResolveObject(id) != c) return;
    if (GameObject* o = c->owner_) {
      auto& v = o->components_;
      auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; });
      if (it != v.end()) {
        // Taken out of the vector first, so the component's destructor runs when its owner no
        // longer lists it.
        std::unique_ptr<Component> own = std::move(*it);
        v.erase(it);
        World::Get().BumpStructure();
      }
    }
  }

  // ---- Instantiate ----
  using Map = std::unordered_map<const Object*, Object*>;

  // Copies objects and components depth first without waking anything, and records each original
  // with its copy in map. copies receives the components that still need RemapReferences, which
  // leaves out the RectTransforms. Parts that are being destroyed are not copied.
  static std::unique_ptr<GameObject> CopyTree(const GameObject* src, Map& map,
                                              std::vector<Component*>& copies) {
    auto dst = std::unique_ptr<GameObject>(new GameObject(src->name_));
    dst->active_ = src->active_;
    map[src] = dst.get();
    for (auto& comp : src->components_) {
      if (comp->destroy_pending_) continue;
      std::unique_ptr<Component> copy;
      // The transform is copied by value instead of through Clone, because dst->transform_ has to
      // point at it.
      if (comp.get() == src->transform_) {
        auto rt = std::make_unique<RectTransform>();
        CopyValues(*src->transform_, *rt);
        dst->transform_ = rt.get();
        copy = std::move(rt);
      } else {
        try {
          copy = comp->Clone();
        } catch (const std::exception& e) {
          Log::Error("exception in " + TypeNameOf(comp.get()) + ".Clone on '" + src->name_ +
                     "': " + e.what());
        }
        if (!copy) {
          Log::Warning("Instantiate: " + TypeNameOf(comp.get()) + " on '" + src->name_ +
                       "' cannot be copied; left out of the copy");
          // The skipped component gets no entry in map, so references to it are looked up as null
          // later.
          continue;
        }
        copies.push_back(copy.get());
      }
      copy->owner_ = dst.get();
      // Written directly, not through SetEnabled: no hook may run until Instantiate has placed the
      // finished copy in the tree.
      copy->enabled_ = comp->enabled_;
      map[comp.get()] = copy.get();
      dst->component_kinds_ |= copy->kindBits;
      dst->components_.push_back(std::move(copy));
    }
    for (auto& child : src->children_) {
      if (child->destroy_pending_) continue;
      auto k = CopyTree(child.get(), map, copies);
      k->parent_ = dst.get();
      dst->child_ptrs_.push_back(k.get());
      dst->children_.push_back(std::move(k));
    }
    return dst;
  }

  // A new layout field has to be added both here and in Current(); otherwise copies would lose it,
  // or version() would miss changes to it.
  static void CopyValues(const RectTransform& a, RectTransform& b) {
    b.anchorMin = a.anchorMin;
    b.anchorMax = a.anchorMax;
    b.pivot = a.pivot;
    b.anchoredPosition = a.anchoredPosition;
    b.sizeDelta = a.sizeDelta;
    b.localScale = a.localScale;
    b.localRotationZ = a.localRotationZ;
    b.localZ = a.localZ;
  }

  // Rotation is about one axis, so the angles in degrees simply add: 30 inside a parent at 45
  // gives 75. The sum is not wrapped to 360.
  static float WorldRotation(const RectTransform* t) {
    float r = 0;
    for (; t; t = t->parent()) r += t->localRotationZ;
    return r;
  }

  struct Pose {
    Vec3 position, scale;
    float rotation;
  };
  static Pose WorldPose(const RectTransform* t) {
    return {t->position(), t->lossyScale(), WorldRotation(t)};
  }
  // Finds the local values that give the wanted pose under the present parent. A world rotation of
  // 75 under a parent at 45 becomes 30 locally, and a world scale of 2 under a parent scale of 4
  // becomes 0.5.
  static void SetWorldPose(RectTransform* t, const Pose& pose) {
    RectTransform* p = t->parent();
    float prot = p ? WorldRotation(p) : 0;
    Vec3 ps = p ? p->lossyScale() : Vec3{1, 1, 1};
    t->localRotationZ = pose.rotation - prot;
    // Under a parent scaled to 0 on an axis no local scale could give the wanted value, so the
    // present one is kept.
    auto div = [](float a, float b, float keep) { return b != 0 ? a / b : keep; };
    t->localScale = {div(pose.scale.x, ps.x, t->localScale.x),
                     div(pose.scale.y, ps.y, t->localScale.y),
                     div(pose.scale.z, ps.z, t->localScale.z)};
    // Comes last because it ends in MarkChanged, after the direct writes to rotation and scale.
    t->SetPosition(pose.position);
  }

  // ---- Updates ----
  // Each per-frame hook keeps its own list of the components it still visits: the list is
  // rebuilt when the tree changes, and a component whose hook turned out to be the empty base
  // version leaves it, so a screen of still widgets costs nothing per frame.
  enum Phase : uint8_t { kPhaseUpdate = 0, kPhaseFixed = 1, kPhaseLate = 2 };
  // Phases 0, 1 and 2 give the masks 1, 2 and 4 in idle_hooks_.
  static constexpr uint8_t Bit(int phase) { return uint8_t(1u << phase); }

  // A hidden subtree runs nothing, and showing it changes the structure version, which rebuilds
  // the lists: its components are left out, so hidden panels cost no visit per frame or step.
  static void CollectPhase(GameObject* go, uint8_t bit, std::vector<ObjectId>& out) {
    if (!go->active_) return;
    // Disabled or not yet started components are listed too. SetEnabled does not change the
    // structure version, so leaving them out would lose them until the next rebuild; Runnable
    // filters them at each visit instead.
    for (auto& c : go->components_)
      if (c.get() != go->transform_ && !(c->idle_hooks_ & bit)) out.push_back(c->Id());
    for (auto* k : go->child_ptrs_) CollectPhase(k, bit, out);
  }

  // Returns the live list, which a later call may clear and refill. Code that runs hooks while
  // walking it must copy it first, as RunPhase does.
  static std::vector<ObjectId>& PhaseList(int phase) {
    auto& w = W();
    uint64_t v = World::Get().structureVersion();
    if (w.phase_versions[phase] != v) {
      auto& list = w.phase_lists[phase];
      list.clear();
      for (auto& s : w.scenes)
        for (auto& r : s.roots) CollectPhase(r.get(), Bit(phase), list);
      w.phase_versions[phase] = v;
    }
    return w.phase_lists[phase];
  }

  // Requires started_, so no per-frame hook runs before Start has been called. It is asked
  // immediately before each visit, so a component that an earlier hook hid or destroyed is passed
  // over in the same pass.
  static bool Runnable(const Component* c) {
    if (!c || !c->started_ || c->destroy_pending_ || !c->enabled_) return false;
    GameObject* o = c->owner_;
    return o && !o->destroy_pending_ && o->activeInHierarchy();
  }

  static void RunPhase(int phase, void (Component::*hook)(), const char* name) {
    std::vector<ObjectId> list = PhaseList(phase);  // hooks may change the tree
    bool idle_seen = false;
    for (ObjectId id : list) {
      auto* c = static_cast<Component*>(ResolveObject(id));
      if (!Runnable(c)) continue;
      CallHook(c, name, [c, hook] { (c->*hook)(); });
      // The base versions of the hooks set this bit, so one visit is enough to learn that a
      // component does not override the hook.
      if (auto* after = static_cast<Component*>(ResolveObject(id)); after && after->idle_hooks_ & Bit(phase))
        idle_seen = true;
    }
    if (!idle_seen) return;
    auto& w = W();
    if (w.phase_versions[phase] != World::Get().structureVersion()) return;  // rebuilt next time
    // Ids that no longer resolve are kept here, as the walks skip them anyway.
    std::erase_if(w.phase_lists[phase], [phase](ObjectId id) {
      auto* c = static_cast<Component*>(ResolveObject(id));
      return c && (c->idle_hooks_ & Bit(phase));
    });
  }

  // Counts components the phase would call now. With ask_probes, those whose probe reports no work
  // are left out.
  static int CountRunnable(int phase, bool ask_probes = false) {
    int n = 0;
    for (ObjectId id : PhaseList(phase)) {
      auto* c = static_cast<Component*>(ResolveObject(id));
      if (Runnable(c) && !(c->idle_hooks_ & Bit(phase)) && (!ask_probes || HasWork(id))) ++n;
    }
    return n;
  }

  static bool Polls(Component* c, int phase) {
    return Runnable(c) && !(c->idle_hooks_ & Bit(phase)) && HasWork(c->Id());
  }

  // Without a probe, or when the probe throws, the component counts as busy, so work is never
  // overlooked on its account. The probe runs while the phase and probe lists are being walked, so
  // it must only answer and change neither the tree nor the probes.
  static bool HasWork(ObjectId id) {
    auto& probes = W().work_probes;
    auto it = std::find_if(probes.begin(), probes.end(), [id](auto& p) { return p.first == id; });
    if (it == probes.end()) return true;
    try {
      return it->second();
    } catch (const std::exception& e) {
      Log::Error(std::string("exception in a frame-work probe: ") + e.what());
    } catch (...) {
      Log::Error("exception in a frame-work probe: unknown exception");
    }
    return true;
  }

  // Runs the queued Starts in rounds; what is still queued after sixteen stays for the next call.
  static void RunStarts() {
    auto& w = W();
    // Starts may add components whose Start also belongs before the coming Update.
    for (int round = 0; round < 16 && !w.start_queue.empty(); ++round) {
      std::vector<ObjectId> queue;
      // Leaves the shared queue empty, so components that a Start enables collect there for the
      // next round while this one is walked undisturbed.
      queue.swap(w.start_queue);
      for (ObjectId id : queue) {
        auto* c = static_cast<Component*>(ResolveObject(id));
        if (!c) continue;
        // Cleared before the tests, so that a component skipped here can be queued again.
        c->start_queued_ = false;
        // isActiveAndEnabled is false for a component without an owner, so owner_ is read only
        // after that test.
        if (c->started_ || c->destroy_pending_ || !c->isActiveAndEnabled() ||
            c->owner_->destroy_pending_)
          continue;  // re-queued by its next OnEnable
        c->started_ = true;
        CallHook(c, "Start", [c] { c->Start(); });
      }
    }
  }

  // Ends a load, either by making its scene active or by dropping it. The load is found by id
  // because entries move as others are erased, and a second report for the same load only logs a
  // warning.
  static void FinishLoad(uint64_t id, bool ok) {
    auto& w = W();
    World& world = World::Get();
    auto it = std::find_if(w.loads.begin(), w.loads.end(),
                           [&](const PendingLoad& l) { return l.id == id; });
    if (it == w.loads.end() || it->done) {
      Log::Warning("LoadSceneAsync: the loader reported a load that is already over");
      return;
    }
    SceneData* fresh = w.Scene(it->scene);
    if (!ok || !fresh) {
      Log::Error("LoadSceneAsync: scene '" + it->name + "' failed to load; staying in scene '" +
                 world.active_scene_name_ + "'");
      if (fresh) {
        // Destroy only marks and queues, so the roots vector does not change during this loop. The
        // roots go in the next FlushDestroyed, which then also removes the scene.
        for (auto& r : fresh->roots) Destroy(r.get());
        fresh->unloading = true;
      }
      // The entry goes together with its callback, so completed is not called for a failed load.
      w.loads.erase(it);
      return;
    }
    int old = world.active_scene_;
    world.active_scene_ = it->scene;
    world.active_scene_name_ = it->name;
    // The callback is left to BeginFrame, so it does not run inside the loader's own call.
    it->done = true;
    it->done_frame = world.frame_;
    // Scene 0 is never emptied by a switch. The old scene's objects stay in memory, marked, until
    // the flush.
    if (SceneData* prev = w.Scene(old); prev && old != 0 && old != it->scene) {
      for (auto& r : prev->roots) Destroy(r.get());
      prev->unloading = true;
    }
    world.BumpStructure();
  }
};

// ---------------------------------------------------------------------------------------------
// Component

Component::~Component() = default;

// Reaching a base version marks the hook as idle, and RunPhase then drops the component from that
// phase's list. An override must therefore not call its base version, or it would stop being
// visited.
void Component::Update() { idle_hooks_ |= CoreAccess::Bit(CoreAccess::kPhaseUpdate); }
void Component::FixedUpdate() { idle_hooks_ |= CoreAccess::Bit(CoreAccess::kPhaseFixed); }
void Component::LateUpdate() { idle_hooks_ |= CoreAccess::Bit(CoreAccess::kPhaseLate); }

RectTransform* Component::transform() const {
  return owner_ ? owner_->transform() : nullptr;
}

// Returns a reference, so an unattached component needs the static empty string to refer to.
const std::string& Component::name() const {
  static const std::string kNone;
  return owner_ ? owner_->name() : kNone;
}

// On an unattached component only the flag is stored; Attach syncs it later.
void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (owner_) CoreAccess::Sync(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

// True as soon as Destroy has marked the component or its object, which is before the hooks have
// run and the memory is freed.
bool Component::IsDestroyed() const {
  return destroy_pending_ || !Alive() || (owner_ && owner_->destroy_pending_);
}

// ---------------------------------------------------------------------------------------------
// RectTransform
//
// Layout follows the usual UI rect rules: the rect's size is sizeDelta plus the anchors' share of
// the parent's size; the anchor reference point is the point of the anchor box at the pivot's
// fraction; anchoredPosition is the pivot's offset from that point. A root's parent rect is an
// empty rect at the origin, so a root's size is its sizeDelta and its position its
// anchoredPosition.

RectTransform::RectTransform() {
  // Gives version() the default values as its first point of comparison.
  seen_ = Current();
}

std::unique_ptr<Component> RectTransform::Clone() const {
  auto rt = std::make_unique<RectTransform>();
  CoreAccess::CopyValues(*this, *rt);
  return rt;
}

RectTransform::Values RectTransform::Current() const {
  return {anchorMin, anchorMax,  pivot,          anchoredPosition,
          sizeDelta, localScale, localRotationZ, localZ};
}

// Layout fields can be written directly, so a change is found by comparing with the values seen
// last. The comparison is by bytes: Values must hold no padding, and a change from 0 to -0 counts
// as one.
uint64_t RectTransform::version() const {
  Values now = Current();
  if (std::memcmp(&now, &seen_, sizeof(Values)) != 0) {
    seen_ = now;
    ++version_;
  }
  return version_;
}

// Null for a root and for a transform that is not attached yet.
RectTransform* RectTransform::parent() const {
  GameObject* o = gameObject();
  return o && o->parent() ? o->parent()->transform() : nullptr;
}

Vec2 RectTransform::ParentSize() const {
  RectTransform* p = parent();
  return p ? p->size() : Vec2{0, 0};
}

// Within a scope each transform keeps its computed values stamped with the scope's number. A new
// number makes them all stale without visiting any, and nested scopes share the outer one's.
// Layout must not change inside, or the kept values would be wrong.
RectTransform::ReadOnlyScope::ReadOnlyScope() {
  if (scope_depth_++ == 0) scope_ = ++scopes_made_;
}

RectTransform::ReadOnlyScope::~ReadOnlyScope() {
  if (--scope_depth_ == 0) scope_ = 0;
}

RectTransform::SettersOnlyScope::SettersOnlyScope() : writes_before_(scope_writes_) {
  // A scope that allows writes starts afresh even inside another one.
  scope_ = ++scopes_made_;
  ++scope_depth_;
  scope_writes_ = true;
}

// If the outer scope ran as number 5 and this one as 6, the outer one continues as 7, so values
// stamped 5 or 6 are both computed afresh.
RectTransform::SettersOnlyScope::~SettersOnlyScope() {
  scope_writes_ = writes_before_;
  if (--scope_depth_ == 0)
    scope_ = 0;
  else
    scope_ = ++scopes_made_;  // what the inner pass wrote is not in the outer scope's values
}

// Gives a new number when this transform's values, its parent or anything further up changed since
// the last call, so a caller can detect a moved chain by comparing one number. A chain_version_ of
// 0 means it was never computed. Within a scope the first answer is reused without walking up.
uint64_t RectTransform::chainVersion() const {
  if (scope_ && chain_scope_ == scope_) return chain_version_;
  const RectTransform* p = parent();
  const uint64_t pv = p ? p->chainVersion() : 0;
  const uint64_t own = version();
  if (chain_version_ == 0 || p != chain_parent_ || pv != chain_parent_version_ ||
      own != chain_own_version_) {
    chain_parent_ = p;
    chain_parent_version_ = pv;
    chain_own_version_ = own;
    chain_version_ = ++chains_made_;
  }
  if (scope_) chain_scope_ = scope_;
  return chain_version_;
}

// Sine and cosine of this transform's own rotation, computed once per scope because each point
// conversion needs them.
void RectTransform::Turn(float& c, float& s) const {
  if (scope_ && kept_turn_scope_ == scope_) {
    c = kept_cos_;
    s = kept_sin_;
    return;
  }
  const float a = localRotationZ * kDegToRad;
  c = std::cos(a);
  s = std::sin(a);
  if (scope_) {
    kept_cos_ = c;
    kept_sin_ = s;
    kept_turn_scope_ = scope_;
  }
}

// With a parent 800 wide, anchors at 0.25 and 0.75 and a sizeDelta of 20, the width is 0.5 * 800 +
// 20 = 420. The parent's size is found the same way, up to the root, unless a scope has kept it.
Vec2 RectTransform::size() const {
  if (scope_ && kept_size_scope_ == scope_) return kept_size_;
  Vec2 ps = ParentSize();
  Vec2 s{sizeDelta.x + (anchorMax.x - anchorMin.x) * ps.x,
         sizeDelta.y + (anchorMax.y - anchorMin.y) * ps.y};
  if (scope_) {
    kept_size_ = s;
    kept_size_scope_ = scope_;
  }
  return s;
}

// In local space the pivot is the origin: a width of 100 with pivot 0.5 spans -50 to 50.
Rect RectTransform::rect() const {
  Vec2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// For a parent 800 wide with its pivot at 0.5, the parent rect starts at -400. Anchors at 0.25 and
// 0.75 with an own pivot of 0 then give -400 + 800 * 0.25 = -200.
Vec2 RectTransform::AnchorReference() const {
  RectTransform* p = parent();
  if (!p) return {0, 0};
  Rect pr = p->rect();
  return {pr.x + pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
          pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
}

Vec3 RectTransform::localPosition() const {
  if (scope_ && kept_position_scope_ == scope_) return kept_position_;
  Vec2 ref = AnchorReference();
  Vec3 p{ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, localZ};
  if (scope_) {
    kept_position_ = p;
    kept_position_scope_ = scope_;
  }
  return p;
}

// The inverse of localPosition: with the reference at -200, a position of 50 stores an
// anchoredPosition of 250. Anchors and size stay as they are.
void RectTransform::SetLocalPosition(Vec3 p) {
  Vec2 ref = AnchorReference();
  anchoredPosition = {p.x - ref.x, p.y - ref.y};
  localZ = p.z;
  MarkChanged();
}

// A point in t's local space into t's parent's space.
Vec2 ToParentSpace(const RectTransform* t, Vec2 p) {
  // Scales, then rotates, then shifts; FromParentSpace undoes the same steps in the opposite
  // order.
  float sx = p.x * t->localScale.x, sy = p.y * t->localScale.y;
  float c, s;
  t->Turn(c, s);
  Vec3 lp = t->localPosition();
  return {lp.x + c * sx - s * sy, lp.y + s * sx + c * sy};
}
// Inverse of ToParentSpace; a zero scale maps the axis to 0 instead of dividing by it.
Vec2 FromParentSpace(const RectTransform* t, Vec2 p) {
  Vec3 lp = t->localPosition();
  float dx = p.x - lp.x, dy = p.y - lp.y;
  float c, s;
  t->Turn(c, s);
  // Turns by the opposite angle: the cosine stays and the sine changes sign.
  float x = c * dx + s * dy, y = -s * dx + c * dy;
  return {t->localScale.x != 0 ? x / t->localScale.x : 0,
          t->localScale.y != 0 ? y / t->localScale.y : 0};
}

// Starts with this transform's own step and ends with the root's, so the result is in the space
// outside the root.
Vec2 RectTransform::LocalToWorld(Vec2 local) const {
  Vec2 p = local;
  for (const RectTransform* t = this; t; t = t->parent()) p = ToParentSpace(t, p);
  return p;
}

// The steps must be undone from the root downwards, but links only lead upwards, so the chain is
// recorded first. The fixed array spares an allocation for up to 64 levels.
Vec2 RectTransform::WorldToLocal(Vec2 world) const {
  const RectTransform* chain[64];
  size_t n = 0;
  std::vector<const RectTransform*> deep;  // only for unusually deep trees
  for (const RectTransform* t = this; t; t = t->parent()) {
    if (n < 64)
      chain[n++] = t;
    else
      deep.push_back(t);
  }
  Vec2 p = world;
  // deep holds the levels nearest the root, so it goes first. With 66 levels the order is 65, 64
  // from deep, then 63 down to 0 from chain.
  for (auto it = deep.rbegin(); it != deep.rend(); ++it) p = FromParentSpace(*it, p);
  while (n > 0) p = FromParentSpace(chain[--n], p);
  return p;
}

Vec3 RectTransform::position() const {
  Vec2 xy = LocalToWorld({0, 0});
  float z = 0;
  // A child at localZ 3 under a root at localZ 10 with z scale 2 starts with 3 and ends at 10 + 2
  // * 3 = 16.
  for (const RectTransform* t = this; t; t = t->parent()) z = t->localZ + t->localScale.z * z;
  return {xy.x, xy.y, z};
}

void RectTransform::SetPosition(Vec3 world) {
  RectTransform* p = parent();
  Vec2 lp = p ? p->WorldToLocal({world.x, world.y}) : Vec2{world.x, world.y};
  float pz = p ? p->position().z : 0;
  SetLocalPosition({lp.x, lp.y, world.z - pz});
}

// Multiplies the scales axis by axis and leaves rotations between the levels out of account.
Vec3 RectTransform::lossyScale() const {
  Vec3 s{1, 1, 1};
  for (const RectTransform* t = this; t; t = t->parent())
    s = {s.x * t->localScale.x, s.y * t->localScale.y, s.z * t->localScale.z};
  return s;
}

// Solves size() for sizeDelta: to be 420 wide under a parent of 800 with anchors at 0.25 and 0.75,
// it stores 420 - 400 = 20.
void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
  Vec2 ps = ParentSize();
  if (horizontal)
    sizeDelta.x = size - (anchorMax.x - anchorMin.x) * ps.x;
  else
    sizeDelta.y = size - (anchorMax.y - anchorMin.y) * ps.y;
  MarkChanged();
}

// Works for any pivot, since the anchor reference lies at the pivot's fraction of the parent; the
// pivot itself is kept.
void RectTransform::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
  MarkChanged();
}

// The rect's minimum corner, measured from the minimum corner of the anchor box.
Vec2 RectTransform::offsetMin() const {
  return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

// Moves the minimum corner and leaves the opposite one in place. With pivot 0.5, sizeDelta 100 and
// anchoredPosition 0, the offset is -50; setting -30 gives d = 20, sizeDelta 80 and
// anchoredPosition 10, so the far edge remains at 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vec2 value) {
  const Vec2 d = value - offsetMin();
  sizeDelta = sizeDelta - d;
  anchoredPosition = {anchoredPosition.x + d.x * (1 - pivot.x), anchoredPosition.y + d.y * (1 - pivot.y)};
  MarkChanged();
}

// ---------------------------------------------------------------------------------------------
// GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

// Runs no OnDisable or OnDestroy; DestroyNow has called them before it frees an object.
GameObject::~GameObject() {
  // Children go before this object's components, so a child never outlives its parent's
  // transform.
  children_.clear();
  child_ptrs_.clear();
  components_.clear();
}

// The tree owns the new object and the caller gets a plain pointer. It is inserted before its
// RectTransform is added, so the component is attached to an object that already has its parent.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
  auto own = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = own.get();
  CoreAccess::Insert(std::move(own), parent);
  World::Get().BumpStructure();
  go->AddComponent<RectTransform>();
  return go;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

// The version is bumped even if a hidden ancestor means that no hook will run, because the phase
// lists leave out hidden subtrees.
void GameObject::SetActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  World::Get().BumpStructure();
  if (!destroy_pending_) CoreAccess::SyncTree(this);
}

// Takes ownership in each case: a second RectTransform is freed on return, and the existing one is
// returned in its place.
Component* GameObject::Attach(std::unique_ptr<Component> c) {
  if (!c) {
    Log::Error("AddComponent: null component for '" + name_ + "'");
    return nullptr;
  }
  auto* rt = dynamic_cast<RectTransform*>(c.get());
  if (rt && transform_) {
    Log::Warning("AddComponent: '" + name_ + "' already has a RectTransform");
    return transform_;
  }
  Component* raw = c.get();
  ObjectId id = raw->Id();
  raw->owner_ = this;
  // Removing a component leaves these bits alone, so a set bit says that such a component was
  // attached at some time, not that it is still there.
  component_kinds_ |= raw->kindBits;
  components_.push_back(std::move(c));
  // Must be set before Sync, which recognises the RectTransform by it and keeps it out of the
  // start queue.
  if (rt) transform_ = rt;
  World::Get().BumpStructure();
  if (!destroy_pending_) CoreAccess::Sync(raw);
  // Awake or OnEnable may already have destroyed the component, and then the caller gets null.
  return ResolveObject(id) == raw ? raw : nullptr;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (destroy_pending_ || (parent && parent->destroy_pending_)) {
    Log::Warning("SetParent: '" + name_ + "' or its new parent is being destroyed");
    return;
  }
  // Walking up from the new parent must not meet this object, or the subtree would end up owning
  // itself, cut off from its scene.
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      Log::Warning("SetParent: '" + name_ + "' cannot be put under itself or its own child");
      return;
    }
  }
  CoreAccess::Pose pose{};
  // Measured before the move, while the old parents still determine it.
  if (worldPositionStays) pose = CoreAccess::WorldPose(transform_);
  // Read from the old root while parent_ still leads there; an object that becomes a root stays in
  // that scene. Insert is not used below because it would choose the creation scene instead.
  int scene = sceneIndex();
  auto own = CoreAccess::Detach(this);
  if (!own) return;
  if (parent) {
    parent_ = parent;
    parent->child_ptrs_.push_back(this);
    parent->children_.push_back(std::move(own));
  } else {
    parent_ = nullptr;
    scene_ = scene;
    CoreAccess::W().Scene(scene)->roots.push_back(std::move(own));
  }
  if (worldPositionStays) CoreAccess::SetWorldPose(transform_, pose);
  // Under a new parent the same layout values can give another rect, so the change is announced
  // even when no pose was restored.
  transform_->MarkChanged();
  World::Get().BumpStructure();
  // The new parent may be hidden where the old one was not, or the reverse, so OnEnable or
  // OnDisable may be due.
  CoreAccess::SyncTree(this);
}

GameObject* GameObject::GetChild(size_t index) const {
  return index < child_ptrs_.size() ? child_ptrs_[index] : nullptr;
}

// Counts all siblings, including those waiting to be destroyed; for a root the siblings are the
// other roots of its scene.
int GameObject::GetSiblingIndex() const {
  auto& vec = CoreAccess::Container(const_cast<GameObject*>(this));
  for (size_t i = 0; i < vec.size(); ++i)
    if (vec[i].get() == this) return static_cast<int>(i);
  return -1;
}

// index is the position after the move: taking A out of A B C D and inserting it at 2 gives B C A
// D. Values out of range are clamped, which SetAsLastSibling relies on.
void GameObject::SetSiblingIndex(int index) {
  auto& vec = CoreAccess::Container(this);
  int from = GetSiblingIndex();
  if (from < 0 || vec.empty()) return;
  int to = std::clamp(index, 0, static_cast<int>(vec.size()) - 1);
  if (to == from) return;
  auto own = std::move(vec[from]);
  vec.erase(vec.begin() + from);
  vec.insert(vec.begin() + to, std::move(own));
  if (parent_) CoreAccess::RebuildChildPtrs(parent_);
  World::Get().BumpStructure();
}

void GameObject::SetAsLastSibling() {
  SetSiblingIndex(1 << 30);
}
void GameObject::SetAsFirstSibling() {
  SetSiblingIndex(0);
}

// Follows names separated by slashes from this object's children down, hidden ones included. It
// takes the first match at each level and does not go back, so with two children named "a", "a/b"
// looks only in the first. An empty segment, as in "a//b" or "a/", gives null.
GameObject* GameObject::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const GameObject* cur = this;
  size_t pos = 0;
  while (true) {
    size_t slash = path.find('/', pos);
    std::string_view seg =
        path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    if (seg.empty()) return nullptr;
    const GameObject* next = nullptr;
    for (auto* k : cur->child_ptrs_) {
      if (!k->destroy_pending_ && k->name_ == seg) {
        next = k;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  return const_cast<GameObject*>(cur);
}

// Searches this object first and then its children depth first, so the first match in tree order
// wins.
GameObject* GameObject::FindDeep(std::string_view name, bool includeInactive) const {
  if (destroy_pending_) return nullptr;
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (name_ == name) return const_cast<GameObject*>(this);
  for (auto* k : child_ptrs_)
    if (auto* f = k->FindDeep(name, includeInactive)) return f;
  return nullptr;
}

// Only the root's scene_ is kept up to date, so a child has to ask its root.
int GameObject::sceneIndex() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

// ---------------------------------------------------------------------------------------------
// Free functions

GameObject* CoreAccess::Instantiate(const GameObject* original, GameObject* parent,
                                    bool worldPositionStays) {
  if (!original || ResolveObject(original->Id()) != original) {
    Log::Error("Instantiate: the original is null or already freed");
    return nullptr;
  }
  // The copy is still made; Insert marks it pending, so none of its components is awoken.
  if (parent && parent->IsDestroyed()) {
    Log::Warning("Instantiate: the parent of the copy of '" + original->name() +
                 "' is being destroyed");
  }
  CoreAccess::Map map;
  std::vector<Component*> copies;
  // The copy is finished before it enters the tree, so a parent inside the original does not lead
  // to endless copying.
  auto root = CoreAccess::CopyTree(original, map, copies);
  root->name_ += "(Clone)";
  auto lookup = [&map](const Object* o) -> Object* {
    auto it = map.find(o);
    return it == map.end() ? nullptr : it->second;
  };
  std::function<Object*(const Object*)> fn = lookup;
  // Runs before the copy is inserted and awoken, so its hooks meet references that are already
  // remapped. The lookup gives null for anything outside the copied tree, and the component
  // decides what to do then.
  for (Component* c : copies)
    CoreAccess::CallHook(c, "RemapReferences", [&] { c->RemapReferences(fn); });
  GameObject* go = root.get();
  ObjectId id = go->Id();
  CoreAccess::Insert(std::move(root), parent);
  if (worldPositionStays && original->transform())
    CoreAccess::SetWorldPose(go->transform_, CoreAccess::WorldPose(original->transform()));
  World::Get().BumpStructure();
  if (!go->destroy_pending_) CoreAccess::SyncTree(go);
  // Null if the copy's own hooks destroyed it.
  return static_cast<GameObject*>(ResolveObject(id));
}

GameObject* Instantiate(const GameObject* original, GameObject* parent, bool worldPositionStays) {
  return CoreAccess::Instantiate(original, parent, worldPositionStays);
}

// The object remains in the tree, with hooks still to come, until FlushDestroyed. A second call,
// or one on a descendant, returns early because the mark is already set.
void CoreAccess::Destroy(GameObject* obj) {
  if (!obj || obj->destroy_pending_) return;
  CoreAccess::MarkPending(obj);
  CoreAccess::W().destroy_objects.push_back(obj->Id());
  World::Get().BumpStructure();
}

void Destroy(GameObject* obj) {
  CoreAccess::Destroy(obj);
}
void Destroy(Component* c) {
  CoreAccess::Destroy(c);
}

void CoreAccess::Destroy(Component* c) {
  if (!c || c->destroy_pending_ || !c->gameObject()) return;  // unattached: its owner frees it
  // Other code reads transform_ without a check, SetParent for one, so an object must keep its
  // RectTransform for life.
  if (c->gameObject() && c == c->gameObject()->transform()) {
    Log::Warning("Destroy: the RectTransform of '" + c->name() + "' cannot be removed");
    return;
  }
  // From here Sync and Runnable pass the component over, so its updates stop at once while
  // OnDisable and OnDestroy wait for the flush.
  c->destroy_pending_ = true;
  CoreAccess::W().destroy_components.push_back(c->Id());
}

// Runs the hooks and frees the subtree before returning, so pointers into it are invalid
// afterwards.
void DestroyImmediate(GameObject* obj) {
  if (!obj || ResolveObject(obj->Id()) != obj) return;
  CoreAccess::DestroyNow(obj);
}

void DestroyImmediate(Component* c) {
  if (!c || ResolveObject(c->Id()) != c || !c->gameObject()) return;
  if (c->gameObject() && c == c->gameObject()->transform()) {
    Log::Warning("DestroyImmediate: the RectTransform of '" + c->name() + "' cannot be removed");
    return;
  }
  CoreAccess::DestroyComponentNow(c);
}

// Moves a root to scene 0, whose roots FinishLoad leaves alone on a switch. Only a root qualifies,
// because a child is owned by its parent and goes with it.
void DontDestroyOnLoad(GameObject* obj) {
  if (!obj || obj->IsDestroyed()) return;
  if (obj->parent()) {
    Log::Warning("DontDestroyOnLoad: '" + obj->name() +
                 "' is not a root object; it stays in its scene");
    return;
  }
  if (obj->sceneIndex() == 0) return;
  auto own = CoreAccess::Detach(obj);
  if (!own) return;
  CoreAccess::SetScene(obj, 0);
  CoreAccess::W().Scene(0)->roots.push_back(std::move(own));
  World::Get().BumpStructure();
}

GameObject* FindObject(std::string_view name) {
  // "Canvas/Panel" looks for Panel below a root named Canvas, and "/Canvas" means the root itself.
  // Roots that share a name are tried in turn, and hidden results are passed over.
  if (name.find('/') != std::string_view::npos) {
    std::string_view path = name;
    if (path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto* root : World::Get().Roots()) {
      if (root->name() != first || !root->activeInHierarchy()) continue;
      GameObject* f = rest.empty() ? root : root->Find(rest);
      if (f && f->activeInHierarchy()) return f;
    }
    return nullptr;
  }
  for (auto* root : World::Get().Roots())
    if (auto* f = root->FindDeep(name, false)) return f;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// World

World::World() : impl_(std::make_unique<Impl>()) {
  impl_->ResetScenes();
}

World& World::Get() {
  // Never destroyed: components' hooks must not run during static destruction.
  static World* w = new World;
  return *w;
}

void World::SetSceneLoader(SceneLoader loader) {
  impl_->loader = std::move(loader);
}

// Creates the scene at once and leaves filling it to the loader. Without a loader the empty scene
// becomes active immediately, though completed still waits for a later frame.
void World::LoadSceneAsync(const std::string& name, std::function<void()> completed) {
  auto& im = *impl_;
  int scene = im.next_scene++;
  im.scenes.push_back({scene, name, {}, false});
  uint64_t id = im.next_load++;
  im.loads.push_back({id, scene, name, std::move(completed), frame_, 0, false});
  if (!im.loader) {
    CoreAccess::FinishLoad(id, true);
    return;
  }
  SceneLoader loader = im.loader;  // the loader may replace itself
  // Root objects the loader creates before it returns go into the new scene; those it creates
  // afterwards need a scope of their own.
  SceneBuildScope scope(scene);
  try {
    // Captures only the id. Ids are not reused, not even after Reset, so a report that arrives
    // late matches no other load and is merely logged.
    loader(name, [id](bool ok) { CoreAccess::FinishLoad(id, ok); });
  } catch (const std::exception& e) {
    Log::Error(std::string("exception in scene loader: ") + e.what());
    // The loader may have reported before it threw; only a load that is still open is failed.
    if (std::any_of(im.loads.begin(), im.loads.end(),
                    [&](const PendingLoad& l) { return l.id == id && !l.done; }))
      CoreAccess::FinishLoad(id, false);
  }
}

// The newest unfinished load wins; -1 means there is none.
int World::loadingSceneIndex() const {
  for (auto it = impl_->loads.rbegin(); it != impl_->loads.rend(); ++it)
    if (!it->done) return it->scene;
  return -1;
}

bool World::switchRequestedThisFrame() const {
  return std::any_of(impl_->loads.begin(), impl_->loads.end(),
                     [this](const PendingLoad& l) { return !l.done && l.call_frame == frame_; });
}

// Remembers the previous scene, so scopes may be nested as long as they close in reverse order.
World::SceneBuildScope::SceneBuildScope(int scene) {
  auto& im = World::Get().impl();
  previous_ = im.creation_scene;
  im.creation_scene = scene;
}

World::SceneBuildScope::~SceneBuildScope() {
  World::Get().impl().creation_scene = previous_;
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> out;
  for (auto& s : impl_->scenes)
    for (auto& r : s.roots)
      if (!r->IsDestroyed()) out.push_back(r.get());
  return out;
}

std::vector<GameObject*> World::SceneRoots(int scene) const {
  std::vector<GameObject*> out;
  if (auto* s = impl_->Scene(scene))
    for (auto& r : s->roots)
      if (!r->IsDestroyed()) out.push_back(r.get());
  return out;
}

void World::BeginFrame() {
  auto& loads = impl_->loads;
  for (size_t i = 0; i < loads.size();) {
    PendingLoad& l = loads[i];
    // frame_ must have passed both numbers. A load requested and finished in frame 10 is reported
    // in frame 11, after the flush that ends frame 10 has worked on the old scene's objects.
    if (l.done && frame_ > l.call_frame && frame_ > l.done_frame) {
      // The callback is moved out and its entry erased before the call, because it may start
      // another load, which can move the vector. i stays put, as the next entry has slid into its
      // place.
      auto completed = std::move(l.completed);
      loads.erase(loads.begin() + static_cast<long>(i));
      if (completed) Guard("LoadSceneAsync completed", completed);
    } else {
      ++i;
    }
  }
}

void World::RunStarts() {
  CoreAccess::RunStarts();
}
void World::RunFixedUpdate() {
  CoreAccess::RunPhase(CoreAccess::kPhaseFixed, &Component::FixedUpdate, "FixedUpdate");
}
void World::RunUpdate() {
  CoreAccess::RunPhase(CoreAccess::kPhaseUpdate, &Component::Update, "Update");
}
void World::RunLateUpdate() {
  CoreAccess::RunPhase(CoreAccess::kPhaseLate, &Component::LateUpdate, "LateUpdate");
}

bool World::HasPendingWork() const {
  const auto& im = *impl_;
  return !im.start_queue.empty() || !im.loads.empty() || !im.destroy_objects.empty() ||
         !im.destroy_components.empty();
}

// Counts calls rather than components: one that overrides both Update and LateUpdate counts twice.
int World::PerFrameComponents(bool fixed) {
  if (fixed) return CoreAccess::CountRunnable(CoreAccess::kPhaseFixed);
  return CoreAccess::CountRunnable(CoreAccess::kPhaseUpdate) +
         CoreAccess::CountRunnable(CoreAccess::kPhaseLate);
}

// Replaces the component's earlier probe; an empty function just removes it. Entries of freed
// components are dropped on the way.
void SetFrameWorkProbe(Component* c, std::function<bool()> has_work) {
  if (!c) return;
  auto& probes = World::Get().impl().work_probes;
  std::erase_if(probes, [](auto& p) { return ResolveObject(p.first) == nullptr; });
  std::erase_if(probes, [id = c->Id()](auto& p) { return p.first == id; });
  if (has_work) probes.emplace_back(c->Id(), std::move(has_work));
}

bool HasFrameWorkProbe(const Component* c) {
  if (!c) return false;
  auto& probes = World::Get().impl().work_probes;
  return std::any_of(probes.begin(), probes.end(),
                     [id = c->Id()](auto& p) { return p.first == id; });
}

std::vector<std::string> PollingComponentNames() {
  using A = CoreAccess;
  std::vector<std::string> out;
  for (int phase : {A::kPhaseFixed, A::kPhaseUpdate, A::kPhaseLate})
    for (ObjectId id : A::PhaseList(phase)) {
      auto* c = static_cast<Component*>(ResolveObject(id));
      if (!A::Polls(c, phase)) continue;
      std::string name = c->gameObject()->name() + ": " + TypeNameOf(c);
      // Objects with the same name and component type share one entry, so this list can be shorter
      // than the count from PollingComponents.
      if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(std::move(name));
    }
  return out;
}

int PollingComponents(bool fixed) {
  using A = CoreAccess;
  if (fixed) return A::CountRunnable(A::kPhaseFixed, true);
  return A::CountRunnable(A::kPhaseUpdate, true) + A::CountRunnable(A::kPhaseLate, true);
}

void World::FlushDestroyed() {
  auto& im = *impl_;
  // OnDestroy hooks may destroy more; bounded so a hook that always does cannot hang the frame.
  for (int round = 0; round < 64; ++round) {
    if (im.destroy_objects.empty() && im.destroy_components.empty()) break;
    std::vector<ObjectId> comps, objs;
    comps.swap(im.destroy_components);
    objs.swap(im.destroy_objects);
    // Components go before objects; one whose object is queued as well is gone by the time the
    // object's turn comes.
    for (ObjectId id : comps)
      if (auto* c = static_cast<Component*>(ResolveObject(id))) CoreAccess::DestroyComponentNow(c);
    for (ObjectId id : objs)
      if (auto* o = static_cast<GameObject*>(ResolveObject(id))) CoreAccess::DestroyNow(o);
  }
  // A scene is erased only when it has no roots left, because Container looks up a root's scene to
  // find its owner.
  std::erase_if(im.scenes, [](const SceneData& s) { return s.unloading && s.roots.empty(); });
  ++frame_;
}

void World::Reset() {
  auto& im = *impl_;
  // Destroys roots with their hooks, and repeats because hooks may create new ones. The ids are
  // collected first, as DestroyNow changes the vectors they come from.
  for (int round = 0; round < 8; ++round) {
    std::vector<ObjectId> roots;
    for (auto& s : im.scenes)
      for (auto& r : s.roots) roots.push_back(r->Id());
    if (roots.empty()) break;
    for (ObjectId id : roots)
      if (auto* o = static_cast<GameObject*>(ResolveObject(id))) CoreAccess::DestroyNow(o);
  }
  im.ResetScenes();  // frees anything hooks kept re-creating, without hooks
  im.loads.clear();
  im.loader = {};
  im.creation_scene = -1;
  im.start_queue.clear();
  im.destroy_objects.clear();
  im.destroy_components.clear();
  for (int p = 0; p < 3; ++p) {
    im.phase_lists[p].clear();
    im.phase_versions[p] = 0;
  }
  im.work_probes.clear();
  active_scene_ = 1;
  active_scene_name_ = "Start";
  frame_ = 0;
  // The version moves on instead of restarting, so numbers remembered elsewhere do not match by
  // chance. Registered notices and the token and load counters also survive a reset.
  BumpStructure();
}

uint64_t World::OnComponentDisabled(ComponentNotice fn) {
  uint64_t t = impl_->next_token++;
  impl_->disabled_notices.push_back({t, std::move(fn)});
  return t;
}

uint64_t World::OnComponentDestroyed(ComponentNotice fn) {
  uint64_t t = impl_->next_token++;
  impl_->destroyed_notices.push_back({t, std::move(fn)});
  return t;
}

uint64_t World::OnObjectDestroyed(ObjectNotice fn) {
  uint64_t t = impl_->next_token++;
  impl_->object_notices.push_back({t, std::move(fn)});
  return t;
}

// A token that is unknown or already removed changes nothing.
void World::RemoveNotice(uint64_t token) {
  auto drop = [token](auto& v) { std::erase_if(v, [token](auto& n) { return n.token == token; }); };
  drop(impl_->disabled_notices);
  drop(impl_->destroyed_notices);
  drop(impl_->object_notices);
}

// ---------------------------------------------------------------------------------------------
// ComponentRegistry

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry* r = new ComponentRegistry;
  return *r;
}

// Registering a name again replaces its factory and keeps its place in the order that Names
// reports.
void ComponentRegistry::Register(const std::string& typeName, Factory factory) {
  for (auto& e : entries_) {
    if (e.first == typeName) {
      e.second = std::move(factory);
      return;
    }
  }
  entries_.emplace_back(typeName, std::move(factory));
}

bool ComponentRegistry::Has(const std::string& typeName) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](auto& e) { return e.first == typeName; });
}

// Gives null for an unknown name and for a factory that throws, which is logged. The result
// belongs to the caller and has no hooks run until it is attached.
std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) const {
  for (auto& e : entries_) {
    if (e.first != typeName) continue;
    std::unique_ptr<Component> c;
    Guard(("component factory " + typeName).c_str(), [&] { c = e.second(); });
    return c;
  }
  return nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& e : entries_) out.push_back(e.first);
  return out;
}

}  // namespace brelm::engine
