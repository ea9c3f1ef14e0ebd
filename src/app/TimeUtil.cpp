/*
 * Keeps the static game clock and runs the energy timer on it. InitUtil or SetInitUtil sets
 * NowNetTime first, because NowTime and the calendar fields are derived from it. AddTime then
 * moves both clocks by one second and calls RefreshPhysicalTime, which reads and updates the
 * energy held by GameUserService. AddTime and BackInit leave the calendar fields alone, so these
 * change when InitTimeConfig runs again. The free-energy end is measured against NowNetTime, while
 * regeneration is measured against NowTime.
 */
#include "src/app/TimeUtil.h"

#include <chrono>
#include <cmath>
#include <optional>

#include "engine/platform/log.h"
#include "engine/storage/storage.h"
#include "src/app/DebugUtil.h"
#include "src/app/DeviceClock.h"
#include "src/app/GlobalUtil.h"
#include "src/app/ToolUtil.h"
#include "src/data/backend/ZoltAPI.h"
#include "src/data/service/GameUserService.h"
#include "src/PluginTool/Scripts/TestController.h"

namespace brelm {
namespace {

std::string ZoneName() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  long off = tm.tm_gmtoff;
  char buf[64];
  // The sign is printed separately, so hours and minutes use the absolute offset: -12600 seconds
  // gives "UTC-03:30".
  std::snprintf(buf, sizeof buf, "%s (UTC%c%02ld:%02ld)", tm.tm_zone ? tm.tm_zone : "?",
                off < 0 ? '-' : '+', std::labs(off) / 3600, std::labs(off) % 3600 / 60);
  return buf;
}

// Empty until StartTimekeeping fills it; EndTimekeeping reports 0 ms in that case.
std::optional<std::chrono::steady_clock::time_point>& Stopwatch() {
  static std::optional<std::chrono::steady_clock::time_point> start;
  return start;
}

}  // namespace

std::string TimeUtil::Localised(std::string_view text) {
  return Convert ? Convert(text) : std::string(text);
}

void TimeUtil::InitUtil() {
  // A clock that already runs, or was set by SetInitUtil, is kept.
  if (NowTime != 0) return;
  NowNetTime = DeviceClock::LocalNow();
  DebugUtil::Log("本地时间为:" + NowNetTime.ToString());
  DebugUtil::Log("本地时间TimeZoneInfo为:" + ZoneName());
  NowTime = ConvertUnixS(NowNetTime);
  InitTimeConfig();
}

void TimeUtil::SetInitUtil(const DateTime& time) {
  NowNetTime = time;
  DebugUtil::Log("网络时间为:" + NowNetTime.ToString());
  NowTime = ConvertUnixS(NowNetTime);
  InitTimeConfig();
}

void TimeUtil::InitTimeConfig() {
  int dow = NowNetTime.DayOfWeek();
  DayOfWeek = dow == 0 ? 7 : dow;
  NowDayIndex = NowNetTime.DayOfYear();
  NowWeekIndex = GetTheWeekNum();
  NowMonthIndex = NowNetTime.Month();
  NowIsStaAndSun = dow == 0 || dow == 6;
  // Single precision on purpose: the day and week numbers the schedules were built with.
  float days = static_cast<float>(NowNetTime.TotalDaysSince(InitTime));
  NowDayNum = static_cast<int32_t>(std::floor(days));
  NowWeekNum = GetAllWeekNum(NowDayNum);
  NowWeekMod2 = NowWeekNum % 2;
  NowWeekMod3 = NowWeekNum % 3;
  // LoginTime moves with every recomputation, so another SetInitUtil call resets it too.
  LoginTime = NowTime;
  // The developer switch that flips the two-week parity lives with the test panel's switches.
  TestController::GetIsRoadToBadge();
}

int32_t TimeUtil::GetAllWeekNum(int32_t dayNum) {
  // InitTime is a Sunday, so the weekday adds 0: days 1 to 7 give week 1, day 8 gives week 2 and
  // day 0 gives week 0.
  float weeks = static_cast<float>(dayNum + InitTime.DayOfWeek()) / 7.0f;
  return static_cast<int32_t>(std::ceil(weeks));
}

int32_t TimeUtil::GetTheWeekNum() {
  DateTime jan1 = DateTime::FromParts(NowNetTime.Year(), 1, 1);
  int whole_days = static_cast<int>(NowNetTime.TotalDaysSince(jan1));  // truncated
  // Adding the weekday of 1 January makes the number change on Mondays. If that day is a Wednesday
  // (3), 1 to 5 January give 3/7 to 7/7, week 1, and Monday the 6th gives 8/7, week 2.
  float weeks = static_cast<float>(jan1.DayOfWeek() + whole_days) / 7.0f;
  return static_cast<int32_t>(std::ceil(weeks));
}

void TimeUtil::AddTime() {
  NowTime += 1;
  OnlineTime += 1;
  NowNetTime = NowNetTime.AddSeconds(1);
  RefreshPhysicalTime();
}

