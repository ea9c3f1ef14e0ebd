#pragma once
// Every text of the game is written in Simplified Chinese. LangController shows it in the
// player's language by a two-step lookup: the Chinese text gives its key (the first entry of the
// Chinese table, in file order, with that text), the key gives the text of the current table.
// Static and process-wide; main thread only.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/core.h"

namespace brelm {

class RTLText;

// One language table: key-text pairs in file order, with the lookups the controller needs.
class LangTable {
 public:
  LangTable() = default;
  // The members of a JSON object, in order; false (and an empty table) when `doc` is not an
  // object. A member whose value is not a text is skipped and named in `skipped`.
  bool Assign(const engine::Json& doc, std::vector<std::string>* skipped = nullptr);
  void Add(std::string key, std::string text);
  void Clear();

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
  // The text of `key`, or null.
  const std::string* Find(const std::string& key) const;
  bool Has(const std::string& key) const { return Find(key) != nullptr; }
  // The key of the first entry in file order whose text equals `text` exactly; "" when none.
  const std::string& FirstKeyOf(const std::string& text) const;

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
  std::unordered_map<std::string, size_t> by_key_;     // a repeated key keeps its last text
  std::unordered_map<std::string, size_t> by_text_;    // first entry with the text
};

class LangController {
 public:
  static constexpr int kLanguageCount = 19;
  static constexpr int kPersian = 8;
  static constexpr int kArabic = 13;
  static constexpr const char* kTableFolder = "Assets/Config/JsonCnf/language/";

  // File names of the tables and the names the language picker shows, by language index.
  static const std::array<std::string, kLanguageCount> LangType;
  static const std::array<std::string, kLanguageCount> LangName;

  static int NowLanguage;
  static std::string CultureInfoString;
  static std::string CountryCode;
  static LangTable TextChinese;
  static LangTable NowLangData;
  static LangTable BeforeLangData;
  static std::vector<std::string> ChineseStr;
  // Set by the opener of the language picker; the picker runs it once a new table has loaded.
  static std::function<void()> SureCall;

  // Start-up: reads the system culture, picks and stores the language on the first start, loads
  // both tables, then calls back with the country code in lower and in upper case.
  static void MultiLingual(std::function<void(std::string lower, std::string upper)> call);
  // The same with an answer when a table cannot be had. Once the language has been chosen in
  // this run, a further call answers at once with the same codes and loads nothing: the game
  // chooses it before the loading screen is built, and the loading chain asks again.
  static void MultiLingual(std::function<void(std::string lower, std::string upper)> call,
                           std::function<void()> failed);
  // True once MultiLingual has loaded both tables in this run.
  static bool Chosen() { return chosen_; }
  static void InitConfig(int language, std::function<void()> call,
                         std::function<void()> failed = nullptr);
  static void GetLangData(int language, std::function<void()> call);
  // The same with an answer when the table cannot be had (missing, unreadable, not an object);
  // the current table is then left as it was.
  static void GetLangData(int language, std::function<void()> call, std::function<void()> failed);
  static void CloneStr();

  static std::string Convert(const std::string& text);
  static std::string FindChineseKey(const std::string& text);
  static std::string FindBeforeKey(const std::string& text);

  // Localises every right-to-left text under `root`, inactive ones included.
  static void SetUILang(engine::GameObject* root);
  static void SetTextAlignment(RTLText* text, const std::string& value);
  static void ChangeArabic(RTLText* text, bool arabic);
  static bool HasArabic(const std::string& text);
  static std::string Changelang(const std::string& text) { return text; }
  static std::string GetLang();
  static std::string Language_Coding(const std::string& cultureName);

  // A language-changed callback, held at most once per identity; a second subscription moves it
  // to the end. `id` names the subscriber and its operation.
  static void AddRefreshCall(const std::string& id, std::function<void()> call);
  // The same for a member operation: the identity is the object and the operation. A component
  // that has been destroyed is skipped.
  template <class T>
  static void AddRefreshCall(T* target, void (T::*operation)()) {
    std::string id = "obj:" + std::to_string(reinterpret_cast<uintptr_t>(target)) + ":";
    char bytes[sizeof(operation)];
    std::memcpy(bytes, &operation, sizeof(operation));
    for (char b : bytes) id += "0123456789abcdef"[(unsigned char)b >> 4], id += "0123456789abcdef"[b & 15];
    if constexpr (std::is_base_of_v<engine::Component, T>) {
      engine::Handle<T> h(target);
      AddRefreshCall(id, [h, operation] {
        if (T* t = h.Get()) (t->*operation)();
      });
    } else {
      AddRefreshCall(id, [target, operation] { (target->*operation)(); });
    }
  }
  static void ExecuteRefreshCall();
  static size_t RefreshCallCount() { return RefreshCall.size(); }

  // The language index a lower-case culture name picks on the first start (2 when unknown).
  static int LanguageOfCulture(const std::string& cultureName);
  // The last part of the name at "-" in lower and upper case ("pt-BR": "br", "BR"; "": "", "").
  static std::pair<std::string, std::string> CountryCodes(const std::string& cultureName);
  static bool IsRightToLeft(int language) { return language == kPersian || language == kArabic; }
  static std::string TableAddress(int language);

  // Tests: back to the state of a new process.
  static void ResetForTests();

 private:
  static void LoadTable(int language, std::function<void(const engine::Json&)> done,
                        std::function<void()> failed = nullptr);
  static std::string Translate(const std::string& key, const std::string& asWritten);
  static std::vector<std::pair<std::string, std::function<void()>>> RefreshCall;
  static std::unordered_set<std::string> warned_missing_;
  static bool now_loaded_;
  static bool chosen_;
  static std::string upper_code_;
};

}  // namespace brelm
