#pragma once
// Templates: object trees written as JSON, parsed once when loaded and built any number of times.
//
// A template file holds one object:
// clang-format off
//
//   {
//     "name": "ShopPanel",           // default: the file name for the root, else "GameObject"
//     "active": true,                // default true
//     "rect": {                      // every member optional; defaults are RectTransform's
//       "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//       "anchoredPosition": [0, -120], "sizeDelta": [0, 0],
//       "scale": [1, 1, 1],          // or [x, y] (z = 1), or one number for all three
//       "rotation": 0                // degrees about z, counter-clockwise
//     },
//     "components": [
//       {"type": "Image", "color": "#FFFFFFFF", "target": "Top/Button"}
//     ],
//     "children": [
//       {"name": "Top", "children": [{"name": "Button"}]},
//       {"template": "Assets/UIPrefab/common/CloseButton", "name": "Close", "rect": {...}}
//     ]
//   }
//
// clang-format on
//
// Vectors are [x, y] / [x, y, z] or {"x": .., "y": .., "z": ..}. Members not listed are ignored,
// so tools may keep "_comment" or editor data beside them; a null member counts as absent.
//
// Components: "type" is a name registered with ComponentRegistry. The component's other members
// are its fields, read by a field reader registered for the type (TemplateFieldReaders) or, when
// none is, by the component itself if it implements TemplateFields (fields on a type with neither
// are warned about and ignored). An unknown type is logged once, when the template is loaded, and
// skipped; the rest of the template loads.
//
// Nested templates: {"template": "<address>"} builds that template's tree in place. Only "name",
// "active" and "rect" may sit beside it, and override the nested root's values (rect member by
// member). Nested templates load with the outer one; a missing or broken nested template, or a
// cycle of templates, fails the outer load.
//
// References from a field to another object of the same built tree:
//   "Top/Button"                                   the object at that path
//   {"ref": "Top/Button"}                          the same
//   {"ref": "Top/Button", "component": "Button"}   that object's component of that type
//   null                                           no reference
// Paths are relative to the object that holds the component: names of children joined by "/",
// "." is the object itself, ".." its parent; a leading "/" starts at the root of the template
// that declares the reference. References never leave the built tree, and they are resolved only
// after the whole tree (nested templates included) exists. Objects and components are built with
// the root inactive, so Awake and OnEnable see every field and reference already set; the root
// then takes its own "active" value.
//
// Malformed structure (wrong member types, a component without "type", a non-object child) fails
// the load with a reason naming the place. A bad field value or an unresolved reference is one
// warning naming the template, the object and the type (given at the first build only), and
// leaves the field at its default.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset.h"
#include "engine/core/core.h"

namespace brelm::engine {

class Template;
struct TemplateBuild;  // internal

// What a field reader sees while one component is being read.
class TemplateContext {
 public:
  const std::string& templateAddress() const { return address_; }
  GameObject* object() const { return object_; }
  // Path of the object inside the built tree, for messages: "ShopPanel/Top/Button".
  const std::string& objectPath() const { return path_; }
  const std::string& componentType() const { return type_; }

  // `fields[key]`, or a null value when absent: for passing members on to BindRef.
  static const Json& Field(const Json& fields, std::string_view key);

  // One warning naming the template, the object and the component type.
  void Warn(std::string_view what) const;

  // Typed reads of one member of `fields`. Absent (or null): false, `out` unchanged, no log.
  // Present with the wrong type: a warning, false, `out` unchanged.
  bool Read(const Json& fields, std::string_view key, bool& out) const;
  bool Read(const Json& fields, std::string_view key, int& out) const;
  bool Read(const Json& fields, std::string_view key, float& out) const;
  bool Read(const Json& fields, std::string_view key, double& out) const;
  bool Read(const Json& fields, std::string_view key, std::string& out) const;
  bool Read(const Json& fields, std::string_view key, Vec2& out) const;
  bool Read(const Json& fields, std::string_view key, Vec3& out) const;
  // "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1.
  bool Read(const Json& fields, std::string_view key, Color& out) const;

  // A reference (see the format above). `apply` runs once the tree is built, with the target
  // object and, when the ref names a component type, that component (else null); it returns
  // false when the target does not fit, which logs a warning. A reference that names no object of
  // the tree logs a warning and `apply` does not run. Null refs are ignored.
  using RefApply = std::function<bool(GameObject* object, Component* component)>;
  void OnRef(const Json& ref, RefApply apply);

