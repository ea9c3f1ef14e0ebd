/*
 * Turns JSON documents into a reusable node tree and builds live object trees from it.
 * Template::Parse runs Parser::ParseNode recursively, and any structural error unwinds the whole
 * parse with a reason. InstantiateNamed sets up one TemplateBuild, whose Build recursion creates
 * the objects and components and hands each component's fields to a reader through a
 * TemplateContext. References met on the way are only queued in TemplateBuild::refs; ResolveAll
 * walks them once the last object exists, and only then does the root get its final active flag.
 * The node tree is read-only during builds, while the set of warnings already given is kept in the
 * Template from one build to the next.
 */
#include "engine/assets/template.h"

#include <cmath>
#include <exception>
#include <limits>
#include <unordered_set>

#include "engine/platform/log.h"

namespace brelm::engine {

namespace {

// An empty optional means "not written", which differs from a written zero. That is what lets an
// outer template override single members of a nested root's rect and leave the others alone.
struct RectValues {
  std::optional<Vec2> anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  std::optional<Vec3> scale;
  std::optional<float> rotation;

  // Members set in `over` win.
  void MergeFrom(const RectValues& over) {
    if (over.anchorMin) anchorMin = over.anchorMin;
    if (over.anchorMax) anchorMax = over.anchorMax;
    if (over.pivot) pivot = over.pivot;
    if (over.anchoredPosition) anchoredPosition = over.anchoredPosition;
    if (over.sizeDelta) sizeDelta = over.sizeDelta;
    if (over.scale) scale = over.scale;
    if (over.rotation) rotation = over.rotation;
  }
  void ApplyTo(RectTransform& t) const {
    if (anchorMin) t.anchorMin = *anchorMin;
    if (anchorMax) t.anchorMax = *anchorMax;
    if (pivot) t.pivot = *pivot;
    if (anchoredPosition) t.anchoredPosition = *anchoredPosition;
    if (sizeDelta) t.sizeDelta = *sizeDelta;
    if (scale) t.localScale = *scale;
    if (rotation) t.localRotationZ = *rotation;
    // Runs even when no member was set, after all the direct writes above, so it is called once
    // per ApplyTo.
    t.MarkChanged();
  }
};

// Leaves `out` untouched on failure, so a caller can preset a default before the call.
bool NumberAt(const Json& j, const char* key, float& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return false;
  out = it->get<float>();
  return true;
}

// [x, y] or {"x", "y"}.
bool ParseVec2(const Json& j, Vec2& out) {
  if (j.is_array()) {
    if (j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
  }
  if (j.is_object()) {
    // Filled in a local so that a valid "x" beside a bad "y" does not leave `out` half written.
    Vec2 v;
    if (!NumberAt(j, "x", v.x) || !NumberAt(j, "y", v.y)) return false;
    out = v;
    return true;
  }
  return false;
}

// [x, y, z], [x, y] (z = missingZ) or {"x", "y"[, "z"]}.
bool ParseVec3(const Json& j, Vec3& out, float missingZ) {
  if (j.is_array()) {
    if (j.size() != 2 && j.size() != 3) return false;
    for (auto& e : j)
      if (!e.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : missingZ};
    return true;
  }
  if (j.is_object()) {
    // z starts at missingZ, so an object without "z" gets the same default as a two-element array.
    Vec3 v{0, 0, missingZ};
    if (!NumberAt(j, "x", v.x) || !NumberAt(j, "y", v.y)) return false;
    if (j.contains("z") && !NumberAt(j, "z", v.z)) return false;
    out = v;
    return true;
  }
  return false;
}

// Takes a hex string or three to four numbers; with three, alpha is 1, so [1, 0.5, 0] reads as
// opaque. Array numbers are taken as they are, without clamping.
bool ParseColor(const Json& j, Color& out) {
  if (j.is_string()) return Color::FromHex(j.get<std::string>(), out);
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    for (auto& e : j)
      if (!e.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
           j.size() == 4 ? j[3].get<float>() : 1.0f};
    return true;
  }
  return false;
}

// Tools write null for "not set"; it reads as absent.
bool HasValue(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && !it->is_null();
}

// `where` is the position in the JSON document, such as "children[1].components[0]", and is empty
// for the top object.
std::string Place(const std::string& where) {
  return where.empty() ? "the root" : where;
}

// Writes members into `out` as it goes, so a failure can leave some of them set. ParseNode then
// drops the whole node, so the partial result is never used.
bool ParseRect(const Json& j, const std::string& where, RectValues& out, std::string& reason) {
  if (!j.is_object()) {
    reason = Place(where) + ": \"rect\" must be an object";
    return false;
  }
  // An absent key counts as success and leaves the slot empty; false is kept for a value of the
  // wrong shape.
  auto vec2 = [&](const char* key, std::optional<Vec2>& slot) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    Vec2 v;
    if (!ParseVec2(*it, v)) {
      reason = Place(where) + ": rect." + key + " must be [x, y]";
      return false;
    }
    slot = v;
    return true;
  };
  // The chain stops at the first bad member, so `reason` describes that one.
  if (!vec2("anchorMin", out.anchorMin) || !vec2("anchorMax", out.anchorMax) ||
      !vec2("pivot", out.pivot) || !vec2("anchoredPosition", out.anchoredPosition) ||
      !vec2("sizeDelta", out.sizeDelta))
    return false;
  // One number scales all three axes: 2 gives (2, 2, 2). The array [2, 2] gives (2, 2, 1), because
  // a missing z must not flatten the object to zero.
  if (auto it = j.find("scale"); it != j.end()) {
    Vec3 s;
    if (it->is_number()) {
      float k = it->get<float>();
      s = {k, k, k};
    } else if (!ParseVec3(*it, s, 1.0f)) {
      reason = Place(where) + ": rect.scale must be a number, [x, y] or [x, y, z]";
      return false;
    }
    out.scale = s;
  }
  if (auto it = j.find("rotation"); it != j.end()) {
    if (!it->is_number()) {
      reason = Place(where) + ": rect.rotation must be a number";
      return false;
    }
    out.rotation = it->get<float>();
  }
  return true;
}

// `fields` holds the complete JSON entry, "type" included; Build relies on that when it counts
// members.
struct ComponentEntry {
  std::string type;
  Json fields;
};

}  // namespace

