#pragma once
// Reading the fields of requests and records in the fake data service's rules, where a field may
// be missing or of another type (the rule then sees the fallback), and the service's time text:
// local "yyyy-MM-dd HH:mm:ss", as the real service sends schedule ends and chat times.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace brelm::fakes {

namespace fields {
using Json = nlohmann::ordered_json;

inline std::optional<int64_t> Whole(const Json& j, const char* key, bool digits) {
  if (!j.is_object()) return std::nullopt;
  auto it = j.find(key);
  if (it == j.end()) return std::nullopt;
  if (it->is_number_integer() || it->is_number_unsigned()) return it->get<int64_t>();
  if (digits && it->is_string()) {
    try {
      return std::stoll(it->get<std::string>());
    } catch (...) {
    }
  }
  return std::nullopt;
}
}  // namespace fields

// `key` of `j` as a whole number; `fallback` when it is missing or not a number.
inline int64_t IntOf(const nlohmann::ordered_json& j, const char* key, int64_t fallback = 0) {
  return fields::Whole(j, key, false).value_or(fallback);
}
// The same, also reading a number sent as text ("42"), as records pushed by the game may hold.
inline int64_t IntOrTextOf(const nlohmann::ordered_json& j, const char* key, int64_t fallback = 0) {
  return fields::Whole(j, key, true).value_or(fallback);
}
// `key` of `j` as text; empty when it is missing or not text.
inline std::string StrOf(const nlohmann::ordered_json& j, const char* key) {
  if (!j.is_object()) return "";
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}

// Unix seconds as the service's local time text.
inline std::string LocalTimeText(int64_t unix) {
  std::time_t t = static_cast<std::time_t>(unix);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}
// The service's local time text as Unix seconds; none when the text is not of that form.
inline std::optional<int64_t> ParseLocalTimeText(const std::string& text) {
  std::tm tm{};
  const char* rest = strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &tm);
  if (!rest || *rest != '\0') return std::nullopt;
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

}  // namespace brelm::fakes
