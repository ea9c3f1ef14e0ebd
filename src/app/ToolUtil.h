#pragma once
// Small shared conversions: the device clock in Unix milliseconds, day boundaries on a fixed
// UTC+8 calendar, countdown and duration texts, abbreviated counts, Bezier paths for flying
// icons, conversions between the screen spaces, the stopwatch of timed sections, text widths of
// names, random strings and the process culture.
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"
#include "src/app/DateTime.h"
#include "src/app/Singleton.h"

namespace brelm {

class ToolUtil : public Singleton<ToolUtil> {
 public:
  // The fixed calendar of the daily statistics: UTC+8, whatever the device's zone.
  static constexpr int64_t kDayZoneOffsetSeconds = 8 * 3600;

  ToolUtil();

  // ---- clock and day boundaries ----
  // The device clock in Unix milliseconds.
  int64_t GetSysTime() const;
  // Unix seconds of 00:00 (UTC+8 wall clock) `day` days after today's UTC+8 date, today taken
  // from the device clock: 0 gives today's start, 1 the next day boundary (16:00 UTC).
  int64_t GetDayTime(int day) const;
  // DateTimeToSeconds of 00:00 of `dateTime`'s date plus `day` + 1 days.
  int64_t GetDayTime(const DateTime& dateTime, int day) const;
  // 10:00 on the UTC+8 wall clock of the day GetDayTime(day) starts.
  int64_t GetTenClock(int day) const;
  // `dt` read as a UTC+8 wall-clock time, as Unix seconds.
  int64_t DateTimeToSeconds(const DateTime& dt) const;
  // The UTC+8 wall-clock date-time of Unix seconds `d`.
  static DateTime ConvertLongToDateTime(int64_t d);
  // Whole seconds from 1970-01-01 00:00:00 to `dt`, no zone shift.
  static int64_t ConvertDataTimeToLong(const DateTime& dt);
  // A time moved back by `minute` minutes. The text form answers "yyyy-MM-dd HH:mm:ss" and
  // gives back a text that does not parse unchanged; Unix seconds below 1000 stay as they are.
  static std::string ReverseTime(std::string_view time, int minute);
  static DateTime ReverseTime(const DateTime& time, int minute);
  static int64_t ReverseTime(int64_t time, int minute);
  // A blocking GET (3000 ms) of the setting "tools.net_date_url"; its "Date" header as local
  // time, the device's local time on any failure (logged), the zero date without the header.
  DateTime GetNetDateTime() const;
  // The last address the device's own host name resolves to, or empty.
  std::string GetIp() const;

  // ---- texts ----
  // Up to 3600 s: MinuteSecond; above, whole hours and "h" (7200 -> "2h").
  std::string ConversionTime(int num) const;
  // Minutes without a leading zero, then ":" and two-digit seconds: 59 -> "0:59".
  static std::string MinuteSecond(int time);
  // "mm:ss" below an hour, "hh:mm:ss" from 3600 on (hours may grow past two digits).
  std::string Second2HMS(int64_t second) const;
  // Below a day Second2HMS; from 86400 on days, "d ", the remaining whole hours and "h".
  std::string StrTime(int64_t time) const;
  // "mm:ss" of `time` seconds.
  std::string GetTime(int time) const;
  // 999 -> "999", 1999 -> "1.9k", 2560000 -> "2.5m": rounded to the lower tenth in practice.
  std::string ConversionUnit(int num) const;
  // The same with two decimals.
  std::string ConversionUnit2(int num) const;
  // Display width of a name: 1 per character below U+0100, 2 per wider UTF-16 unit.
  static int GetBytesOfString(std::string_view text);
  // The longest prefix whose width stays within `limitSize`, never cutting a character.
  static std::string GetSubStringByLength(std::string_view text, int limitSize);

  // ---- random values ----
  const std::string RandomPool = "QWERTYUIOPASDFGHJKLZXCVBNM0123456789qwertyuiopasdfghjklzxcvbnm";
  const std::string RandomNumPool = "0123456789";
  const std::vector<std::string> RandomCityIcon = {"ad", "ae", "af", "ai", "an", "ar",
                                                    "at", "bb", "bg", "bj", "ca", "cc",
                                                    "co", "gb", "gg", "hk", "id", "my"};
  // Both bounds included for min < max; min when equal; see the .cpp for min > max.
  int RandRange(int min, int max);
  std::string GetRandomStr(int bit);
  std::string GetRandomNumStr(int bit);
  // An entry below the list's last (the draw's upper bound is excluded).
  std::string GetRandomCityIcon();

  // ---- geometry (world space is the root canvas's design units) ----
  // n points at t = i/n, i = 1..n; the start point is not included, the last one is `end`.
  std::vector<engine::Vec3> Bezier2Path(engine::Vec3 start, engine::Vec3 control,
                                        engine::Vec3 end, int n) const;
  std::vector<engine::Vec3> Bezier3Path(engine::Vec3 start, engine::Vec3 control1,
                                        engine::Vec3 control2, engine::Vec3 end, int n) const;
  static engine::Vec3 Bezier2(engine::Vec3 start, engine::Vec3 control, engine::Vec3 end, float t);
  static engine::Vec3 Bezier3(engine::Vec3 start, engine::Vec3 control1, engine::Vec3 control2,
                              engine::Vec3 end, float t);
  // Our one camera looks straight at the canvas, so screen points in design units are world
  // points; the viewport is the screen scaled to 0..1.
  static engine::Vec3 World2Screen(engine::Vec3 world);
  static engine::Vec3 Screen2World(engine::Vec3 screen);
  static engine::Vec3 World2Viewport(engine::Vec3 world);
  static engine::Vec3 Viewport2World(engine::Vec3 viewport);
  static engine::Vec3 Screen2Viewport(engine::Vec3 screen);
  static engine::Vec3 Viewport2Screen(engine::Vec3 viewport);
  // A screen point in `rect`'s local coordinates.
  static engine::Vec2 Screen2UI(engine::Vec2 screen, const engine::RectTransform& rect);
  static engine::Vec2 World2UI(engine::Vec3 world, const engine::RectTransform& rect);

  // ---- culture and logging ----
  // Numbers and stored dates use the en-US culture from loading on; our formatters are en-US
  // by construction, so this records the choice and cannot fail.
  static void SetDefaultCulture();
  static const std::string& CurrentCulture();
  // Restarts the shared stopwatch.
  static void StartTimekeeping();
  // Stops it, adds to AllTimeKeep and logs "<desc>============耗时:<ms>ms" as a warning.
  static void EndTimekeeping(std::string_view descText);
  // Logs the total of the timed sections and resets it.
  static void OutLogAllTime();
  static double AllTimeKeep() { return all_time_keep_; }
  // The whole text of a file (empty when it cannot be read).
  static std::string GetFileInfo(const std::string& path);
  // Developer tool: writes `text` to the file of the setting "tools.lang_save_file".
  static void SaveFileInfo(std::string_view text);
  static void WhenDivideByZeroExceptionOccurs() {}
  static void GetMousePos() {}

 private:
  std::mt19937 random_;
  static inline std::optional<std::chrono::steady_clock::time_point> time_keep_;
  static inline double all_time_keep_ = 0;
};

}  // namespace brelm
