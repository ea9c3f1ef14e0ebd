#pragma once
// Ordered JSON and the record-mapping layer.
//
// A record lists its JSON members once, in declaration order:
//
//   struct Area {
//     int32_t AreaIndex = 1;
//     std::vector<int32_t> AreaBoxIndex;
//     BRELM_JSON_FIELDS(Area,
//         BRELM_FIELD(AreaIndex),
//         BRELM_LIST(AreaBoxIndex, boxIndex))  // the list, then its text twin "boxIndex"
//   };
//
// and then gets ToJson / FromJson. Writing puts every member under its name in that order,
// compact. Reading applies the text's members in text order, matching a name exactly first and
// then without regard to ASCII case (the first declared match wins); unknown members are
// ignored, nulls are skipped (the member keeps its constructor default), and a member of the
// wrong type logs one warning naming it and keeps its value.
//
// Supported member types: bool, every integer type, enums (as numbers), float (written in its
// shortest round-trip form, 2.0f as 2.0), double, std::string, std::vector<T>,
// std::map<std::string|integer, T>, std::optional<T>, std::shared_ptr<T>, nested records and
// Json itself. Adapter<T> adds more.
//
// Reading is lenient where the data service is: integers also from integral floats (3.0) and
// decimal texts ("42"), floats from numeric texts, bools from integers and "true"/"false",
// texts from numbers and bools. Out-of-range integers are wrong-typed. A null list item
// stands as the item type's default.
//
// Beyond BRELM_FIELD and BRELM_LIST, the list may hold Field(...), Twin(...) (a twin standing
// anywhere, e.g. before its list) and computed members; wrap Property<...>(...) in parentheses
// because of the comma in its template arguments. A derived record lists its base's members
// first with std::tuple_cat(Base::JsonFields(), std::tuple{...}).
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace brelm::engine::json {

using Json = nlohmann::ordered_json;

// ---- member descriptors -------------------------------------------------------------------

template <class C, class M>
struct FieldDesc {
  const char* name;
  M C::*member;
};

// A text member holding the compact JSON of a list member; reading it replaces the list.
template <class C, class E>
struct TwinDesc {
  const char* name;
  std::vector<E> C::*list;
};

// A computed member: written from `get`, read by handing the value to `set`.
template <class C, class V>
struct PropertyDesc {
  const char* name;
  V (*get)(const C&);
  void (*set)(C&, const V&);
};

template <class C, class M>
constexpr FieldDesc<C, M> Field(const char* name, M C::*member) {
  return {name, member};
}
template <class C, class E>
constexpr TwinDesc<C, E> Twin(const char* name, std::vector<E> C::*list) {
  return {name, list};
}
// Give C and V explicitly so captureless lambdas convert: Property<Chat, std::string>(...).
template <class C, class V>
constexpr PropertyDesc<C, V> Property(const char* name, V (*get)(const C&),
                                      void (*set)(C&, const V&)) {
  return {name, get, set};
}

#define BRELM_JSON_FIELDS(Type, ...) \
  using JsonSelf = Type;             \
  static auto JsonFields() {         \
    return std::tuple{__VA_ARGS__};  \
  }
#define BRELM_FIELD(name) ::brelm::engine::json::Field(#name, &JsonSelf::name)
#define BRELM_LIST(name, twin)                          \
  ::brelm::engine::json::Field(#name, &JsonSelf::name), \
      ::brelm::engine::json::Twin(#twin, &JsonSelf::name)

// Specialise with `static Json Write(const T&)` and `static bool Read(const Json&, T&)` for a
// type the layer does not know (Read answers false for a wrong-typed value).
template <class T>
struct Adapter;

// ---- options and reading context ----------------------------------------------------------

struct ReadOptions {
  // true: a JSON null leaves the member as it is. false: it resets the member to T{}.
  bool ignore_nulls = true;
};

// Tracks where a read is, so a wrong-typed member can be named in its log line.
class ReadContext {
 public:
  explicit ReadContext(ReadOptions options = {}) : options_(options) {}
  const ReadOptions& options() const { return options_; }

  void Push(std::string_view name) { path_.push_back({name, 0, false}); }
  void PushIndex(size_t index) { path_.push_back({{}, index, true}); }
  void Pop() { path_.pop_back(); }

  // Logs one warning: the member's path, what was expected and what stood there.
  void WrongType(const char* expected, const Json& got);
  // Logs one warning about the member at the current path.
  void Report(std::string_view what);
  void BadTwin(std::string_view why);
  size_t problems() const { return problems_; }
  std::string Path() const;

  // A failure deep inside a list or map is logged where it is found; the enclosing member
  // then fails without a second line.
  void MarkReported() { reported_ = true; }
  bool TakeReported() { return std::exchange(reported_, false); }
  // While quiet, problems are counted but not logged.
  void SetQuiet(bool quiet) { quiet_ = quiet; }

 private:
  struct Segment {
    std::string_view name;
    size_t index;
    bool is_index;
  };
  ReadOptions options_;
  std::vector<Segment> path_;
  size_t problems_ = 0;
  bool reported_ = false;
  bool quiet_ = false;
};

// Parses text (comments allowed, as the tables are hand-edited); nullopt and `error` filled on
// malformed text. Never throws.
std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
// Compact text; invalid UTF-8 in strings is replaced rather than thrown on.
std::string Dump(const Json& value);

// ---- type traits --------------------------------------------------------------------------

namespace detail {

template <class T>
concept Record = requires {
  T::JsonFields();
};
template <class T>
concept HasAdapter = requires(const Json& j, T& t) {
  { Adapter<T>::Write(t) } -> std::convertible_to<Json>;
  { Adapter<T>::Read(j, t) } -> std::convertible_to<bool>;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

template <class T>
constexpr bool kInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

inline Json FloatToJson(float f) {
  if (!std::isfinite(f)) return nullptr;
  // The float's own shortest digits, widened: 0.1f is written 0.1, not 0.100000001490116.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  return d;
}

bool ParseIntText(std::string_view text, long long& out);
bool ParseUIntText(std::string_view text, unsigned long long& out);
bool ParseDoubleText(std::string_view text, double& out);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace detail

// ---- writing ------------------------------------------------------------------------------

template <class T>
Json ToJsonValue(const T& value);

namespace detail {

template <class Obj, class C, class M>
void WriteMember(Json& out, const Obj& obj, const FieldDesc<C, M>& f) {
  out.emplace(f.name, ToJsonValue(static_cast<const C&>(obj).*(f.member)));
}
template <class Obj, class C, class E>
void WriteMember(Json& out, const Obj& obj, const TwinDesc<C, E>& t) {
  out.emplace(t.name, Dump(ToJsonValue(static_cast<const C&>(obj).*(t.list))));
}
template <class Obj, class C, class V>
void WriteMember(Json& out, const Obj& obj, const PropertyDesc<C, V>& p) {
  out.emplace(p.name, ToJsonValue(p.get(static_cast<const C&>(obj))));
}

}  // namespace detail

// The JSON value of anything the layer supports.
template <class T>
Json ToJsonValue(const T& value) {
  using D = std::remove_cvref_t<T>;
  if constexpr (detail::HasAdapter<D>) {
    return Adapter<D>::Write(value);
  } else if constexpr (std::is_same_v<D, Json>) {
    return value;
  } else if constexpr (std::is_same_v<D, bool>) {
    return Json(value);
  } else if constexpr (std::is_enum_v<D>) {
    return Json(static_cast<std::underlying_type_t<D>>(value));
  } else if constexpr (detail::kInteger<D>) {
    return Json(value);
  } else if constexpr (std::is_same_v<D, float>) {
    return detail::FloatToJson(value);
  } else if constexpr (std::is_floating_point_v<D>) {
    return std::isfinite(value) ? Json(static_cast<double>(value)) : Json(nullptr);
  } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
    return Json(std::string(std::string_view(value)));
  } else if constexpr (detail::IsOptional<D>::value || detail::IsShared<D>::value) {
    return value ? ToJsonValue(*value) : Json(nullptr);
  } else if constexpr (detail::IsVector<D>::value) {
    Json arr = Json::array();
    for (const auto& e : value) arr.push_back(ToJsonValue(e));
    return arr;
  } else if constexpr (detail::IsMap<D>::value) {
    Json obj = Json::object();
    for (const auto& [k, v] : value) {
      if constexpr (detail::kInteger<typename D::key_type>) {
        obj.emplace(std::to_string(k), ToJsonValue(v));
      } else {
        obj.emplace(std::string(k), ToJsonValue(v));
      }
    }
    return obj;
  } else if constexpr (detail::Record<D>) {
    Json obj = Json::object();
    static const auto fields = D::JsonFields();
    std::apply([&](const auto&... f) { (detail::WriteMember(obj, value, f), ...); }, fields);
    return obj;
  } else {
    static_assert(sizeof(D) == 0, "type has no JSON mapping: declare JsonFields or an Adapter");
  }
}

// Compact JSON text of a value.
template <class T>
std::string ToJson(const T& value) {
  return Dump(ToJsonValue(value));
}

// ---- reading ------------------------------------------------------------------------------

// Reads `j` into `out`. Answers false, leaving `out` as it was, when `j` has the wrong type;
// the caller logs. Records are read member by member and answer false only for a non-object.
template <class T>
bool ReadValue(const Json& j, T& out, ReadContext& ctx);

namespace detail {

template <class T>
const char* KindName() {
  if constexpr (IsOptional<T>::value)
    return KindName<typename T::value_type>();
  else if constexpr (IsShared<T>::value)
    return KindName<typename T::element_type>();
  else if constexpr (std::is_same_v<T, bool>)
    return "a boolean";
  else if constexpr (std::is_enum_v<T>)
    return KindName<std::underlying_type_t<T>>();
  else if constexpr (kInteger<T>) {
    if constexpr (sizeof(T) == 8)
      return std::is_signed_v<T> ? "a 64-bit integer" : "an unsigned 64-bit integer";
    else if constexpr (sizeof(T) == 4)
      return std::is_signed_v<T> ? "a 32-bit integer" : "an unsigned 32-bit integer";
    else
      return std::is_signed_v<T> ? "a small integer" : "a small unsigned integer";
  } else if constexpr (std::is_floating_point_v<T>)
    return "a number";
  else if constexpr (std::is_same_v<T, std::string>)
    return "a string";
  else if constexpr (IsVector<T>::value)
    return "an array";
  else
    return "an object";
}

// Reads one member: on a wrong type logs and keeps the member's value.
template <class T>
void ReadMember(const Json& j, T& target, ReadContext& ctx) {
  if (j.is_null()) {
    if (!ctx.options().ignore_nulls) target = T{};
    return;
  }
  if (!ReadValue(j, target, ctx) && !ctx.TakeReported()) ctx.WrongType(KindName<T>(), j);
}

template <class Obj, class C, class M>
void ReadOne(const Json& j, Obj& obj, const FieldDesc<C, M>& f, ReadContext& ctx) {
  ReadMember(j, static_cast<C&>(obj).*(f.member), ctx);
}

template <class Obj, class C, class E>
void ReadOne(const Json& j, Obj& obj, const TwinDesc<C, E>& t, ReadContext& ctx) {
  auto& list = static_cast<C&>(obj).*(t.list);
  if (j.is_null()) {
    if (!ctx.options().ignore_nulls) list.clear();
    return;
  }
  if (!j.is_string()) {
    ctx.WrongType("a string", j);
    return;
  }
  // A twin that holds no list ("", "null", anything but an array) gives an empty list.
  std::vector<E> parsed;
  const std::string& text = j.get_ref<const std::string&>();
  if (!text.empty() && text != "null") {
    std::string error;
    std::optional<Json> inner = Parse(text, &error);
    if (!inner) {
      ctx.BadTwin(error);
    } else if (!inner->is_array()) {
      if (!inner->is_null()) ctx.BadTwin("its text holds no list");
    } else {
      ctx.SetQuiet(true);  // one line for the whole twin, below
      bool ok = ReadValue(*inner, parsed, ctx);
      ctx.SetQuiet(false);
      ctx.TakeReported();
      if (!ok) {
        ctx.BadTwin("its list holds items of the wrong type");
        parsed.clear();
      }
    }
  }
  list = std::move(parsed);
}

template <class Obj, class C, class V>
void ReadOne(const Json& j, Obj& obj, const PropertyDesc<C, V>& p, ReadContext& ctx) {
  V value{};
  if (j.is_null()) {
    if (!ctx.options().ignore_nulls) p.set(static_cast<C&>(obj), value);
    return;
  }
  if (!ReadValue(j, value, ctx)) {
    if (!ctx.TakeReported()) ctx.WrongType(KindName<V>(), j);
    return;
  }
  p.set(static_cast<C&>(obj), value);
}

template <class Tuple, size_t... I>
constexpr auto NamesOf(const Tuple& t, std::index_sequence<I...>) {
  return std::array<std::string_view, sizeof...(I)>{std::string_view(std::get<I>(t).name)...};
}

template <class T>
bool ReadRecord(const Json& j, T& out, ReadContext& ctx) {
  if (!j.is_object()) return false;
  static const auto fields = T::JsonFields();
  constexpr size_t kCount = std::tuple_size_v<std::remove_const_t<decltype(fields)>>;
  static const auto names = NamesOf(fields, std::make_index_sequence<kCount>{});
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    size_t index = kCount;
    for (size_t i = 0; i < kCount; ++i) {
      if (names[i] == key) {
        index = i;
        break;
      }
    }
    if (index == kCount) {
      for (size_t i = 0; i < kCount; ++i) {
        if (EqualsIgnoreCase(names[i], key)) {
          index = i;
          break;
        }
      }
    }
    if (index == kCount) continue;
    ctx.Push(names[index]);
    [&]<size_t... I>(std::index_sequence<I...>) {
      ((I == index ? (ReadOne(it.value(), out, std::get<I>(fields), ctx), 0) : 0), ...);
    }
    (std::make_index_sequence<kCount>{});
    ctx.Pop();
  }
  return true;
}

template <class T>
bool ReadInteger(const Json& j, T& out) {
  if (j.is_number_unsigned()) {
    auto v = j.get<uint64_t>();
    if (!std::in_range<T>(v)) return false;
    out = static_cast<T>(v);
    return true;
  }
  if (j.is_number_integer()) {
    auto v = j.get<int64_t>();
    if (!std::in_range<T>(v)) return false;
    out = static_cast<T>(v);
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // Integral-valued floats only (3.0 reads as 3, 3.5 does not read).
    if (!std::isfinite(d) || std::trunc(d) != d) return false;
    if (d < static_cast<double>(std::numeric_limits<T>::lowest()) ||
        d >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0) {
      return false;
    }
    out = static_cast<T>(d);
    return true;
  }
  if (j.is_string()) {  // the data service sends some numbers as text
    const auto& s = j.get_ref<const std::string&>();
    if constexpr (std::is_signed_v<T>) {
      long long v = 0;
      if (!ParseIntText(s, v) || !std::in_range<T>(v)) return false;
      out = static_cast<T>(v);
    } else {
      unsigned long long v = 0;
      if (!ParseUIntText(s, v) || !std::in_range<T>(v)) return false;
      out = static_cast<T>(v);
    }
    return true;
  }
  return false;
}

}  // namespace detail

template <class T>
bool ReadValue(const Json& j, T& out, ReadContext& ctx) {
  using D = T;
  if constexpr (detail::HasAdapter<D>) {
    return Adapter<D>::Read(j, out);
  } else if constexpr (std::is_same_v<D, Json>) {
    out = j;
    return true;
  } else if constexpr (std::is_same_v<D, bool>) {
    if (j.is_boolean()) {
      out = j.get<bool>();
      return true;
    }
    if (j.is_number_integer() || j.is_number_unsigned()) {
      out = j.get<int64_t>() != 0;
      return true;
    }
    if (j.is_string()) {
      const auto& s = j.get_ref<const std::string&>();
      if (detail::EqualsIgnoreCase(s, "true") || detail::EqualsIgnoreCase(s, "false")) {
        out = detail::EqualsIgnoreCase(s, "true");
        return true;
      }
    }
    return false;
  } else if constexpr (std::is_enum_v<D>) {
    std::underlying_type_t<D> raw{};
    if (!detail::ReadInteger(j, raw)) return false;
    out = static_cast<D>(raw);
    return true;
  } else if constexpr (detail::kInteger<D>) {
    return detail::ReadInteger(j, out);
  } else if constexpr (std::is_floating_point_v<D>) {
    if (j.is_number()) {
      out = static_cast<D>(j.get<double>());
      return true;
    }
    double d = 0;
    if (j.is_string() && detail::ParseDoubleText(j.get_ref<const std::string&>(), d)) {
      out = static_cast<D>(d);
      return true;
    }
    return false;
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (j.is_string()) {
      out = j.get<std::string>();
      return true;
    }
    if (j.is_number() || j.is_boolean()) {  // a number where text is wanted: its JSON text
      out = Dump(j);
      return true;
    }
    return false;
  } else if constexpr (detail::IsOptional<D>::value) {
    typename D::value_type v{};
    if (!ReadValue(j, v, ctx)) return false;
    out = std::move(v);
    return true;
  } else if constexpr (detail::IsShared<D>::value) {
    auto v = std::make_shared<typename D::element_type>();
    if (!ReadValue(j, *v, ctx)) return false;
    out = std::move(v);
    return true;
  } else if constexpr (detail::IsVector<D>::value) {
    if (!j.is_array()) return false;
    D items;
    items.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      typename D::value_type item{};
      const Json& e = j[i];
      // A null item stands as the item type's default.
      if (!e.is_null()) {
        ctx.PushIndex(i);
        bool ok = ReadValue(e, item, ctx);
        if (!ok && !ctx.TakeReported())
          ctx.WrongType(detail::KindName<typename D::value_type>(), e);
        ctx.Pop();
        if (!ok) {
          ctx.MarkReported();
          return false;
        }
      }
      items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
  } else if constexpr (detail::IsMap<D>::value) {
    if (!j.is_object()) return false;
    D items;
    for (auto it = j.begin(); it != j.end(); ++it) {
      typename D::key_type key{};
      if constexpr (detail::kInteger<typename D::key_type>) {
        long long k = 0;
        if (!detail::ParseIntText(it.key(), k) || !std::in_range<typename D::key_type>(k)) {
          ctx.Push(it.key());
          ctx.Report(std::string("has a key that is not ") +
                     detail::KindName<typename D::key_type>());
          ctx.Pop();
          ctx.MarkReported();
          return false;
        }
        key = static_cast<typename D::key_type>(k);
      } else {
        key = it.key();
      }
      typename D::mapped_type v{};
      if (!it.value().is_null()) {
        ctx.Push(it.key());
        bool ok = ReadValue(it.value(), v, ctx);
        if (!ok && !ctx.TakeReported()) {
          ctx.WrongType(detail::KindName<typename D::mapped_type>(), it.value());
        }
        ctx.Pop();
        if (!ok) {
          ctx.MarkReported();
          return false;
        }
      }
      items.insert_or_assign(std::move(key), std::move(v));
    }
    out = std::move(items);
    return true;
  } else if constexpr (detail::Record<D>) {
    return detail::ReadRecord(j, out, ctx);
  } else {
    static_assert(sizeof(D) == 0, "type has no JSON mapping: declare JsonFields or an Adapter");
  }
}

// Reads a parsed value into `out` (members not in `j` keep their values). False when the
// value as a whole has the wrong type (logged).
template <class T>
bool ReadInto(const Json& j, T& out, const ReadOptions& options = {}) {
  ReadContext ctx(options);
  if (j.is_null() && options.ignore_nulls) return true;
  if (!ReadValue(j, out, ctx)) {
    if (!ctx.TakeReported()) ctx.WrongType(detail::KindName<T>(), j);
    return false;
  }
  return true;
}

// Text to a new T (its constructor defaults for everything the text does not set). nullopt
// for malformed text, the text "null", or a top-level value of the wrong kind; `error` says
// which.
template <class T>
std::optional<T> FromJson(std::string_view text, const ReadOptions& options = {},
                          std::string* error = nullptr) {
  std::optional<Json> parsed = Parse(text, error);
  if (!parsed) return std::nullopt;
  if (parsed->is_null()) {
    if (error) *error = "the text is null";
    return std::nullopt;
  }
  T out{};
  if (!ReadInto(*parsed, out, options)) {
    if (error) *error = std::string("expected ") + detail::KindName<T>() + " at the top level";
    return std::nullopt;
  }
  return out;
}

}  // namespace brelm::engine::json
