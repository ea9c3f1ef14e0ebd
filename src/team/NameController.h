#pragma once
// The player-name and city tables as far as start-up needs them: a random default name for a
// new player and the city icon of the player's country. Both tables load once and answer from
// memory afterwards; the profile screens of the team features extend this class.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/app/BaseController.h"

namespace brelm {

class NameController : public BaseController<NameController> {
 public:
  static constexpr const char* kNameTable = "Assets/Config/JsonCnf/name/NameLibrary.json";
  static constexpr const char* kCityTable = "Assets/Config/JsonCnf/name/CityLibrary.json";
  static constexpr const char* kDefaultName = "Player";

  // Developer mode's flag for the name features.
  static inline bool IsOpenTest = false;

  // Calls back once with a random name from the name table, trimmed; "Player" (and the error
  // "GetRandomName获取名称错误") when the table is empty or missing.
  void InitUserNameFun(std::function<void(std::string)> call);
  // Calls back once with `country` when the city table lists it, else "el_" and 1 to 3.
  void JudgeCityIcon(std::string_view country, std::function<void(std::string)> call);

  // The tables as read (empty before the first load and when a table is missing or broken).
  const std::vector<std::string>& Names() const { return names_; }
  const std::vector<std::string>& Cities() const { return cities_; }

 private:
  friend class Singleton<NameController>;
  NameController() = default;
  // Loads a table of rows {"Name": text} once; `done` runs once, also when the load fails.
  void LoadTable(const char* address, std::optional<bool>& loaded, std::vector<std::string>& into,
                 std::function<void()> done);
  std::string RandomName() const;

  std::vector<std::string> names_;
  std::vector<std::string> cities_;
  std::optional<bool> names_loaded_;
  std::optional<bool> cities_loaded_;
  std::vector<std::function<void()>> names_waiting_;
  std::vector<std::function<void()>> cities_waiting_;
};

}  // namespace brelm