// A node has one of two shapes. A plain one uses name, active, components and children. One with
// `nested` set leaves those at their defaults, and its rect and the two override members are laid
// over the inner template's root. The shared pointer keeps the inner template alive as long as
// this one.
struct Template::Node {
  std::string name;
  bool active = true;
  RectValues rect;
  std::vector<ComponentEntry> components;
  std::vector<std::unique_ptr<Node>> children;
  // A nested template with the overrides written beside it.
  std::shared_ptr<const Template> nested;
  std::optional<std::string> name_override;
  std::optional<bool> active_override;
};

namespace {

using Node = Template::Node;

// Holds references to the arguments of Template::Parse, so it must not outlive that call. `count`
// adds up the objects that one build will create.
struct Parser {
  const std::string& address;
  const Template::NestedLoader& nested;
  std::string& reason;
  size_t count = 0;

  // Returns null with `reason` set on the first structural error, and each parent passes that null
  // straight up. `where` locates the JSON for error messages, while `objectPath` is made of object
  // names and serves the unknown-type log line.
  std::unique_ptr<Node> ParseNode(const Json& j, const std::string& where,
                                  const std::string& objectPath, const std::string& defaultName) {
    if (!j.is_object()) {
      reason = Place(where) + ": an object must be a JSON object";
      return nullptr;
    }
    auto node = std::make_unique<Node>();
    // Kept optional until it is known whether this is a nested template: there a missing name must
    // fall through to the inner root's name rather than to defaultName.
    std::optional<std::string> name;
    if (auto it = j.find("name"); it != j.end() && !it->is_null()) {
      if (!it->is_string()) {
        reason = Place(where) + ": \"name\" must be a string";
        return nullptr;
      }
      name = it->get<std::string>();
    }
    std::optional<bool> active;
    if (auto it = j.find("active"); it != j.end() && !it->is_null()) {
      if (!it->is_boolean()) {
        reason = Place(where) + ": \"active\" must be true or false";
        return nullptr;
      }
      active = it->get<bool>();
    }
    if (auto it = j.find("rect"); it != j.end() && !it->is_null())
      if (!ParseRect(*it, where, node->rect, reason)) return nullptr;

    if (auto it = j.find("template"); it != j.end() && !it->is_null()) {
      if (!it->is_string()) {
        reason = Place(where) + ": \"template\" must be an address string";
        return nullptr;
      }
      // Null members pass, since they count as not set.
      if (HasValue(j, "components") || HasValue(j, "children")) {
        reason = Place(where) + ": a nested template takes only name, active and rect beside it";
        return nullptr;
      }
      std::string why;
      // An empty loader function is allowed; each nested template then fails with "not available".
      node->nested = nested ? nested(it->get<std::string>(), why) : nullptr;
      if (!node->nested) {
        reason = Place(where) + ": nested template \"" + it->get<std::string>() +
                 "\": " + (why.empty() ? "not available" : why);
        return nullptr;
      }
      node->name_override = name;
      node->active_override = active;
      // The node itself is not counted, because the nested root takes its place. A root with one
      // plain child and one nested template of 3 objects gives 1 + 1 + 3 = 5.
      count += node->nested->objectCount();
      return node;
    }

    node->name = name.value_or(defaultName);
    node->active = active.value_or(true);
    ++count;
    const std::string path = objectPath.empty() ? node->name : objectPath + "/" + node->name;

    if (auto it = j.find("components"); it != j.end() && !it->is_null()) {
      if (!it->is_array()) {
        reason = Place(where) + ": \"components\" must be an array";
        return nullptr;
      }
      for (size_t i = 0; i < it->size(); ++i) {
        const Json& c = (*it)[i];
        // Grows one step per level: inside "children[1]" the first component is at
        // "children[1].components[0]".
        std::string at =
            (where.empty() ? "" : where + ".") + "components[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
          reason = at + ": a component must be an object with a string \"type\"";
          return nullptr;
        }
        std::string type = c["type"].get<std::string>();
        // An unknown type is the one component problem that does not fail the load; the entry is
        // left out of the node, so builds never meet it.
        if (!ComponentRegistry::Get().Has(type)) {
          Log::Warning("Template \"" + address + "\": unknown component type \"" + type +
                       "\" on \"" + path + "\", skipped");
          continue;
        }
        node->components.push_back({std::move(type), c});
      }
    }
    if (auto it = j.find("children"); it != j.end() && !it->is_null()) {
      if (!it->is_array()) {
        reason = Place(where) + ": \"children\" must be an array";
        return nullptr;
      }
      for (size_t i = 0; i < it->size(); ++i) {
        std::string at = (where.empty() ? "" : where + ".") + "children[" + std::to_string(i) + "]";
        auto child = ParseNode((*it)[i], at, path, "GameObject");
        if (!child) return nullptr;
        node->children.push_back(std::move(child));
      }
    }
    return node;
  }
};

}  // namespace

