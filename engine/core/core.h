#pragma once
// The object tree: objects with a name, active flag, parent and ordered children; components with
// lifecycle hooks; rect transforms; instantiate and destroy; find by name; scenes.
//
// Ownership: the World owns root objects, an object owns its children and its components.
// Anything kept across frames holds a Handle (index + generation), which reads as null once the
// object or component is destroyed. Raw pointers are for use within one call only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace brelm::engine {

class Object;
class GameObject;
class Component;
class RectTransform;
struct CoreAccess;  // internals of the object tree (core.cpp)

// Runs fn; an exception is logged at error level as "exception in <where>: <what>" and swallowed.
void Guard(const char* where, const std::function<void()>& fn);

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
};
struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color x, Color y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
  // "#RRGGBB" or "#RRGGBBAA"; anything else gives white and false.
  static bool FromHex(std::string_view hex, Color& out);
};
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y = lower-left corner, y up
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

// A weak reference: index + generation into the object registry.
struct ObjectId {
  uint32_t index = 0;  // 0 = none
  uint32_t generation = 0;
  friend bool operator==(ObjectId a, ObjectId b) = default;
};

// Looks an id up in the registry; null once destroyed.
Object* ResolveObject(ObjectId id);

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(const T* obj);  // null gives an empty handle
  T* Get() const { return static_cast<T*>(ResolveObject(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId Id() const { return id_; }
  friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }

 private:
  ObjectId id_{};
};

// Base of everything that lives in the registry.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ObjectId Id() const { return id_; }
  // True between construction and the moment destruction takes effect.
  bool Alive() const { return ResolveObject(id_) == this; }

 private:
  ObjectId id_;
};

template <class T>
Handle<T>::Handle(const T* obj) : id_(obj ? obj->Id() : ObjectId{}) {}

// For RemapReferences: points the handle at its object's copy; empty when the object lies outside
// the copied tree.
template <class T>
void RemapHandle(Handle<T>& h, const std::function<Object*(const Object*)>& map) {
  if (T* t = h.Get()) h = Handle<T>(static_cast<T*>(map(t)));
}
// The same, but a reference outside the copied tree stays as it was.
template <class T>
void RemapOrKeep(Handle<T>& h, const std::function<Object*(const Object*)>& map) {
  if (T* t = h.Get())
    if (Object* m = map(t)) h = Handle<T>(static_cast<T*>(m));
}

// Base of every behaviour attached to a GameObject. Hooks run on the main thread, each inside the
// loop's exception guard.
class Component : public Object {
 public:
  ~Component() override;
  GameObject* gameObject() const { return owner_; }
  RectTransform* transform() const;
  const std::string& name() const;

  // The component's own flag; it acts only while enabled and its object is active in hierarchy.
  bool enabled() const { return enabled_; }
  // Bits a subclass sets in its constructor so hot walks can test a type without a cast (the UI
  // marks graphics, canvases, canvas groups and masks).
  uint32_t kindBits = 0;
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  // True once Destroy marked this component (or its object), and after it was freed.
  bool IsDestroyed() const;

  // The type name this component registered under (see ComponentRegistry); "" when unregistered.
  virtual std::string TypeName() const { return {}; }
  // Deep copy of the fields for Instantiate; references to objects inside the copied tree are
  // remapped afterwards by RemapReferences.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }
  // Called on the copy after a whole tree was cloned: `map` turns an original object into its
  // copy (or null when the original lies outside the copied tree).
  virtual void RemapReferences(const std::function<Object*(const Object*)>& map) { (void)map; }

 protected:
  friend class GameObject;
  friend class World;
  friend struct CoreAccess;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions mark the component as having no such per-frame work, so the loop stops
  // visiting it for that hook; an override (or a base class's) keeps it visited.
  virtual void Update();
  virtual void FixedUpdate();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_called_ = false;  // OnEnable ran without a matching OnDisable
  bool start_queued_ = false;    // waiting in the world's Start queue
  bool destroy_pending_ = false;
  uint8_t idle_hooks_ = 0;  // per-frame hooks found empty (bits of CoreAccess's phases)
};

// Position, size and anchors in a parent's rectangle (design units, y up), like a UI rect.
class RectTransform : public Component {
 public:
  RectTransform();
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Vec3 localScale{1, 1, 1};
  float localRotationZ = 0;  // degrees, counter-clockwise
  float localZ = 0;          // kept for world positions; drawing ignores it