void TimeUtil::RefreshPhysicalTime() {
  if (IsLoading && IsLoading()) return;
  GameUserService& user = GameUserService::Instance();
  const int64_t free_left =
      (FreeEnergyTime.Ticks() - NowNetTime.Ticks()) / DateTime::kTicksPerSecond;
  // Less than one whole second left counts as finished. The free branch leaves EnergyTime alone,
  // so regeneration periods that pass meanwhile are credited together afterwards, unless something
  // else moves it.
  if (free_left >= 1) {
    IsFreePhy = true;
    PhyIconPath = kEnergyIconFree;
    PhysicalNum.clear();
    PhysicalTime = ToolUtil::Instance().ConversionTime(static_cast<int>(free_left));
    return;
  }
  IsFreePhy = false;
  PhyIconPath = kEnergyIconNormal;

  const int32_t energy = user.Energy();
  const int32_t cap = MaxPhyNum;
  if (energy > cap) {  // the cap was lowered
    // A negative EnergyTime means that no period is running; the first refresh below the cap
    // starts one at NowTime.
    user.SetEnergyTime(-1);
    user.SetEnergy(cap, "");
    PhysicalNum = std::to_string(cap);
    PhysicalTime = Localised(kFullText);
    user.SynCacheData();
    return;
  }
  if (energy == cap) {
    PhysicalNum = std::to_string(energy);
    PhysicalTime = Localised(kFullText);
    return;
  }
  if (user.EnergyTime() < 0) user.SetEnergyTime(NowTime);  // a new period starts now
  const int64_t elapsed = NowTime - user.EnergyTime();
  if (elapsed < AddPhysicalTime) {
    PhysicalNum = std::to_string(energy);
    PhysicalTime = ToolUtil::Instance().ConversionTime(static_cast<int>(AddPhysicalTime - elapsed));
    return;
  }
  // Several periods can be due at once after a jump of the clock. With energy 2 of 5 and 4000
  // seconds elapsed, 2 periods are due: energy becomes 4, EnergyTime moves by 3600, and the
  // remaining 400 seconds leave "23:20" on the countdown.
  const int64_t periods = elapsed / AddPhysicalTime;
  // The sum is capped in 64 bits before the cast, so a very long absence still fits the 32-bit
  // target.
  const int32_t target = static_cast<int32_t>(std::min<int64_t>(energy + periods, cap));
  user.AddEnergy(target - energy, "");
  PhysicalNum = std::to_string(target);
  if (target < cap) {
    // The start moves by whole periods instead of to NowTime, which keeps the seconds already
    // waited towards the next energy.
    user.SetEnergyTime(user.EnergyTime() + periods * AddPhysicalTime);
    const int64_t rest = elapsed - periods * AddPhysicalTime;
    PhysicalTime = ToolUtil::Instance().ConversionTime(static_cast<int>(AddPhysicalTime - rest));
  } else {
    user.SetEnergyTime(-1);
    PhysicalTime = Localised(kFullText);
  }
  user.SynCacheData();
}

void TimeUtil::SetFreeEnergyTime(std::string_view time) {
  if (std::optional<DateTime> parsed = DateTime::Parse(time)) {
    FreeEnergyTime = *parsed;
    return;
  }
  // An end equal to the current time leaves 0 seconds, so the next refresh treats the free period
  // as over.
  FreeEnergyTime = NowNetTime;
  GameUserService::Instance().SetFreeEnergyTime(FreeEnergyTime.ToString());
}

void TimeUtil::AddFreeEnergyTime(int addtime) {
  const int64_t left = (FreeEnergyTime.Ticks() - NowNetTime.Ticks()) / DateTime::kTicksPerSecond;
  if (left >= 1) {
    FreeEnergyTime = FreeEnergyTime.AddSeconds(addtime);
  } else {
    FreeEnergyTime = NowNetTime.AddSeconds(addtime);
  }
  GameUserService::Instance().SetFreeEnergyTime(FreeEnergyTime.ToString());
}

int64_t TimeUtil::ConvertUnixZoneS(std::string_view zone) {
  (void)zone;
  return ZoltAPI::GetSysTimie() / 1000;
}

int64_t TimeUtil::ConvertUnixS(const DateTime& time) {
  return time.LocalToUnix();
}

void TimeUtil::SetNextRefreshDataTime(int64_t time) {
  next_refresh_data_time_ = time < 0 ? NowTime : time;
}

DateTime TimeUtil::GetWeek(const DateTime& startTime) {
  int dow = startTime.DayOfWeek();
  // Days to add until the next Monday: Sunday (0) adds 1, Monday (1) adds 7, Saturday (6) adds 2.
  int add = dow == 0 ? 1 : 8 - dow;
  return startTime.Date().AddDays(add);
}

DateTime TimeUtil::GetEndWeek(bool val) {
  return val ? GetWeek(NowNetTime) : DateTime{};
}

DateTime TimeUtil::GetEndWeek(const DateTime& startTime, int interval) {
  int days = static_cast<int>(std::ceil(NowNetTime.TotalDaysSince(startTime)));
  // Numbers the 7-day blocks from startTime, beginning at 1. With interval 1 the test passes for
  // blocks 1, 3 and 5, so one active week is followed by one idle week, which returns an empty
  // DateTime.
  int w = days / 7 + 1;
  return w % (interval + 1) == 1 ? GetWeek(NowNetTime) : DateTime{};
}

void TimeUtil::BackInit() {
  if (GlobalUtil::DEV_TEST) return;
  // Both clocks jump to the device time, so the next RefreshPhysicalTime credits the energy for
  // the whole gap.
  NowTime = ToolUtil::Instance().GetSysTime() / 1000;
  NowNetTime = DeviceClock::LocalNow();
}

std::string TimeUtil::PhysicalDown(int seconds) {
  return ToolUtil::Instance().ConversionTime(seconds);
}

void TimeUtil::StartTimekeeping() {
  Stopwatch() = std::chrono::steady_clock::now();
}

// The start stays set, so several calls may measure from one start; each adds its full span to the
// total.
void TimeUtil::EndTimekeeping(std::string_view descText) {
  double ms = 0;
  if (Stopwatch()) {
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *Stopwatch())
             .count();
  }
  all_time_keep_ += ms;
  engine::Log::Warning(std::string(descText) + "============耗时:" + std::to_string(ms) + "ms");
}

void TimeUtil::OutLogAllTime() {
  engine::Log::Warning("AllTimeKeep============总耗时:" + std::to_string(all_time_keep_) + "ms");
}

}  // namespace brelm