// State of one Instantiate: the references waiting for the tree to be complete.
struct TemplateBuild {
  // Owns copies of all its strings, because the TemplateContext that queued it is gone by the time
  // ResolveAll runs. `template_root` is where a leading "/" starts, which inside a nested template
  // is that template's root and not outer_root.
  struct PendingRef {
    GameObject* from;
    GameObject* template_root;
    std::string path;
    std::string component;
    TemplateContext::RefApply apply;
    std::string address, object_path, type;
  };
  // The first object created in this build. Build uses null here to recognise the outermost
  // object, and Walk stops ".." at it.
  GameObject* outer_root = nullptr;
  std::vector<PendingRef> refs;
  // The registered name each component was created under, for FindComponent. The pointers lead
  // into the template's nodes, which outlive the build.
  std::unordered_map<const Component*, const std::string*> created_types;

  // Said once per template: pools build the same tree hundreds of times.
  std::unordered_set<std::string>* warned = nullptr;

  void WarnAt(const std::string& address, const std::string& objectPath, const std::string& type,
              std::string_view what) {
    if (warned) {
      size_t slash = objectPath.find('/');  // the root's name differs between copies
      // The path from its first slash on goes into the key, so "Shop(Clone)/Top" and "Shop2/Top"
      // both give "/Top" and share one warning. The message is part of the key too, so different
      // problems on one object are each reported.
      std::string key = address + '\n' +
                        (slash == std::string::npos ? "" : objectPath.substr(slash)) + '\n' + type +
                        '\n' + std::string(what);
      if (!warned->insert(std::move(key)).second) return;
    }
    std::string line = "Template \"" + address + "\" object \"" + objectPath + "\"";
    if (!type.empty()) line += " component \"" + type + "\"";
    line += ": ";
    line += what;
    Log::Warning(line);
  }

