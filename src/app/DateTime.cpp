/*
 * Converts between calendar fields and a signed count of 100-ns ticks, and reads dates from text.
 * Date arithmetic goes through day numbers: FromParts turns year, month and day into days since
 * 1970 and scales them to ticks, and the getters floor the ticks back to a day and decode it.
 * Flooring instead of plain division keeps dates before 1970 on the right day. Parse tries the
 * numeric forms and then the HTTP form, both built on Scanner, and the fields pass the range check
 * in Make before FromParts sees them. Only the two Unix conversions consult the time zone.
 */
#include "src/app/DateTime.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <vector>

namespace brelm {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil algorithms).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years start in March here, so January and February count toward the year before and the leap
  // day comes last. 1970-01-01 becomes year 1969, day 306, and the result is 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // (153 * month + 2) / 5 gives the days before a month counted from March: 0 for March, 31 for
  // April, 61 for May.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int64_t year;
  int month;
  int day;
};

Civil CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Taking out the leap days leaves 365 per year. For 1970-01-01, doe is 135080; less 92 plus 3
  // that is 134991, and dividing by 365 gives year 369 of the era.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = yoe + era * 400;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {y + (m <= 2), m, d};
}

// Rounds toward minus infinity. -1 / 86400 is 0 in C++, but the second before the epoch belongs to
// day -1, which this returns.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

bool IsLeap(int64_t y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int64_t y, int m) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// A tiny scanner over the text, for the few fixed forms we accept.
class Scanner {
 public:
  explicit Scanner(std::string_view s) : s_(s) {}
  bool Done() const { return i_ >= s_.size(); }
  void SkipSpaces() {
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
  }
  // Takes at most max_digits and leaves further digits for the next step, which refuses them if it
  // expects a separator. On failure out is untouched, but the digits read stay consumed.
  bool Number(int& out, size_t min_digits, size_t max_digits) {
    size_t start = i_;
    int64_t v = 0;
    while (i_ < s_.size() && i_ - start < max_digits &&
           std::isdigit(static_cast<unsigned char>(s_[i_]))) {
      v = v * 10 + (s_[i_] - '0');
      ++i_;
    }
    if (i_ - start < min_digits) return false;
    out = static_cast<int>(v);
    return true;
  }
  bool Char(char c) {
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool Word(std::string_view& out) {
    size_t start = i_;
    while (i_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_]))) ++i_;
    out = s_.substr(start, i_ - start);
    return !out.empty();
  }
  size_t pos() const { return i_; }
  void Reset(size_t p) { i_ = p; }

 private:
  std::string_view s_;
  size_t i_ = 0;
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::optional<DateTime> Make(int y, int mo, int d, int h, int mi, int s) {
  // The month is checked before DaysInMonth uses it as an index. Scanner::Number cannot yield
  // negative values, so only the upper limits of the time are tested.
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 ||
      mi > 59 || s > 59)
    return std::nullopt;
  return DateTime::FromParts(y, mo, d, h, mi, s);
}

// "H:mm[:ss] [AM|PM]" after the date; absent means midnight.
bool TimeOfDay(Scanner& sc, int& h, int& mi, int& s) {
  h = mi = s = 0;
  sc.SkipSpaces();
  if (sc.Done()) return true;
  if (!sc.Number(h, 1, 2) || !sc.Char(':') || !sc.Number(mi, 2, 2)) return false;
  if (sc.Char(':') && !sc.Number(s, 2, 2)) return false;
  sc.SkipSpaces();
  std::string_view ampm;
  size_t p = sc.pos();
  if (sc.Word(ampm)) {
    // With a marker the hour must be 1 to 12: 12:05 AM becomes 0:05, 12:05 PM stays 12:05 and 1:05
    // PM becomes 13:05. Without one, an hour above 23 passes here and is refused by Make.
    if (h < 1 || h > 12) return false;
    if (EqualsIgnoreCase(ampm, "AM")) {
      if (h == 12) h = 0;
    } else if (EqualsIgnoreCase(ampm, "PM")) {
      if (h != 12) h += 12;
    } else {
      sc.Reset(p);
      return false;
    }
  }
  sc.SkipSpaces();
  return sc.Done();
}

std::optional<DateTime> ParseNumeric(std::string_view text) {
  Scanner sc(text);
  int a = 0, b = 0, c = 0;
  sc.SkipSpaces();
  size_t start = sc.pos();
  if (!sc.Number(a, 1, 4)) return std::nullopt;
  // Four digits mean year first, so 2024-1-2 and 2024/1/2 are both year, month, day. 1/2/2024 is
  // month, day, year, and 1/2/24 is refused.
  bool year_first = sc.pos() - start == 4;
  char sep = 0;
  if (sc.Char('-'))
    sep = '-';
  else if (sc.Char('/'))
    sep = '/';
  else
    return std::nullopt;
  if (!sc.Number(b, 1, 2) || !sc.Char(sep)) return std::nullopt;
  size_t third = sc.pos();
  if (!sc.Number(c, 1, 4)) return std::nullopt;
  int y, mo, d;
  if (year_first) {
    y = a, mo = b, d = c;
  } else {
    if (sc.pos() - third != 4 || sep != '/') return std::nullopt;  // en-US: M/d/yyyy
    mo = a, d = b, y = c;
  }
  int h, mi, s;
  if (!TimeOfDay(sc, h, mi, s)) return std::nullopt;
  return Make(y, mo, d, h, mi, s);
}

