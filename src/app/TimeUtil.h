#pragma once
// The game clock and everything derived from it: Unix seconds (NowTime), the local date and
// time (NowNetTime), calendar fields, the online-seconds counter and the energy timer that
// regenerates one energy every AddPhysicalTime seconds up to MaxPhyNum. The whole state is
// static; all times in seconds are 64-bit.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "src/app/DateTime.h"
#include "src/app/Singleton.h"

namespace brelm {

class TimeUtil : public Singleton<TimeUtil> {
 public:
  static inline const DateTime InitTime = DateTime::FromParts(2023, 1, 1, 0, 0, 1);  // a Sunday
  static inline int64_t NowTime = 0;  // 0 = not yet set
  static inline DateTime NowNetTime{};
  static inline int64_t LoginTime = 0;
  static inline int32_t DayOfWeek = 0;  // 1 = Monday ... 7 = Sunday
  static inline int32_t NowDayIndex = 0;
  static inline int32_t NowWeekIndex = 0;
  static inline int32_t NowMonthIndex = 0;
  static inline bool NowIsStaAndSun = false;
  static inline int32_t NowDayNum = 0;
  static inline int32_t NowWeekNum = 0;
  static inline int32_t NowWeekMod2 = 0;
  static inline int32_t NowWeekMod3 = 0;
  static inline int32_t OnlineTime = 0;
  static inline const DateTime TestTime = DateTime::FromParts(2023, 6, 6, 10, 1, 1);
  static constexpr bool IsTestTime = false;
  static inline bool IsFreePhy = false;
  static inline int32_t MaxPhyNum = 5;
  static constexpr int32_t AddPhysicalTime = 1800;
  static inline DateTime FreeEnergyTime = DateTime::FromParts(2022, 10, 10, 12, 0, 0);
  static inline std::string PhysicalNum = "4";
  static inline std::string PhysicalTime = "10:00";
  static inline std::string PhyIconPath;

  static constexpr const char* kEnergyIconNormal = "Assets/UITexture/common/ui_icon_tx1.png";
  static constexpr const char* kEnergyIconFree = "Assets/UITexture/common/ui_icon_tx3.png";
  static constexpr const char* kFullText = "已满";
  static constexpr const char* kRoadToBadgeEntry = "TestController_IsRoadToBadge";
  static constexpr const char* kFreeEnergyFormat = "yyyy-MM-dd HH:mm:ss";

  // Wired by the app shell: whether the loading sequence still runs (the energy timer waits for
  // it to end) and the text lookup of the current language. Defaults: not loading, as written.
  static inline std::function<bool()> IsLoading;
  static inline std::function<std::string(std::string_view)> Convert;

  static int64_t NextRefreshDataTime() { return next_refresh_data_time_; }

  // Sets the clock from the device, only while it is unset.
  static void InitUtil();
  // Sets the clock to `time` (local).
  static void SetInitUtil(const DateTime& time);
  // Calendar fields from NowNetTime.
  static void InitTimeConfig();
  // Week of the year of NowNetTime.
  static int32_t GetTheWeekNum();
  // Weeks since InitTime for `dayNum` days.
  static int32_t GetAllWeekNum(int32_t dayNum);

  // One tick: one second more on every clock, then the energy timer.
  static void AddTime();
  static void RefreshPhysicalTime();
  static void RefreshOther() { RefreshPhysicalTime(); }

  // The stored end of unlimited energy; an unparsable one becomes NowNetTime and is stored.
  static void SetFreeEnergyTime(std::string_view time);
  // `addtime` more seconds of unlimited energy (from now when none is running); stored.
  static void AddFreeEnergyTime(int addtime);

  // The back-end SDK's synchronised clock in whole seconds; `zone` is not used.
  static int64_t ConvertUnixZoneS(std::string_view zone);
  // Local `time` as Unix seconds, truncated toward zero.
  static int64_t ConvertUnixS(const DateTime& time);
  // A negative `time` stores NowTime.
  static void SetNextRefreshDataTime(int64_t time);

  // 00:00 of the Monday after the day of `startTime` (a Monday gives the next Monday).
  static DateTime GetWeek(const DateTime& startTime);
  static DateTime GetEndWeek(bool val);
  static DateTime GetEndWeek(const DateTime& startTime, int interval);
  // From the device clock, without recomputing the calendar; nothing in developer mode.
  static void BackInit();
  static std::string PhysicalDown(int seconds);

  static void StartTimekeeping();
  static void EndTimekeeping(std::string_view descText);
  static void OutLogAllTime();

 private:
  static std::string Localised(std::string_view text);
  static inline int64_t next_refresh_data_time_ = 0;
  static inline double all_time_keep_ = 0;
};

}  // namespace brelm