  std::string TypeName() const override { return "RectTransform"; }
  std::unique_ptr<Component> Clone() const override;

  // The parent's rect transform, or null at a root.
  RectTransform* parent() const;
  // The rectangle in the parent's local space (pivot at the origin of this object's local space).
  Rect rect() const;  // local: x = -pivot.x*w, y = -pivot.y*h
  Vec2 size() const;  // rect width and height after anchors
  // Local position of the pivot in the parent's local space (origin = parent's pivot).
  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 p);  // moves anchoredPosition so the pivot lands at p
  // World space: the root canvas's space. Point transforms include scale and rotation.
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Vec2 LocalToWorld(Vec2 local) const;
  Vec2 WorldToLocal(Vec2 world) const;
  Vec3 lossyScale() const;
  void SetSizeWithCurrentAnchors(bool horizontal, float size);
  // Stretch to fill the parent (anchors 0..1, zero offsets).
  void StretchToParent();
  // The lower-left corner's offset from the lower-left anchor; setting it keeps the upper-right
  // corner where it is.
  Vec2 offsetMin() const;
  void SetOffsetMin(Vec2 value);
  // Bumped on every change of this transform's own values; drawing uses it to skip unchanged
  // frames. The fields are public, so each call compares them with the values seen at the last
  // call (a few floats) and bumps on any difference; setters and reparenting bump it too. It does
  // not see changes of the parent: drawing walks top-down and treats a child as changed when an
  // ancestor changed, and watches World::structureVersion() for tree changes.
  uint64_t version() const;
  // Also drops the values a SettersOnlyScope kept.
  void MarkChanged() {
    ++version_;
    if (scope_ && scope_writes_) scope_ = ++scopes_made_;
  }
  // Changes whenever this transform's place, size or turn on the screen may have changed: its
  // own values, an ancestor's or its parent. Unique among all transforms; inside a scope each
  // transform works it out once, so a walk over the tree pays once per object.
  uint64_t chainVersion() const;

  // While one lives, each transform's size and local position are worked out once and kept:
  // sizes and positions depend on every ancestor's, and a walk over a deep tree otherwise
  // works the ancestors out again for every object. Only for walks that change no transform
  // (drawing); the values are the very ones worked out without it.
  class ReadOnlyScope {
   public:
    ReadOnlyScope();
    ~ReadOnlyScope();
    ReadOnlyScope(const ReadOnlyScope&) = delete;
    ReadOnlyScope& operator=(const ReadOnlyScope&) = delete;
  };
  // The same for a pass that writes transforms only through the setters or MarkChanged (the
  // layout pass): each such write drops every kept value, so reads after it see it.
  class SettersOnlyScope {
   public:
    SettersOnlyScope();
    ~SettersOnlyScope();
    SettersOnlyScope(const SettersOnlyScope&) = delete;
    SettersOnlyScope& operator=(const SettersOnlyScope&) = delete;

   private:
    bool writes_before_;
  };

 private:
  friend struct CoreAccess;
  struct Values {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec3 localScale;
    float localRotationZ, localZ;
  };
  Values Current() const;
  Vec2 ParentSize() const;
  Vec2 AnchorReference() const;  // in the parent's local space
  mutable uint64_t version_ = 1;
  mutable Values seen_{};
  // Kept values of the read-only scope under way (see ReadOnlyScope).
  mutable uint64_t kept_size_scope_ = 0, kept_position_scope_ = 0, kept_turn_scope_ = 0;
  mutable Vec2 kept_size_;
  mutable Vec3 kept_position_;
  mutable float kept_cos_ = 1, kept_sin_ = 0;
  // chainVersion's inputs when it was last worked out.
  mutable const RectTransform* chain_parent_ = nullptr;
  mutable uint64_t chain_parent_version_ = 0, chain_own_version_ = 0, chain_version_ = 0;
  mutable uint64_t chain_scope_ = 0;
  static inline uint64_t chains_made_ = 0;
  static inline uint64_t scope_ = 0;  // the scope under way; 0 = none
  static inline uint64_t scopes_made_ = 0;
  static inline int scope_depth_ = 0;
  static inline bool scope_writes_ = false;  // a SettersOnlyScope is under way
  void Turn(float& c, float& s) const;  // cosine and sine of localRotationZ
  friend Vec2 ToParentSpace(const RectTransform* t, Vec2 p);
  friend Vec2 FromParentSpace(const RectTransform* t, Vec2 p);
};

