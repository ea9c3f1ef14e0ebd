#pragma once
// A calendar date and time of day with 100-ns resolution and no zone of its own (the game reads
// it as local time). Stored as 100-ns ticks from 1970-01-01 00:00:00 on the same wall clock, in
// 64 bits, so dates far past 2038 are fine.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brelm {

class DateTime {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

  constexpr DateTime() = default;
  static constexpr DateTime FromTicks(int64_t ticks) {
    DateTime d;
    d.ticks_ = ticks;
    return d;
  }
  // Month 1-12, day 1-31; no range check beyond what the arithmetic gives.
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                            int second = 0);
  // Wall-clock seconds since 1970-01-01 00:00:00 (no zone involved).
  static constexpr DateTime FromWallSeconds(int64_t seconds) {
    return FromTicks(seconds * kTicksPerSecond);
  }

  constexpr int64_t Ticks() const { return ticks_; }
  // Whole wall-clock seconds since 1970-01-01 00:00:00, truncated toward zero.
  constexpr int64_t WallSeconds() const { return ticks_ / kTicksPerSecond; }

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  // Sunday 0 ... Saturday 6.
  int DayOfWeek() const;
  // 1 ... 366.
  int DayOfYear() const;
  // 00:00:00 of the same day.
  DateTime Date() const;

  DateTime AddSeconds(int64_t seconds) const {
    return FromTicks(ticks_ + seconds * kTicksPerSecond);
  }
  DateTime AddDays(int64_t days) const { return FromTicks(ticks_ + days * kTicksPerDay); }
  // (this - other) in days, as a fraction.
  double TotalDaysSince(const DateTime& other) const {
    return static_cast<double>(ticks_ - other.ticks_) / static_cast<double>(kTicksPerDay);
  }

  // "yyyy-MM-dd HH:mm:ss".
  std::string ToString() const;
  // "M/d/yyyy", the short date of the en-US culture.
  std::string ToShortDateString() const;

  // The general date parser of the en-US culture, for the forms the game meets: "yyyy-MM-dd
  // HH:mm:ss", "yyyy-MM-dd", "yyyy/M/d H:mm:ss", "M/d/yyyy h:mm:ss AM", "M/d/yyyy H:mm:ss",
  // "M/d/yyyy", and HTTP dates ("Sun, 06 Nov 1994 08:49:37", without a zone). nullopt when the
  // text is none of them or names an impossible date.
  static std::optional<DateTime> Parse(std::string_view text);

  // Local wall clock <-> Unix seconds through the process's time zone (TZ).
  static DateTime FromUnixToLocal(int64_t unix_seconds);
  // The Unix seconds of this local wall-clock time, truncated toward zero.
  int64_t LocalToUnix() const;

  friend constexpr bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
  friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

 private:
  int64_t ticks_ = 0;
};

}  // namespace brelm
