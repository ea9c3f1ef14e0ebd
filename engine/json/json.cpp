/*
 * Turns text into Json and back, parses numbers held in strings, and words the warnings for
 * members that can't be read. The reading templates push a path segment before they descend into a
 * value and pop it afterwards, so a report must be made while its segment is still pushed. Parse
 * failures come back as return values, not exceptions.
 */
#include "engine/json/json.h"

#include "engine/platform/log.h"

namespace brelm::engine::json {
namespace {

const char* TypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

}  // namespace

std::string ReadContext::Path() const {
  std::string out;
  for (const Segment& s : path_) {
    if (s.is_index) {
      out += '[';
      out += std::to_string(s.index);
      out += ']';
    } else {
      // An index joins its list without a dot: segments boxes, 2, id give "boxes[2].id".
      if (!out.empty()) out += '.';
      out += s.name;
    }
  }
  return out.empty() ? std::string("(top level)") : out;
}

void ReadContext::WrongType(const char* expected, const Json& got) {
  // The value itself is not logged: stored records may hold player data.
  Report(std::string("should be ") + expected + " but is " + TypeName(got));
}

void ReadContext::Report(std::string_view what) {
  ++problems_;
  if (quiet_) return;
  Log::Warning("json: member \"" + Path() + "\" " + std::string(what) +
               "; the member is not read and keeps its value");
}

// Separate from Report because the outcome differs: the list is replaced by an empty one, not
// kept.
void ReadContext::BadTwin(std::string_view why) {
  ++problems_;
  if (quiet_) return;
  Log::Warning("json: list text \"" + Path() + "\" read as an empty list: " + std::string(why));
}

std::optional<Json> Parse(std::string_view text, std::string* error) {
  try {
    // The two flags turn exceptions on, which the catch below relies on for the error text, and
    // skip comments.
    return Json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const Json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::string Dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace detail {

bool ParseIntText(std::string_view text, long long& out) {
  // from_chars takes a leading minus but no plus, so "+42" needs this.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  // The end check rejects "42px", though out already holds 42 by then; use out only on true.
  return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool ParseUIntText(std::string_view text, unsigned long long& out) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool ParseDoubleText(std::string_view text, double& out) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars accepts "inf" and "nan", hence the finite test.
  return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size() &&
         std::isfinite(out);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    // Folds ASCII letters only, independent of locale; other UTF-8 bytes must match exactly.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace detail
}  // namespace brelm::engine::json
