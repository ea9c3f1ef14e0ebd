/*
 * Keeps the settings as one JSON tree, addressed by dotted keys such as "platform.os".
 * LoadDefaults picks a single file and MergeFile lays it over what the tree already holds, so
 * later files win key by key. The getters share Find and return the fallback when a key is missing
 * or its type does not convert, while Set creates the path it needs. Nothing here locks, so
 * changes must not overlap with reads from other threads.
 */
#include "engine/platform/settings.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "engine/platform/log.h"

namespace brelm::engine {
namespace {

// Only objects merge; arrays, plain values and null replace what was there. {"a":{"x":1,"y":2}}
// overlaid with {"a":{"y":3}} gives {"a":{"x":1,"y":3}}.
void MergeInto(nlohmann::json& dst, const nlohmann::json& src) {
  for (auto it = src.begin(); it != src.end(); ++it) {
    if (it->is_object() && dst.contains(it.key()) && dst[it.key()].is_object())
      MergeInto(dst[it.key()], *it);
    else
      dst[it.key()] = *it;
  }
}

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Empty on failure, which makes LoadDefaults skip the places beside the executable.
  return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

Settings& Settings::Get() {
  static Settings settings;
  return settings;
}

bool Settings::MergeFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) {
    Log::Warning("settings: cannot open " + path.string());
    return false;
  }
  // With exceptions off, bad JSON comes back as a discarded value; the tree is touched only after
  // both checks pass.
  nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::Error("settings: not a JSON object: " + path.string());
    return false;
  }
  MergeInto(root_, parsed);
  return true;
}

bool Settings::LoadDefaults(const std::filesystem::path& explicit_path) {
  // A named file, here or in the environment, is final: if it fails, no other place is tried.
  if (!explicit_path.empty()) return MergeFile(explicit_path);
  if (const char* env = std::getenv("BRELM_SETTINGS"); env && *env) return MergeFile(env);
  std::vector<std::filesystem::path> candidates;
  auto exe_dir = ExecutableDir();
  if (!exe_dir.empty()) {
    candidates.push_back(exe_dir / "config/settings.json");
    candidates.push_back(exe_dir / "../config/settings.json");
    candidates.push_back(exe_dir / "../../config/settings.json");
    candidates.push_back(exe_dir / "../share/brelm-match/config/settings.json");
  }
#ifdef BRELM_SOURCE_ROOT
  candidates.push_back(std::filesystem::path(BRELM_SOURCE_ROOT) / "config/settings.json");
#endif
  for (auto& c : candidates) {
    std::error_code ec;
    // The first file that exists is used, even if it then fails to parse.
    if (std::filesystem::exists(c, ec)) return MergeFile(c);
  }
  Log::Error("settings: no settings.json found (set BRELM_SETTINGS)");
  return false;
}

void Settings::Clear() { root_ = nlohmann::json::object(); }

// Returns a pointer into the tree, so it must not be kept across Set, Clear or a merge. Since each
// dot splits, a JSON name that itself contains a dot cannot be reached.
const nlohmann::json* Settings::Find(std::string_view key) const {
  const nlohmann::json* node = &root_;
  size_t start = 0;
  while (start <= key.size()) {
    size_t dot = key.find('.', start);
    // For "platform.os" the first pass takes "platform" (dot at 8) and the next starts at 9 and
    // takes "os", the last part.
    std::string part(key.substr(start, dot == std::string_view::npos ? key.npos : dot - start));
    if (!node->is_object()) return nullptr;
    auto it = node->find(part);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string_view::npos) return node;
    start = dot + 1;
  }
  return nullptr;
}

bool Settings::Has(std::string_view key) const { return Find(key) != nullptr; }

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
  const auto* v = Find(key);
  if (v && v->is_string()) return v->get<std::string>();
  // A number is given as its JSON text, so a version written as 1.5 without quotes reads "1.5"; a
  // boolean gives the fallback.
  if (v && v->is_number()) return v->dump();
  return std::string(fallback);
}

int64_t Settings::GetInt(std::string_view key, int64_t fallback) const {
  const auto* v = Find(key);
  // A fraction is cut towards zero: 2.9 gives 2.
  if (v && v->is_number()) return v->get<int64_t>();
  if (v && v->is_boolean()) return v->get<bool>() ? 1 : 0;
  return fallback;
}

double Settings::GetDouble(std::string_view key, double fallback) const {
  const auto* v = Find(key);
  if (v && v->is_number()) return v->get<double>();
  return fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
  const auto* v = Find(key);
  if (v && v->is_boolean()) return v->get<bool>();
  // Compared as a double, so 0.5 counts as true; the string "true" gives the fallback.
  if (v && v->is_number()) return v->get<double>() != 0;
  return fallback;
}

void Settings::Set(std::string_view key, nlohmann::json value) {
  nlohmann::json* node = &root_;
  size_t start = 0;
  while (true) {
    size_t dot = key.find('.', start);
    std::string part(key.substr(start, dot == std::string_view::npos ? key.npos : dot - start));
    // Turns the null that operator[] inserts for a new part into an object. A plain value in the
    // way is overwritten: with "a" at 5, setting "a.b" to 1 leaves {"a":{"b":1}}.
    if (!node->is_object()) *node = nlohmann::json::object();
    if (dot == std::string_view::npos) {
      (*node)[part] = std::move(value);
      return;
    }
    node = &(*node)[part];
    start = dot + 1;
  }
}

bool Settings::IsSecretKey(std::string_view key) {
  // Markers match anywhere in the full dotted key and are case-sensitive, so a section named
  // "token" marks all keys below it.
  for (std::string_view marker : {"secret", "key", "iv", "token", "password", "app.id"})
    if (key.find(marker) != std::string_view::npos) return true;
  return false;
}

}  // namespace brelm::engine