  // Creates the object for `node` and everything below it, depth first, and returns it. A null
  // templateRoot means this object starts a template and becomes the root for its "/" paths. The
  // override arguments come from enclosing nested nodes or the caller and win over the node's own
  // values.
  GameObject* Build(const Node& node, GameObject* parent, const std::string& address,
                    GameObject* templateRoot, const std::string& parentPath,
                    const std::string* nameOverride, const std::optional<bool>& activeOverride,
                    const RectValues* rectOverride) {
    // A nested node creates no object of its own; it merges its overrides with those passed in and
    // recurses into the inner root. The outermost value wins at each step: if the inner root sets
    // sizeDelta and pivot and this node sets only pivot, the result has this node's pivot and the
    // inner sizeDelta.
    if (node.nested) {
      const Node& inner = node.nested->RootNode();
      RectValues merged = node.rect;
      if (rectOverride) merged.MergeFrom(*rectOverride);
      const std::string* name =
          nameOverride ? nameOverride : (node.name_override ? &*node.name_override : nullptr);
      std::optional<bool> active = activeOverride ? activeOverride : node.active_override;
      // The nested root is the root its own references start from.
      return Build(inner, parent, node.nested->address(), nullptr, parentPath, name, active,
                   &merged);
    }

    const std::string& name = nameOverride ? *nameOverride : node.name;
    GameObject* obj = GameObject::Create(name, parent);
    // Must be read before outer_root is assigned, or no object would count as outermost.
    const bool outermost = outer_root == nullptr;
    if (outermost) {
      outer_root = obj;
      obj->SetActive(false);  // no Awake before every field and reference is in place
    } else {
      // The outermost object skips this and gets its flag at the end of InstantiateNamed;
      // descendants can take theirs now because the inactive root holds them back.
      obj->SetActive(activeOverride.value_or(node.active));
    }
    if (!templateRoot) templateRoot = obj;
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;

    RectValues rect = node.rect;
    if (rectOverride) rect.MergeFrom(*rectOverride);
    rect.ApplyTo(*obj->transform());

    for (const ComponentEntry& entry : node.components) {
      auto made = ComponentRegistry::Get().Create(entry.type);
      // Parsing already checked the type, but a template can be kept and built much later, so the
      // registry is asked again.
      if (!made) {
        WarnAt(address, path, entry.type, "type is no longer registered, skipped");
        continue;
      }
      Component* comp = obj->AddComponent(std::move(made));
      created_types[comp] = &entry.type;
      // Lives for this loop step only. A callback given to OnRef runs later, from ResolveAll, and
      // must not hold a reference to it.
      TemplateContext ctx(*this, address, obj, templateRoot, path, entry.type);
      try {
        // A registered reader is tried first, then the component's own ReadFields. With neither, a
        // warning is given only if the entry has more than its "type": {"type": "Image"} has size
        // 1 and stays silent.
        if (auto* reader = TemplateFieldReaders::Get().Find(entry.type)) {
          (*reader)(*comp, entry.fields, ctx);
        } else if (auto* self = dynamic_cast<TemplateFields*>(comp)) {
          self->ReadFields(entry.fields, ctx);
        } else if (entry.fields.size() > 1) {
          ctx.Warn("has fields but no field reader; they are ignored");
        }
      } catch (const std::exception& e) {
        // The component stays on the object with whatever was read before the throw, and
        // references it had already queued are still resolved.
        ctx.Warn(std::string("fields could not be read: ") + e.what());
      }
    }
    // Children get no overrides from here; a nested child brings its own in its node.
    for (const auto& child : node.children)
      Build(*child, obj, address, templateRoot, path, nullptr, std::nullopt, nullptr);
    return obj;
  }

