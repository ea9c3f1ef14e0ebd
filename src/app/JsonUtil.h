#pragma once
// The one way the game turns records into JSON text and back: compact text with every member
// in declaration order; reading matches names exactly, then ignoring case, and skips nulls.
// A malformed text is the caller's to handle: it comes back as nullopt (with the reason in
// `error` when asked), never as an exception.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"
#include "src/app/Singleton.h"

namespace brelm {

class JsonUtil : public Singleton<JsonUtil> {
 public:
  template <class T>
  static std::string ToJson(const T& t) {
    return engine::json::ToJson(t);
  }

  // `json` read as a new T; a JSON null leaves a member at T's constructor default.
  template <class T>
  static std::optional<T> FormatJson(std::string_view json, std::string* error = nullptr) {
    return engine::json::FromJson<T>(json, {.ignore_nulls = true}, error);
  }

  // `data` read as a new T where a JSON null resets the member (zero, empty, none).
  template <class T>
  static std::optional<T> GetObject(std::string_view data, std::string* error = nullptr) {
    return engine::json::FromJson<T>(data, {.ignore_nulls = false}, error);
  }

  // The member `key` of the object in `data`, read as GetObject does. nullopt when the text is
  // malformed, is not an object, or has no such member.
  template <class T>
  static std::optional<T> GetObject(std::string_view data, std::string_view key) {
    std::optional<engine::json::Json> member = FindMember(data, key);
    if (!member || member->is_null()) return std::nullopt;
    T out{};
    if (!engine::json::ReadInto(*member, out, {.ignore_nulls = false})) return std::nullopt;
    return out;
  }

  // The member `key` of the object in `data` as a list; an empty list when the text is
  // malformed, the member is missing or is not an array of T.
  template <class T>
  static std::vector<T> GetObjects(std::string_view data, std::string_view key) {
    std::optional<engine::json::Json> member = FindMember(data, key);
    std::vector<T> out;
    if (!member || !member->is_array()) return out;
    if (!engine::json::ReadInto(*member, out, {.ignore_nulls = false})) out.clear();
    return out;
  }

 private:
  static std::optional<engine::json::Json> FindMember(std::string_view data, std::string_view key);
};

}  // namespace brelm
