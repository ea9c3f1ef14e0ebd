/*
 * Keeps one player profile in CacheData, which GetCurUser loads or creates before the other
 * methods can change it. The changing methods fetch the record through Loaded, stop if there is
 * none, edit it in memory and save it; some also raise an event for listeners. Saving and pushing
 * are separate steps: of the methods here, GetCurUser alone calls SynCacheData. The server
 * requests pass their results to a callback, and the team requests also update the profile once
 * the server agrees.
 */
#include "src/data/service/GameUserService.h"

#include "engine/platform/settings.h"
#include "src/app/GlobalUtil.h"
#include "src/app/PathUtil.h"
#include "src/app/TimeUtil.h"
#include "src/app/TrackUtil.h"
#include "src/data/backend/ZoltAPI.h"

namespace brelm {

using engine::json::Json;

// Built anew at each call, so a change of LocalDataKey selects another stored profile.
std::string GameUserService::GetCacheDataKey() const {
  return kKeyPrefix + PathUtil::LocalDataKey;
}

// Takes one of two paths. A stored profile is repaired where fields are blank and handed to the
// callback; otherwise a new one is built from the arguments and the callback gets null. The
// arguments never replace a name, region or icon that is already set.
void GameUserService::GetCurUser(std::string_view regtion, std::string_view icon,
                                 std::string_view name,
                                 const std::function<void(const GameUser*)>& call) {
  const int64_t service_uid = ZoltData::Instance().uid;
  if (std::optional<GameUser> stored = GetCacheData<GameUser>()) {
    CacheData = std::move(stored);
    GameUser& user = *CacheData;
    // The name "Player" counts as no name, so a stored "Player" with region and icon present still
    // enters this branch and takes the name passed in.
    if (NoName(user.Name) || user.EnglishName.empty() || user.CityIcon.empty()) {
      if (NoName(user.Name)) user.Name = std::string(name);
      if (user.EnglishName.empty()) user.EnglishName = std::string(regtion);
      if (user.CityIcon.empty()) user.CityIcon = std::string(icon);
      // The service may not have a uid yet, so only a value of 1 or more is taken over here.
      if (user.uid <= 0 && service_uid >= 1) user.uid = service_uid;
      SaveCacheData();
      SynCacheData();
    } else if (user.uid <= 0) {
      // A profile that lacks nothing but its uid is saved locally and not pushed.
      user.uid = service_uid;
      SaveCacheData();
    }
    if (call) call(&*CacheData);
    return;
  }
  // The record must exist before AddFreeEnergyTime runs below, because SetFreeEnergyTime writes
  // into it and would otherwise have nothing to change.
  CacheData.emplace();
  CacheData->uid = service_uid;
  CacheData->Name = std::string(name);
  CacheData->EnglishName = std::string(regtion);
  CacheData->CityIcon = std::string(icon);
  TimeUtil::AddFreeEnergyTime(kStarterFreeEnergySeconds);  // saves through SetFreeEnergyTime
  // Saves again after the starter time is granted, so storage and the push that follows do not
  // depend on that call having saved.
  SaveCacheData();
  SynCacheData();
  // Null marks a new player to the caller; the new profile is already readable through the
  // getters.
  if (call) call(nullptr);
}

void GameUserService::SynCacheData(const std::function<void(const GameUser&)>& call) {
  (void)call;
  PushJson(kPushCommand);
}

// Not const, because it may fill in a missing uid. With a stored uid of 0 and a service uid of 42
// it returns 42 and keeps it in memory, and the next save of the profile writes it out.
int64_t GameUserService::Uid() {
  const int64_t service_uid = ZoltData::Instance().uid;
  if (!CacheData) return service_uid;
  if (CacheData->uid <= 0 && service_uid >= 1) CacheData->uid = service_uid;  // memory only
  return CacheData->uid;
}
std::string GameUserService::Name() const {
  return CacheData ? CacheData->Name : "";
}
std::string GameUserService::Region() const {
  return CacheData ? CacheData->EnglishName : "";
}
std::string GameUserService::CityIcon() const {
  // The "#" stands in only when no profile is loaded; a loaded profile with a blank icon returns
  // the blank.
  return CacheData ? CacheData->CityIcon : "#";
}
int32_t GameUserService::Coin() const {
  return CacheData ? CacheData->Coin : 0;
}
int32_t GameUserService::Energy() const {
  return CacheData ? CacheData->Energy : 0;
}
int32_t GameUserService::Star() const {
  return CacheData ? CacheData->Star : 0;
}
int32_t GameUserService::Lv() const {
  // Without a profile the level is 1, unlike the balances, which answer 0.
  return CacheData ? CacheData->Lv : 1;
}
int64_t GameUserService::TeamId() const {
  return CacheData ? CacheData->TeamId : 0;
}
bool GameUserService::NoAd() const {
  return CacheData && CacheData->NoAd;
}
bool GameUserService::IsActivePass() const {
  return CacheData && CacheData->IsActivePass;
}
std::string GameUserService::FreeEnergyTime() const {
  return CacheData ? CacheData->FreeEnergyTime : "";
}
int64_t GameUserService::EnergyTime() const {
  return CacheData ? CacheData->EnergyTime : 0;
}
int32_t GameUserService::LvWin() const {
  return CacheData ? CacheData->lvWin : 0;
}

void GameUserService::SetLvWin(int32_t value) {
  if (!CacheData) return;  // setting without a profile does nothing, by rule
  CacheData->lvWin = value;
  SaveCacheData();
}

// Adds or, with a negative value, spends coins. A spend larger than the balance is refused whole,
// not cut to zero: 50 coins and a value of -80 give -30, which is put back to 50. The caller gets
// no result, so it must check Coin beforehand to know whether a spend can succeed.
void GameUserService::AddCoin(int32_t value, std::string_view desc) {
  GameUser* user = Loaded("AddCoin");
  if (!user) return;
  engine::Log::Info("金币变化-->描述：" + std::string(desc) +
                    "<----->变化数值:" + std::to_string(value));
  user->Coin += value;
  if (user->Coin < 0) {
    user->Coin -= value;
    engine::Log::Error("金币数为负:" + std::to_string(value));
  }
  // Runs after a refused spend too, with the unchanged balance. Listeners are called before the
  // save here, whereas AddEnergy saves first.
  if (OnCoinChange) OnCoinChange.Invoke(user->Coin);
  ZoltAPI::UserSet("cur_coin", Json(user->Coin));
  SaveCacheData();
}

// Follows the same refusal rule as AddCoin but raises no event; the new balance reaches listeners
// when OnStar or UpDataOnALL is called.
void GameUserService::AddStar(int32_t value, std::string_view desc) {
  GameUser* user = Loaded("AddStar");
  if (!user) return;
  engine::Log::Info("星星变化-->描述：" + std::string(desc) +
                    "<----->变化数值:" + std::to_string(value));
  user->Star += value;
  if (user->Star < 0) {
    user->Star -= value;
    engine::Log::Error("星星数为负:" + std::to_string(value));
  }
  SaveCacheData();
}

// Kept apart from AddStar so that a caller can choose when the star counter is told, for instance
// after stars have been added.
void GameUserService::OnStar() {
  if (CacheData && OnStarChange) OnStarChange.Invoke(CacheData->Star);
}

// Brings energy back into the range 0 to MaxPhyNum and does not save, which is left to the caller.
// With a cap of 5, an energy of 7 becomes 5 and -2 becomes 0. Unlike AddCoin it cuts to the limit
// instead of undoing the change. The value is used just for the log text, and warnAboveCap lowers
// the over-cap message from error to warning.
void GameUserService::ClampEnergy(GameUser& user, int32_t value, bool warnAboveCap) {
  const int32_t cap = TimeUtil::MaxPhyNum;
  if (user.Energy > cap) {
    user.Energy = cap;
    if (warnAboveCap) {
      DebugUtil::LogWarning("添加体力过剩：" + std::to_string(value));
    } else {
      engine::Log::Error("添加体力过剩：" + std::to_string(value));
    }
  } else if (user.Energy < 0) {
    user.Energy = 0;
    engine::Log::Error("减少体力：" + std::to_string(value));
  }
}

void GameUserService::AddEnergy(int32_t value, std::string_view desc) {
  GameUser* user = Loaded("AddEnergy");
  if (!user) return;
  // Leaves before the log, the save and the event, so free play changes nothing at all. Gains
  // still pass through.
  if (value < 0 && (TimeUtil::IsFreePhy || GlobalUtil::DEV_TEST)) return;  // spending is free
  engine::Log::Info("能量变化-->描述：" + std::string(desc) +
                    "<----->变化数值:" + std::to_string(value));
  user->Energy += value;
  ClampEnergy(*user, value, true);
  SaveCacheData();
  if (OnEnergyChange) OnEnergyChange.Invoke(user->Energy);
}

// Sets energy outright and ignores free play, so a lower value takes effect even while AddEnergy
// would skip a spend. The logged number is the new total, not a difference.
void GameUserService::SetEnergy(int32_t value, std::string_view desc) {
  GameUser* user = Loaded("SetEnergy");
  if (!user) return;
  engine::Log::Info("能量变化-->描述：" + std::string(desc) +
                    "<----->变化数值:" + std::to_string(value));
  user->Energy = value;
  ClampEnergy(*user, value, false);
  SaveCacheData();
  if (OnEnergyChange) OnEnergyChange.Invoke(user->Energy);
}

void GameUserService::SetEnergyTime(int64_t value) {
  if (GameUser* user = Loaded("SetEnergyTime")) {
    user->EnergyTime = value;
    SaveCacheData();
  }
}

// Also reached from GetCurUser through TimeUtil when a new player is given the starter time.
void GameUserService::SetFreeEnergyTime(std::string_view value) {
  if (GameUser* user = Loaded("SetFreeEnergyTime")) {
    user->FreeEnergyTime = std::string(value);
    SaveCacheData();
  }
}

// Raises the level by exactly one, tells listeners, saves, and then reports the new level to the
// tracking services. The callback is not used.
void GameUserService::AddLv(const std::function<void()>& call) {
  (void)call;
  GameUser* user = Loaded("AddLv");
  if (!user) return;
  user->Lv += 1;
  if (OnLvChange) OnLvChange.Invoke(user->Lv);
  SaveCacheData();
  TimeUtil::SetNextRefreshDataTime(-1);
  const int32_t lv = user->Lv;
  TrackUtil::AdUpTrack(
      "user_lv", TrackUtil::AttributionToken("user_lv"), lv);
  TrackUtil::FireUpTrack("user_lv", lv);
  TrackUtil::FireUpTrack("user_level", lv);
  ZoltAPI::Track("event_com_lv", Json{{"lv", lv}});
  ZoltAPI::UserSet("lv", Json(lv));
}

// Writes the level directly. Unlike AddLv it sends no tracking and leaves the next refresh time
// alone, and the value is not checked against a range.
void GameUserService::SetLv(int32_t value, const std::function<void()>& call) {
  (void)call;
  GameUser* user = Loaded("SetLv");
  if (!user) return;
  user->Lv = value;
  if (OnLvChange) OnLvChange.Invoke(value);
  SaveCacheData();
}

void GameUserService::SetName(std::string_view value, const std::function<void()>& call) {
  (void)call;
  if (GameUser* user = Loaded("SetName")) {
    user->Name = std::string(value);
    SaveCacheData();
  }
}

// JoinTeam and ExitTeam call this after the server has agreed; 0 means no team.
void GameUserService::SetTeamId(int64_t value) {
  if (GameUser* user = Loaded("SetTeamId")) {
    user->TeamId = value;
    SaveCacheData();
  }
}

void GameUserService::UpdNoAd(bool state) {
  if (GameUser* user = Loaded("UpdNoAd")) {
    user->NoAd = state;
    SaveCacheData();
  }
}

// The pass record holds the same flag. PassService::SetIsActive and ResetData write both, so
// calling this alone would let them differ.
void GameUserService::SetIsActivePass(bool value) {
  if (GameUser* user = Loaded("SetIsActivePass")) {
    user->IsActivePass = value;
    SaveCacheData();
  }
}

// Adds without a lower limit, so a negative value can take the count below zero.
void GameUserService::AddBadge(int32_t value, const std::function<void()>& call) {
  (void)call;
  if (GameUser* user = Loaded("AddBadge")) {
    user->Badge += value;
    SaveCacheData();
    TimeUtil::SetNextRefreshDataTime(-1);
  }
}

void GameUserService::AddBrelmCup(int32_t value, const std::function<void()>& call) {
  (void)call;
  if (GameUser* user = Loaded("AddBrelmCup")) {
    user->BrelmCup += value;
    SaveCacheData();
    TimeUtil::SetNextRefreshDataTime(-1);
  }
}

// Unlike AddBadge and AddBrelmCup, this does not touch the next refresh time.
void GameUserService::AddRoadRace(int32_t value, const std::function<void()>& call) {
  (void)call;
  if (GameUser* user = Loaded("AddRoadRace")) {
    user->RoadRace += value;
    SaveCacheData();
  }
}

// Sends the current balances and level to listeners without changing or saving anything, which
// suits a screen that has just attached its counters.
void GameUserService::UpDataOnALL() {
  if (!CacheData) return;
  if (OnCoinChange) OnCoinChange.Invoke(CacheData->Coin);
  if (OnEnergyChange) OnEnergyChange.Invoke(CacheData->Energy);
  if (OnStarChange) OnStarChange.Invoke(CacheData->Star);
  if (OnLvChange) OnLvChange.Invoke(CacheData->Lv);
}

namespace {
// Turns both a failed reply and data that cannot be converted into an empty list, so callers
// cannot tell either from a list with no users.
std::vector<GameUser> UserList(const CmdDto& reply) {
  if (reply.code != 0) return {};
  return reply.ConvertData<std::vector<GameUser>>().value_or(std::vector<GameUser>{});
}
}  // namespace

void GameUserService::Rank(const std::function<void(const std::vector<GameUser>&)>& call,
                           std::string_view regtion) {
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call({});
    return;
  }
  Json params = Json::object();
  // The region filter is sent only when one is given; an empty region leaves the key out of the
  // request.
  if (!regtion.empty()) params["EnglishName"] = std::string(regtion);
  ZoltData::Instance().Send(
      "UserService.Rank", params,
      [call](const CmdDto& reply) {
        if (call) call(UserList(reply));
      },
      1);
}