  // Walks a reference path; null when it names nothing inside the built tree.
  GameObject* Walk(GameObject* from, GameObject* templateRoot, std::string_view path) const {
    if (path.empty()) return nullptr;
    GameObject* cur = from;
    if (path.front() == '/') {
      cur = templateRoot;
      // A lone "/" is the template root itself.
      path.remove_prefix(1);
      if (path.empty()) return cur;
    }
    // Takes one segment per turn. For "Top/Button" the first turn finds the slash at 3, steps to
    // "Top" and leaves "Button"; the second finds no slash, steps to "Button" and ends. An empty
    // segment, as in "Top//Button" or "Top/", makes the path invalid.
    while (cur) {
      size_t slash = path.find('/');
      std::string_view seg = path.substr(0, slash);
      if (seg.empty()) return nullptr;
      if (seg == "..") {
        // Stops at the root of the whole build, not of the template, so ".." from a nested root
        // reaches the outer template's objects.
        cur = cur == outer_root ? nullptr : cur->parent();
      } else if (seg != ".") {
        GameObject* next = nullptr;
        // When siblings share a name, the first one is taken.
        for (GameObject* c : cur->children())
          if (c->name() == seg) {
            next = c;
            break;
          }
        cur = next;
      }
      if (slash == std::string_view::npos) break;
      path.remove_prefix(slash + 1);
    }
    return cur;
  }

  // Compares TypeName() over all components first and the registered name second, so a component
  // registered under another name can still be found by it. A TypeName() match wins even when it
  // comes later in the list.
  Component* FindComponent(GameObject* obj, const std::string& type) const {
    for (const auto& c : obj->components())
      if (c->TypeName() == type) return c.get();
    for (const auto& c : obj->components()) {
      auto it = created_types.find(c.get());
      if (it != created_types.end() && *it->second == type) return c.get();
    }
    return nullptr;
  }

  // Needs the complete tree, since a reference may point to an object built after the one that
  // holds it. Each failure gives a warning and moves on, so one bad reference does not stop the
  // others.
  void ResolveAll() {
    for (auto& r : refs) {
      GameObject* target = Walk(r.from, r.template_root, r.path);
      if (!target) {
        WarnAt(r.address, r.object_path, r.type,
               "reference \"" + r.path + "\" names no object of the template");
        continue;
      }
      // Stays null when the reference names no component; Assign then looks for the wanted type on
      // the target itself.
      Component* comp = nullptr;
      if (!r.component.empty()) {
        comp = FindComponent(target, r.component);
        if (!comp) {
          WarnAt(r.address, r.object_path, r.type,
                 "reference \"" + r.path + "\" has no component \"" + r.component + "\"");
          continue;
        }
      }
      bool fits = false;
      try {
        fits = r.apply(target, comp);
      } catch (const std::exception& e) {
        WarnAt(r.address, r.object_path, r.type,
               "reference \"" + r.path + "\" could not be set: " + e.what());
        continue;
      }
      if (!fits)
        WarnAt(r.address, r.object_path, r.type,
               "reference \"" + r.path + "\" is not of the type the field holds");
    }
  }
};

