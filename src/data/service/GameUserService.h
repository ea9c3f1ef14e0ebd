#pragma once
// The player profile's owner: balances, level, team, energy timers and flags, stored under
// "GameUser_" + the local data key and pushed whole as "UserService.SyncData". Every balance
// change passes through here and raises the change event the counters listen to.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/app/OnChangeValue.h"
#include "src/data/model/GameUser.h"
#include "src/data/service/BaseService.h"

namespace brelm {

class GameUserService : public BaseService<GameUserService, GameUser> {
 public:
  static constexpr const char* kName = "GameUserService";
  static constexpr const char* kRecordName = "GameUser";
  static constexpr const char* kKeyPrefix = "GameUser_";
  static constexpr const char* kPushCommand = "UserService.SyncData";
  // A new player's unlimited energy, in seconds.
  static constexpr int kStarterFreeEnergySeconds = 600;

  OnChangeValue<int> OnCoinChange;
  OnChangeValue<int> OnEnergyChange;
  OnChangeValue<int> OnStarChange;
  OnChangeValue<int> OnLvChange;

  std::string GetCacheDataKey() const override;

  // Loads the profile. `call` gets the stored profile, or null when a new one was created.
  void GetCurUser(std::string_view regtion, std::string_view icon, std::string_view name,
                  const std::function<void(const GameUser*)>& call);
  // The push; `call` is never invoked.
  void SynCacheData(const std::function<void(const GameUser&)>& call = nullptr);

  // Properties; each answers its fixed default while no profile is loaded.
  int64_t Uid();
  std::string Name() const;
  std::string Region() const;
  std::string CityIcon() const;
  int32_t Coin() const;
  int32_t Energy() const;
  int32_t Star() const;
  int32_t Lv() const;
  int64_t TeamId() const;
  bool NoAd() const;
  bool IsActivePass() const;
  std::string FreeEnergyTime() const;
  int64_t EnergyTime() const;
  int32_t LvWin() const;
  void SetLvWin(int32_t value);

  // Changing operations: each saves the profile before it returns.
  void AddCoin(int32_t value, std::string_view desc);
  void AddStar(int32_t value, std::string_view desc);
  void OnStar();
  void AddEnergy(int32_t value, std::string_view desc);
  void SetEnergy(int32_t value, std::string_view desc);
  void SetEnergyTime(int64_t value);
  void SetFreeEnergyTime(std::string_view value);
  void AddLv(const std::function<void()>& call = nullptr);
  void SetLv(int32_t value, const std::function<void()>& call = nullptr);
  void SetName(std::string_view value, const std::function<void()>& call = nullptr);
  void SetTeamId(int64_t value);
  void UpdNoAd(bool state);
  void SetIsActivePass(bool value);
  void AddBadge(int32_t value, const std::function<void()>& call = nullptr);
  void AddBrelmCup(int32_t value, const std::function<void()>& call = nullptr);
  void AddRoadRace(int32_t value, const std::function<void()>& call = nullptr);
  void UpDataOnALL();

  // Server requests; each callback (optional) is answered exactly once.
  void Rank(const std::function<void(const std::vector<GameUser>&)>& call,
            std::string_view regtion);
  void TeamUser(int64_t tid, const std::function<void(const std::vector<GameUser>&)>& call);
  void JoinTeam(int64_t tid, const std::function<void(bool)>& call);
  void ExitTeam(const std::function<void(bool)>& call);

 private:
  static bool NoName(const std::string& name) { return name.empty() || name == "Player"; }
  void ClampEnergy(GameUser& user, int32_t value, bool warnAboveCap);
};

}  // namespace brelm
