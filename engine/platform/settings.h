#pragma once
// Every setting of the build: ids, keys, endpoints, addresses, the platform mode.
// Read from config/settings.json (or the file named by BRELM_SETTINGS / --settings), then the
// user's data folder's settings.json on top. Values are never logged: only key names are.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace brelm::engine {

class Settings {
 public:
  static Settings& Get();

  // Merges the JSON object in `path` over what is loaded (objects merge key by key).
  // A missing or malformed file logs one line naming the file and changes nothing.
  bool MergeFile(const std::filesystem::path& path);
  // Loads the build's settings: `explicit_path` if given, else $BRELM_SETTINGS, else the
  // config/settings.json beside the executable's tree or the source tree.
  bool LoadDefaults(const std::filesystem::path& explicit_path = {});
  void Clear();

  // Dotted paths into nested objects: "app.id", "backend.endpoints.LOCAL".
  bool Has(std::string_view key) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  int64_t GetInt(std::string_view key, int64_t fallback = 0) const;
  double GetDouble(std::string_view key, double fallback = 0) const;
  bool GetBool(std::string_view key, bool fallback = false) const;
  const nlohmann::json* Find(std::string_view key) const;
  // Sets one value (creating the objects on the way); tests use it to steer stand-ins.
  void Set(std::string_view key, nlohmann::json value);

  // Names that hold secrets (ids, keys, IVs, tokens): their values must never be logged.
  static bool IsSecretKey(std::string_view key);

 private:
  nlohmann::json root_ = nlohmann::json::object();
};

}  // namespace brelm::engine