// ---- TemplateContext ----

void TemplateContext::Warn(std::string_view what) const {
  build_.WarnAt(address_, path_, type_, what);
}

namespace {
// Folds "absent", "null" and "fields is not an object" into one null pointer. The result points
// into `fields`.
const Json* Member(const Json& fields, std::string_view key) {
  if (!fields.is_object()) return nullptr;
  auto it = fields.find(std::string(key));
  if (it == fields.end() || it->is_null()) return nullptr;
  return &*it;
}
}  // namespace

const Json& TemplateContext::Field(const Json& fields, std::string_view key) {
  // A static, so the returned reference stays valid when the key is absent. Otherwise the
  // reference leads into `fields` and lives only as long as that does.
  static const Json kNull;
  const Json* m = Member(fields, key);
  return m ? *m : kNull;
}

// The whole body of a Read overload. It uses the names `fields`, `key` and `out` from the
// function, gives `check` and `assign` the found member as `m`, and returns on each path, so it
// must come last. `assign` runs only after `check` passed, which keeps `out` unchanged on failure.
// `expected` must be a string literal, since it is joined to its neighbours by the preprocessor's
// literal rules.
#define BRELM_READ_MEMBER(check, assign, expected)                                  \
  const Json* m = Member(fields, key);                                              \
  if (!m) return false;                                                             \
  if (!(check)) {                                                                   \
    Warn("field \"" + std::string(key) + "\" must be " expected ", left as it is"); \
    return false;                                                                   \
  }                                                                                 \
  assign;                                                                           \
  return true

bool TemplateContext::Read(const Json& fields, std::string_view key, bool& out) const {
  BRELM_READ_MEMBER(m->is_boolean(), out = m->get<bool>(), "true or false");
}

bool TemplateContext::Read(const Json& fields, std::string_view key, int& out) const {
  // Goes through double so that 3.0 is accepted and 3.5 is not. The range test comes before the
  // cast because converting an out-of-range double to int is undefined; 3000000000 gets a warning
  // instead.
  auto fitsInt = [](const Json& j) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    return std::floor(d) == d && d >= std::numeric_limits<int>::min() &&
           d <= std::numeric_limits<int>::max();
  };
  BRELM_READ_MEMBER(fitsInt(*m), out = static_cast<int>(m->get<double>()), "a whole number");
}

bool TemplateContext::Read(const Json& fields, std::string_view key, float& out) const {
  BRELM_READ_MEMBER(m->is_number(), out = m->get<float>(), "a number");
}

bool TemplateContext::Read(const Json& fields, std::string_view key, double& out) const {
  BRELM_READ_MEMBER(m->is_number(), out = m->get<double>(), "a number");
}

bool TemplateContext::Read(const Json& fields, std::string_view key, std::string& out) const {
  BRELM_READ_MEMBER(m->is_string(), out = m->get<std::string>(), "a string");
}

bool TemplateContext::Read(const Json& fields, std::string_view key, Vec2& out) const {
  // check parses into this local and assign copies it out, so a failed parse cannot touch `out`.
  Vec2 v;
  BRELM_READ_MEMBER(ParseVec2(*m, v), out = v, "[x, y]");
}

bool TemplateContext::Read(const Json& fields, std::string_view key, Vec3& out) const {
  // [x, y] is accepted here with z = 0, unlike rect.scale, where a missing z is 1.
  Vec3 v;
  BRELM_READ_MEMBER(ParseVec3(*m, v, 0.0f), out = v, "[x, y, z]");
}

