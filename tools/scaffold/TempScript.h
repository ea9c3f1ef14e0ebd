#pragma once
// The panel scaffold: one call adds a new screen to the game — its source pair under
// src/Script/UIScript/, its template under assets/Assets/UIPrefab/, the generated attach hook
// and its entry in the panel registry assets/Resources/UIPathInfo.json.
#include <ctime>
#include <functional>
#include <string>

namespace brelm::scaffold {

// Where the scaffold writes: the game's source folder, the asset folder "Assets" and the
// built-in resources folder.
struct ScaffoldPaths {
  std::string source;     // <repo>/src
  std::string data;       // <repo>/assets/Assets
  std::string resources;  // <repo>/assets/Resources
  std::string panel_lists;  // <repo>/tools/templates/panels (the registry's generator inputs)
};

class TempScript {
 public:
  static inline std::string scriptPath = "/Script/UIScript/";
  static inline std::string prefabPath = "/UIPrefab/";
  static inline std::string CustomName = "CustomName";
  static inline const std::string Version = "v1.0.1";
  static inline const std::string DateFormat = "yyyy/MM/dd HH:mm:ss";
  // Header values of the tool; the command line may replace them.
  static inline std::string AuthorName = "Brelm Match team";
  static inline std::string AuthorEmail = "dev@brelm-match.example";
  static inline std::string registeredorganization = "Brelm Games";

  static const char* UIClassHeader;  // panel source templates (header, implementation)
  static const char* UIClassSource;
  static const char* UIPrefabStr;    // the attach hook's source template

  using Log = std::function<void(bool error, const std::string& line)>;

  // The whole run for one class name. False when nothing or not everything could be made (the
  // log says which step stopped). `now` fixes the header's time in tests; 0 is the clock.
  static bool OnStart(const ScaffoldPaths& paths, const std::string& className, const Log& log = {},
                      std::time_t now = 0);

  // A class name that can name a C++ class and a template file.
  static bool IsValidClassName(const std::string& name);
  // The placeholders of a template filled for one class at one local time.
  static std::string Fill(std::string text, const std::string& className, std::time_t now);
  // "yyyy/MM/dd HH:mm:ss" of a local time, each part zero-padded.
  static std::string FormatTime(std::time_t now);

  // Adds className to the registry text, after the exact-key test on the parsed registry.
  // Returns false with `why` when the text is not a registry object or already holds the key.
  static bool AddRegistryEntry(std::string& text, const std::string& className, std::string& why);
};

}  // namespace brelm::scaffold
