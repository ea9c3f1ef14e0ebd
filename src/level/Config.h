#pragma once
// The one door to the level files: the tile catalogue, the layouts and the level information are
// loaded on first request and kept for the run; later requests are answered from memory within
// the call. While the level record holds an eased copy of the current level's information, that
// copy takes the place of the file.
//
// Every request may also carry `failed`, run with the address when the file cannot be loaded or
// read, so that a caller waiting behind the wait overlay can give up cleanly.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "src/app/Singleton.h"
#include "src/level/LevelCnf.h"
#include "src/level/LevelInfoCnf.h"
#include "src/level/LevelTypeCnf.h"

namespace brelm {

class Config : public Singleton<Config> {
 public:
  using Failed = std::function<void(const std::string& address)>;
  template <class T>
  using Call = std::function<void(const std::shared_ptr<T>&)>;

  std::shared_ptr<LevelTypeCnf> _LevelTypeCnf;
  std::map<int32_t, std::shared_ptr<LevelCnf>> Levels;
  std::map<int32_t, std::shared_ptr<LevelInfoCnf>> _levelInfos;

  void LevelType(Call<LevelTypeCnf> call, Failed failed = {});

  // A negative number means the player's current random level.
  void Level(int32_t lv, Call<LevelCnf> call, Failed failed = {});
  void Level(Call<LevelCnf> call, Failed failed = {});
  void Level(int32_t grade, int32_t lv, Call<LevelCnf> call, Failed failed = {});

  void LevelInfo(int32_t lv, Call<LevelInfoCnf> call, Failed failed = {});
  void LevelInfo(Call<LevelInfoCnf> call, Failed failed = {});
  void MainLevelInfo(int32_t lv, Call<LevelInfoCnf> call, Failed failed = {});
  void MainLevelInfo(int32_t lv, const std::string& eased, Call<LevelInfoCnf> call,
                     Failed failed = {});
  void LevelInfo(int32_t grade, int32_t lv, const std::string& eased, Call<LevelInfoCnf> call,
                 Failed failed = {});

  // The cached information under `key` as JSON text, or "" (logged) when it is not cached.
  std::string GetLevelInfoStr(int32_t key) const;

  static int32_t LevelCode(int32_t grade, int32_t lv) { return grade * 10000 + lv; }

  static constexpr const char* kTypesAddress = "Assets/Config/JsonCnf/level/types.json";

  // Tests: forget everything loaded.
  void Reset();

 private:
  friend class Singleton<Config>;
  Config() = default;

  // Loads a text asset and reads it as T; `done` gets the record, `failed` the address.
  template <class T>
  static void Load(const std::string& address, std::function<void(std::shared_ptr<T>)> done,
                   Failed failed);
  static bool Blank(const std::string& text);
  // False (logged) when the eased text does not read; the caller then uses the file.
  bool ReadEased(const std::string& eased, const Call<LevelInfoCnf>& call);
};

}  // namespace brelm