class GameObject : public Object {
 public:
  // Creates an object (with its RectTransform) under `parent`, or as a root of the active scene.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  RectTransform* transform() const { return transform_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  // Runs OnEnable/OnDisable (and first Awake) on the components whose state changes.
  void SetActive(bool on);

  GameObject* parent() const { return parent_; }
  // Keeps world position when `worldPositionStays`; null parent makes it a root of its scene.
  void SetParent(GameObject* parent, bool worldPositionStays = false);
  const std::vector<GameObject*>& children() const { return child_ptrs_; }
  size_t childCount() const { return child_ptrs_.size(); }
  GameObject* GetChild(size_t index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // Finds a descendant by a '/'-separated path of child names ("Top/Button"); null when absent.
  GameObject* Find(std::string_view path) const;
  // Depth-first search for the first descendant (or self) with this name.
  GameObject* FindDeep(std::string_view name, bool includeInactive = true) const;

  // Awake and OnEnable run inside the call when the object is active in hierarchy. A second
  // RectTransform is refused and the existing one is returned.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The kindBits its components had when attached, or'ed: a walk that finds a bit missing here
  // skips the components (a removed component may leave its bits behind).
  uint32_t componentKinds() const { return component_kinds_; }
  // The scene this object belongs to (its root's scene).
  int sceneIndex() const;
  bool IsDestroyed() const { return destroy_pending_ || !Alive(); }

 private:
  friend class World;
  friend class Component;
  friend struct CoreAccess;
  explicit GameObject(std::string name);
  Component* Attach(std::unique_ptr<Component> c);

  std::string name_;
  bool active_ = true;
  bool destroy_pending_ = false;
  GameObject* parent_ = nullptr;
  RectTransform* transform_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<GameObject*> child_ptrs_;
  std::vector<std::unique_ptr<Component>> components_;
  uint32_t component_kinds_ = 0;
  int scene_ = 0;  // meaningful for roots
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto* c : child_ptrs_)
    if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  std::function<void(const GameObject*)> walk = [&](const GameObject* o) {
    if (!includeInactive && !o->activeInHierarchy()) return;
    for (auto* t : o->GetComponents<T>()) out.push_back(t);
    for (auto* c : o->children()) walk(c);
  };
  walk(this);
  return out;
}

// Deep copy of `original` (components cloned, references inside the tree remapped), named
// original's name + "(Clone)", under `parent` (or a root). Awake/OnEnable run on the copy.
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr,
                        bool worldPositionStays = false);
// Destroys at the end of the frame (World::FlushDestroyed). From the call on, the object is
// skipped by Find, FindObject, Roots and the updates; handles go null once it is freed.
// Order when an object tree is destroyed: OnDisable on every enabled component, parents before
// children; then OnDestroy children first (deepest first, siblings in order), components in
// their order; then the destroyed notices; then the memory is freed.
void Destroy(GameObject* obj);
void Destroy(Component* c);  // a RectTransform cannot be removed (warning)
// Destroys at once, running OnDisable and OnDestroy now.
void DestroyImmediate(GameObject* obj);
void DestroyImmediate(Component* c);
// Keeps a root object across scene loads (a non-root gets a warning and stays where it is).
void DontDestroyOnLoad(GameObject* obj);
// First active object with this name among all scenes' trees (roots and descendants), scenes in
// index order, depth first. A name with '/' is a path from a root ("/UICanvas/Top" or
// "UICanvas/Top").
GameObject* FindObject(std::string_view name);
// Every component of type T on active objects in all scenes.
template <class T>
std::vector<T*> FindObjectsOfType();

// Scenes. Index 0 is the kept-across-loads scene; loaded scenes get fresh indices.
class World {
 public:
  static World& Get();