// "ddd, dd MMM yyyy HH:mm:ss" (an HTTP date without its zone).
std::optional<DateTime> ParseHttpStyle(std::string_view text) {
  Scanner sc(text);
  sc.SkipSpaces();
  std::string_view dname, mname;
  if (!sc.Word(dname) || !sc.Char(',')) return std::nullopt;
  sc.SkipSpaces();
  int d = 0, y = 0, h = 0, mi = 0, s = 0;
  if (!sc.Number(d, 1, 2)) return std::nullopt;
  sc.SkipSpaces();
  if (!sc.Word(mname)) return std::nullopt;
  sc.SkipSpaces();
  if (!sc.Number(y, 4, 4)) return std::nullopt;
  sc.SkipSpaces();
  if (!sc.Number(h, 2, 2) || !sc.Char(':') || !sc.Number(mi, 2, 2) || !sc.Char(':') ||
      !sc.Number(s, 2, 2))
    return std::nullopt;
  sc.SkipSpaces();
  if (!sc.Done()) return std::nullopt;
  int mo = 0;
  for (size_t i = 0; i < kMonths.size(); ++i)
    if (EqualsIgnoreCase(kMonths[i], mname)) mo = static_cast<int>(i) + 1;
  if (mo == 0) return std::nullopt;
  auto dt = Make(y, mo, d, h, mi, s);
  if (!dt) return std::nullopt;
  // A weekday that contradicts the date makes the whole text invalid: 6 November 1994 passes only
  // with Sun.
  if (!EqualsIgnoreCase(kDays[dt->DayOfWeek()], dname)) return std::nullopt;
  return dt;
}

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
  int64_t days = DaysFromCivil(year, month, day);
  int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
  return FromWallSeconds(secs);
}

int DateTime::Year() const {
  return static_cast<int>(CivilFromDays(FloorDiv(ticks_, kTicksPerDay)).year);
}
int DateTime::Month() const {
  return CivilFromDays(FloorDiv(ticks_, kTicksPerDay)).month;
}
int DateTime::Day() const {
  return CivilFromDays(FloorDiv(ticks_, kTicksPerDay)).day;
}
int DateTime::Hour() const {
  // Subtracting the start of the day leaves a non-negative time of day even for negative ticks, so
  // one tick before 1970 gives hour 23.
  return static_cast<int>((ticks_ - FloorDiv(ticks_, kTicksPerDay) * kTicksPerDay) /
                          (3600 * kTicksPerSecond));
}
int DateTime::Minute() const {
  return static_cast<int>((ticks_ - FloorDiv(ticks_, kTicksPerDay) * kTicksPerDay) /
                          (60 * kTicksPerSecond) % 60);
}
int DateTime::Second() const {
  return static_cast<int>((ticks_ - FloorDiv(ticks_, kTicksPerDay) * kTicksPerDay) /
                          kTicksPerSecond % 60);
}
int DateTime::DayOfWeek() const {
  int64_t days = FloorDiv(ticks_, kTicksPerDay);  // 1970-01-01 was a Thursday
  // % can give a negative result, hence the + 7. Day -1 gives -1 + 7 + 4 = 10, and 10 % 7 = 3, a
  // Wednesday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}
int DateTime::DayOfYear() const {
  int64_t days = FloorDiv(ticks_, kTicksPerDay);
  Civil c = CivilFromDays(days);
  return static_cast<int>(days - DaysFromCivil(c.year, 1, 1)) + 1;
}
DateTime DateTime::Date() const {
  return FromTicks(FloorDiv(ticks_, kTicksPerDay) * kTicksPerDay);
}

std::string DateTime::ToString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(),
                Minute(), Second());
  return buf;
}

std::string DateTime::ToShortDateString() const {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%d/%d/%04d", Month(), Day(), Year());
  return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  if (auto d = ParseNumeric(text)) return d;
  return ParseHttpStyle(text);
}

DateTime DateTime::FromUnixToLocal(int64_t unix_seconds) {
  std::time_t t = static_cast<std::time_t>(unix_seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm_gmtoff is the offset in force at that instant, daylight saving included. In a zone two
  // hours east, Unix second 0 becomes 02:00.
  return FromWallSeconds(unix_seconds + tm.tm_gmtoff);
}

int64_t DateTime::LocalToUnix() const {
  int64_t wall = FloorDiv(ticks_, kTicksPerSecond);
  int64_t frac = ticks_ - wall * kTicksPerSecond;
  Civil c = CivilFromDays(FloorDiv(wall, 86400));
  int64_t sod = wall - FloorDiv(wall, 86400) * 86400;
  std::tm tm{};
  tm.tm_year = static_cast<int>(c.year - 1900);
  tm.tm_mon = c.month - 1;
  tm.tm_mday = c.day;
  tm.tm_hour = static_cast<int>(sod / 3600);
  tm.tm_min = static_cast<int>(sod / 60 % 60);
  tm.tm_sec = static_cast<int>(sod % 60);
  // -1 lets mktime decide from the zone's rules whether daylight saving applies to that wall time.
  tm.tm_isdst = -1;
  std::time_t local = mktime(&tm);
  int64_t utc_whole = local == static_cast<std::time_t>(-1) ? wall : static_cast<int64_t>(local);
  // Whole seconds from the epoch to the UTC instant, truncated toward zero like the tick count.
  int64_t utc_ticks = utc_whole * kTicksPerSecond + frac;
  // With utc_whole at -2 and half a second in frac the ticks are -15,000,000, and the division
  // gives -1.
  return utc_ticks / kTicksPerSecond;
}

}  // namespace brelm