bool TemplateContext::Read(const Json& fields, std::string_view key, Color& out) const {
  Color c;
  BRELM_READ_MEMBER(ParseColor(*m, c), out = c, "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
}

#undef BRELM_READ_MEMBER

// Only checks the form of the reference and queues it; whether the path leads anywhere is found
// out in ResolveAll. The plain string form leaves `component` empty, which means the object itself
// was named.
void TemplateContext::OnRef(const Json& ref, RefApply apply) {
  if (ref.is_null()) return;
  std::string path, component;
  if (ref.is_string()) {
    path = ref.get<std::string>();
  } else if (ref.is_object() && ref.contains("ref") && ref["ref"].is_string()) {
    path = ref["ref"].get<std::string>();
    if (auto it = ref.find("component"); it != ref.end()) {
      if (!it->is_string()) {
        Warn("a reference's \"component\" must be a type name");
        return;
      }
      component = it->get<std::string>();
    }
  } else {
    Warn("a reference must be a path or {\"ref\": path[, \"component\": type]}");
    return;
  }
  if (path.empty()) {
    Warn("a reference path is empty (\".\" names the object itself)");
    return;
  }
  build_.refs.push_back({object_, template_root_, std::move(path), std::move(component),
                         std::move(apply), address_, path_, type_});
}

// ---- TemplateFieldReaders ----

TemplateFieldReaders& TemplateFieldReaders::Get() {
  // Created on first use, so readers can be registered from static initialisers in other source
  // files whatever order those run in.
  static TemplateFieldReaders readers;
  return readers;
}

void TemplateFieldReaders::Register(const std::string& typeName, Reader reader) {
  readers_[typeName] = std::move(reader);
}

// The pointer stays valid while other types are registered, because an unordered_map does not move
// its elements when it grows.
const TemplateFieldReaders::Reader* TemplateFieldReaders::Find(const std::string& typeName) const {
  auto it = readers_.find(typeName);
  return it == readers_.end() ? nullptr : &it->second;
}

// ---- Template ----

namespace {
// The flag a node's root object ends with: a nested template's own, unless overridden.
bool EffectiveActive(const Node& node) {
  if (!node.nested) return node.active;
  // Follows a chain of nested templates until one overrides the flag or a plain node is reached.
  // With no override outside and "active": false on the inner root, the result is false.
  return node.active_override ? *node.active_override : EffectiveActive(node.nested->RootNode());
}
}  // namespace

// Defined here because destroying the unique_ptr to Node needs the complete type, which the header
// only declares.
Template::~Template() = default;

const std::string& Template::rootName() const {
  // A nested root without a name of its own takes the inner template's root name, through as many
  // levels as needed.
  if (root_->nested)
    return root_->name_override ? *root_->name_override : root_->nested->rootName();
  return root_->name;
}

GameObject* Template::Instantiate(GameObject* parent) const {
  return InstantiateNamed(parent, rootName() + "(Clone)");
}

GameObject* Template::InstantiateNamed(GameObject* parent, std::string name) const {
  TemplateBuild build;
  build.warned = &warned_;
  // Worked out from the nodes beforehand, because Build forces the outermost object inactive and
  // ignores its flag.
  const bool active = EffectiveActive(*root_);
  GameObject* root =
      build.Build(*root_, parent, address(), nullptr, "", &name, std::nullopt, nullptr);
  build.ResolveAll();
  // Has to stay the last step: activating before ResolveAll would let components wake with
  // references still empty.
  root->SetActive(active);
  return root;
}

std::shared_ptr<Template> Template::Parse(const Json& doc, const std::string& address,
                                          const std::string& defaultName,
                                          const NestedLoader& nested, std::string& reason) {
  // `address` is used here only in the parser's log lines; builds take theirs from address().
  Parser parser{address, nested, reason};
  auto root = parser.ParseNode(doc, "", "", defaultName);
  // Nothing is allocated for a failed parse; the parser has already written `reason`.
  if (!root) return nullptr;
  auto t = std::make_shared<Template>();
  t->root_ = std::move(root);
  t->object_count_ = parser.count;
  return t;
}

}  // namespace brelm::engine
