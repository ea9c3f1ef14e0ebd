#pragma once
// The player's name and country icon: a random default name and the icon of the system's country
// for a new player, the blocked words the rename dialog refuses, and the rename dialog's
// close counter that can unlock the hidden test mode. The three tables load once each and answer
// from memory afterwards.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/app/BaseController.h"

namespace brelm {

class NameController : public BaseController<NameController> {
 public:
  static constexpr const char* kSensitiveTable = "Assets/Config/JsonCnf/name/Sensitive.json";
  static constexpr const char* kNameTable = "Assets/Config/JsonCnf/name/NameLibrary.json";
  static constexpr const char* kCityTable = "Assets/Config/JsonCnf/name/CityLibrary.json";
  static constexpr const char* kDefaultName = "Player";
  // Settings of the rename dialog's unlock. An empty pass phrase turns the unlock off.
  static constexpr const char* kPassSetting = "dev.rename_pass";
  static constexpr const char* kAttemptsSetting = "dev.rename_attempts";
  static constexpr const char* kUnlocksSetting = "dev.rename_unlocks";
  static constexpr const char* kFloodSetting = "dev.rename_flood";

  using Rows = std::vector<std::string>;

  // The hidden test mode is unlocked (read by the home screen's star button).
  static inline bool IsOpenTest = false;
  // Closes of the rename dialog by its close button this run, and how many of them carried the
  // pass phrase.
  int UnlawfulnessNum = 0;
  int TestIndex = 0;

  // The tables' rows ("Name" of each); a call before the first load ends waits for it and runs
  // once, also when the table is missing (with no rows).
  void GetData(std::function<void(const Rows&)> call);
  void GetNameData(std::function<void(const Rows&)> call);
  void GetCityDataCnfs(std::function<void(const Rows&)> call);

  // `count` names drawn at random from the name table, trimmed; "Player" each when it is empty.
  void GetRandomName(int count, std::function<void(std::vector<std::string>)> call);
  // One random name, logged.
  void InitUserNameFun(std::function<void(std::string)> call);
  // `country` when the country table lists it, else "el_" and 1 to 3.
  void JudgeCityIcon(std::string_view country, std::function<void(std::string)> call);

  // The rename dialog's close button with the text that was typed (never logged). Counts the
  // close and sets IsOpenTest once the pass phrase came often enough. Release builds and an
  // empty pass phrase never unlock.
  void OnNameDialogClosed(const std::string& typed);

  // Tests: forget the tables and the counters.
  void ResetForTests();

 private:
  friend class Singleton<NameController>;
  NameController() = default;

  struct Table {
    const char* address;
    Rows rows;
    std::optional<bool> loaded;  // empty: never asked; false: on its way; true: here
    std::vector<std::function<void()>> waiting;
  };
  void Fetch(Table& table, std::function<void(const Rows&)> call);

  Table sensitive_{kSensitiveTable, {}, {}, {}};
  Table names_{kNameTable, {}, {}, {}};
  Table cities_{kCityTable, {}, {}, {}};
};

}  // namespace brelm