void GameUserService::TeamUser(int64_t tid,
                               const std::function<void(const std::vector<GameUser>&)>& call) {
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call({});
    return;
  }
  ZoltData::Instance().Send(
      "UserService.GetTeamUser", Json{{"TeamId", tid}},
      [call](const CmdDto& reply) {
        if (call) call(UserList(reply));
      },
      1);
}

void GameUserService::JoinTeam(int64_t tid, const std::function<void(bool)>& call) {
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call(false);
    return;
  }
  ZoltData::Instance().Send(
      "UserService.JoinTeam", Json{{"teamId", tid}},
      [this, tid, call](const CmdDto& reply) {
        bool ok = reply.code == 0;
        // The team id is stored before the callback runs, so the callback can already read it from
        // TeamId. A refusal leaves the old team in place.
        if (ok) SetTeamId(tid);
        if (call) call(ok);
      },
      1);
}

void GameUserService::ExitTeam(const std::function<void(bool)>& call) {
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call(false);
    return;
  }
  ZoltData::Instance().Send(
      "UserService.ExitTeam", Json::object(),
      [this, call](const CmdDto& reply) {
        bool ok = reply.code == 0;
        // Clears the team only after the server agrees, so a failed request keeps the player's
        // current team.
        if (ok) SetTeamId(0);
        if (call) call(ok);
      },
      1);
}

}  // namespace brelm