  // A scene is built by a loader registered by name (the asset store registers one that reads
  // scene templates). The loader calls `done(true)` once the scene's objects exist.
  using SceneLoader = std::function<void(const std::string& name, std::function<void(bool)> done)>;
  void SetSceneLoader(SceneLoader loader);
  // Single mode: once the new scene is built, every root of the previous scene is destroyed (at
  // the end of that frame); kept objects stay. `completed` runs at the start of a frame later than
  // this call and than `done(true)`. A failed load (done(false)) logs, keeps the old scene and
  // does not run `completed`. Without a loader an empty scene of that name becomes active.
  // Roots created while the loader runs inside this call go to the new scene; a loader that
  // builds in a later frame wraps its building in a SceneBuildScope for loadingSceneIndex().
  void LoadSceneAsync(const std::string& name, std::function<void()> completed = {});
  const std::string& activeSceneName() const { return active_scene_name_; }
  int activeSceneIndex() const { return active_scene_; }
  // The scene of the newest load still waiting for its loader; -1 when none.
  int loadingSceneIndex() const;
  // True while a switch asked for in this frame still waits for its loader: the next frame
  // starts by building the new scene, so this frame's picture of the old one would not last.
  bool switchRequestedThisFrame() const;
  // While one lives, GameObject::Create without parent (and Instantiate) makes roots of `scene`.
  class SceneBuildScope {
   public:
    explicit SceneBuildScope(int scene);
    ~SceneBuildScope();
    SceneBuildScope(const SceneBuildScope&) = delete;
    SceneBuildScope& operator=(const SceneBuildScope&) = delete;

   private:
    int previous_;
  };

  std::vector<GameObject*> Roots() const;  // every scene
  std::vector<GameObject*> SceneRoots(int scene) const;

  // Frame steps, called by the loop. Each hook runs in the exception guard.
  void BeginFrame();  // scene-load completions that are due
  void RunStarts();   // Start on components that became active since the last call
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void FlushDestroyed();  // end of frame: destroys what Destroy marked; counts the frame
  // For a loop that idles: true while a Start, a destroy or a scene-load completion waits for
  // the next frame.
  bool HasPendingWork() const;
  // Active components with per-frame hooks: `fixed` ones with FixedUpdate, the others with
  // Update or LateUpdate (a component not yet run counts until its first call shows otherwise).
  int PerFrameComponents(bool fixed);
  uint64_t frame() const { return frame_; }  // frames ended (FlushDestroyed calls)

  // Tests: destroy everything (kept objects too) and reset scene state.
  void Reset();

  // Notices other services use (routines stop, tweens die, drawing invalidates).
  using ComponentNotice = std::function<void(Component*)>;
  uint64_t OnComponentDisabled(ComponentNotice fn);  // also called before destroy
  uint64_t OnComponentDestroyed(ComponentNotice fn);
  using ObjectNotice = std::function<void(GameObject*)>;
  uint64_t OnObjectDestroyed(ObjectNotice fn);
  void RemoveNotice(uint64_t token);
  // Bumped on any structural change (create, destroy, reparent, activate, sibling order).
  uint64_t structureVersion() const { return structure_version_; }
  void BumpStructure() { ++structure_version_; }

  // Internal bookkeeping used by GameObject and Component.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  World();
  std::unique_ptr<Impl> impl_;
  friend struct CoreAccess;
  std::string active_scene_name_ = "Start";
  int active_scene_ = 1;
  uint64_t structure_version_ = 1;
  uint64_t frame_ = 0;
};

template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  for (auto* root : World::Get().Roots())
    for (auto* t : root->GetComponentsInChildren<T>(false)) out.push_back(t);
  return out;
}

// Class name -> factory, for templates, the panel framework and Show<T>.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static ComponentRegistry& Get();
  // A second registration of the same name replaces the first.
  void Register(const std::string& typeName, Factory factory);
  bool Has(const std::string& typeName) const;
  std::unique_ptr<Component> Create(const std::string& typeName) const;  // null when unknown
  std::vector<std::string> Names() const;

 private:
  std::vector<std::pair<std::string, Factory>> entries_;
};

// Registers T under `name` at static-initialisation time:
//   BRELM_REGISTER_COMPONENT(UIWait)
// The linker drops an object file of a static library that nothing references, and its
// registration with it: link libraries that only register through this macro whole, e.g.
//   target_link_libraries(game PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,brelm_ui>")
// or make them OBJECT libraries.
template <class T>
struct ComponentRegistration {
  explicit ComponentRegistration(const char* name) {
    ComponentRegistry::Get().Register(name, [] { return std::make_unique<T>(); });
  }
};
#define BRELM_REGISTER_COMPONENT(T) \
  static ::brelm::engine::ComponentRegistration<T> brelm_registration_##T(#T)

}  // namespace brelm::engine