  // Fills `out` after the build: for a GameObject the target object; for a component type T the
  // named component (which must be a T) or, without "component", the first T on the target.
  // `out` must stay where it is until Instantiate returns (a member of the component is fine).
  template <class T>
  void BindRef(const Json& ref, Handle<T>& out);
  // An array of references into a list of handles of the same length (unresolved: empty).
  template <class T>
  void BindRefs(const Json& refs, std::vector<Handle<T>>& out);

 private:
  friend struct TemplateBuild;
  TemplateContext(TemplateBuild& build, std::string address, GameObject* object,
                  GameObject* templateRoot, std::string path, std::string type)
      : build_(build),
        address_(std::move(address)),
        object_(object),
        template_root_(templateRoot),
        path_(std::move(path)),
        type_(std::move(type)) {}
  template <class T>
  static bool Assign(Handle<T>* slot, GameObject* o, Component* c);

  TemplateBuild& build_;
  std::string address_;
  GameObject* object_;
  GameObject* template_root_;
  std::string path_;
  std::string type_;
};

// Mixin for a component that reads its own fields from a template.
class TemplateFields {
 public:
  virtual ~TemplateFields() = default;
  // `fields` is the component's whole entry ("type" included). Runs while the tree is being
  // built, before Awake; references bound here are filled once the whole tree exists.
  virtual void ReadFields(const Json& fields, TemplateContext& ctx) = 0;
};

// Field readers by component type name, for component classes that cannot take the mixin
// (engine classes that must not depend on this library, say). A registered reader wins over the
// mixin.
class TemplateFieldReaders {
 public:
  using Reader = std::function<void(Component& component, const Json& fields, TemplateContext&)>;
  static TemplateFieldReaders& Get();
  void Register(const std::string& typeName, Reader reader);  // replaces an earlier one
  const Reader* Find(const std::string& typeName) const;

 private:
  std::unordered_map<std::string, Reader> readers_;
};

// A parsed template. Immutable once loaded; every Instantiate builds a fresh, independent tree.
class Template : public Asset {
 public:
  ~Template() override;

  // Builds the tree under `parent` (null: a root of the active scene); the root is named the
  // template root's name + "(Clone)". Ownership goes to the tree's parent or the scene.
  GameObject* Instantiate(GameObject* parent = nullptr) const;
  // The same with the root named `name` (pools and scenes name their objects themselves).
  GameObject* InstantiateNamed(GameObject* parent, std::string name) const;

  const std::string& rootName() const;
  // Objects one Instantiate creates, nested templates included.
  size_t objectCount() const { return object_count_; }

  // Looks up a nested template while parsing; null with `reason` set when it cannot be had.
  using NestedLoader = std::function<std::shared_ptr<const Template>(const std::string& address,
                                                                     std::string& reason)>;
  // Parses `doc`; null with `reason` (naming the place) when it is malformed. Unknown component
  // types are logged here, once, naming `address`.
  static std::shared_ptr<Template> Parse(const Json& doc, const std::string& address,
                                         const std::string& defaultName, const NestedLoader& nested,
                                         std::string& reason);

  struct Node;  // internal
  const Node& RootNode() const { return *root_; }

 private:
  std::unique_ptr<Node> root_;
  size_t object_count_ = 0;
  // Build warnings already given; main thread only, like every build.
  mutable std::unordered_set<std::string> warned_;
};

// ---- template helpers ----

template <class T>
bool TemplateContext::Assign(Handle<T>* slot, GameObject* o, Component* c) {
  if constexpr (std::is_base_of_v<GameObject, T>) {
    if (c) return false;  // asked for an object, ref names a component
    *slot = Handle<T>(static_cast<T*>(o));
    return true;
  } else {
    static_assert(std::is_base_of_v<Component, T>, "BindRef takes GameObject or a Component type");
    T* t = c ? dynamic_cast<T*>(c) : o->GetComponent<T>();
    if (!t) return false;
    *slot = Handle<T>(t);
    return true;
  }
}

template <class T>
void TemplateContext::BindRef(const Json& ref, Handle<T>& out) {
  Handle<T>* slot = &out;
  OnRef(ref, [slot](GameObject* o, Component* c) { return Assign(slot, o, c); });
}

template <class T>
void TemplateContext::BindRefs(const Json& refs, std::vector<Handle<T>>& out) {
  if (refs.is_null()) return;
  if (!refs.is_array()) {
    Warn("a reference list must be an array");
    return;
  }
  out.assign(refs.size(), Handle<T>());
  for (size_t i = 0; i < refs.size(); ++i) BindRef(refs[i], out[i]);
}

}  // namespace brelm::engine
