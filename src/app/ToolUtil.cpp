/*
 * Collects the helpers the game shares: time and day boundaries, short time and amount texts, text
 * width, random draws, Bezier points, coordinate conversions, a stopwatch and small file access.
 * Day boundaries are found by shifting Unix seconds by kDayZoneOffsetSeconds, flooring to a whole
 * day and shifting back, so they do not depend on the device's own zone. Text widths are counted
 * on UTF-16 units that ToUtf16 derives from UTF-8. The random methods share one generator, and the
 * stopwatch adds up a total until OutLogAllTime reports and clears it.
 */
#include "src/app/ToolUtil.h"

#include <unistd.h>
#include <netdb.h>
#include <arpa/inet.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/net/http.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/ui/screen.h"
#include "src/app/DeviceClock.h"

namespace brelm {
namespace {
// C++ division truncates toward zero, which would put times before the epoch in the wrong day. For
// -1 / 86400 the quotient is 0 with remainder -1, and the correction makes it -1.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::string TwoDigits(int64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
  return buf;
}

// The en-US "N<decimals>" format: grouped thousands, rounded half away from zero.
std::string FormatN(double value, int decimals) {
  double scale = std::pow(10.0, decimals);
  // Rounding the absolute value sends halves away from zero on both sides; the sign is put back
  // afterwards.
  double rounded = std::round(std::fabs(value) * scale);
  // A value that rounds to zero loses its minus: -0.04 with one decimal becomes "0.0", not "-0.0".
  bool negative = value < 0 && rounded != 0;
  auto units = static_cast<long long>(rounded);
  long long whole = units / static_cast<long long>(scale);
  long long frac = units % static_cast<long long>(scale);
  std::string digits = std::to_string(whole);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: 1234567 gets one before the 2
    // and one before the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  std::string out = negative ? "-" + grouped : grouped;
  if (decimals > 0) {
    // The fraction is a whole number here, so its leading zeros must be restored: 1.05 with two
    // decimals has frac 5, padded to "05".
    std::string f = std::to_string(frac);
    while (static_cast<int>(f.size()) < decimals) f.insert(f.begin(), '0');
    out += "." + f;
  }
  return out;
}

// UTF-8 to UTF-16 code units; malformed bytes count as one narrow unit each.
std::vector<char16_t> ToUtf16(std::string_view s, std::vector<size_t>* byteStarts = nullptr) {
  std::vector<char16_t> out;
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    size_t len = 1;
    // A lead byte selects a longer sequence only if all its following bytes lie inside the text;
    // one cut off at the end falls through as a single unit.
    if (c >= 0xF0 && i + 3 < s.size()) {
      len = 4;
      cp = (c & 0x07u) << 18 | (s[i + 1] & 0x3Fu) << 12 | (s[i + 2] & 0x3Fu) << 6 | (s[i + 3] & 0x3Fu);
    } else if (c >= 0xE0 && i + 2 < s.size()) {
      len = 3;
      cp = (c & 0x0Fu) << 12 | (s[i + 1] & 0x3Fu) << 6 | (s[i + 2] & 0x3Fu);
    } else if (c >= 0xC0 && i + 1 < s.size()) {
      len = 2;
      cp = (c & 0x1Fu) << 6 | (s[i + 1] & 0x3Fu);
    }
    if (i + len > s.size()) len = s.size() - i;
    // Code points above 0xFFFF need two units: 0x1F600 becomes 0xD83D and 0xDE00. Both units
    // record the same byte start, because they come from one UTF-8 sequence.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      if (byteStarts) byteStarts->push_back(i);
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      if (byteStarts) byteStarts->push_back(i);
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      if (byteStarts) byteStarts->push_back(i);
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

// Units up to 0xFF are narrow and all others wide, so "é" counts 1 and "中" counts 2.
int UnitWidth(char16_t u) { return (u >> 8) != 0 ? 2 : 1; }

const std::string kCulture = "en-US";
bool g_culture_set = false;
}  // namespace

// Seeding from the steady clock makes the random sequence differ between runs.
ToolUtil::ToolUtil()
    : random_(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

// ---- clock and day boundaries ----

int64_t ToolUtil::GetSysTime() const { return DeviceClock::NowUnixMs(); }

// Unix seconds of a midnight in the fixed zone: day 0 is the one that began today, day 1 the
// coming one.
int64_t ToolUtil::GetDayTime(int day) const {
  int64_t now = GetSysTime() / 1000;
  int64_t wall = now + kDayZoneOffsetSeconds;
  int64_t today = FloorDiv(wall, 86400) * 86400;
  return today + static_cast<int64_t>(day) * 86400 - kDayZoneOffsetSeconds;
}

// Counts differently from the overload above: day 0 is already the midnight that ends the day of
// dateTime, hence the + 1.
int64_t ToolUtil::GetDayTime(const DateTime& dateTime, int day) const {
  return DateTimeToSeconds(dateTime.Date().AddDays(static_cast<int64_t>(day) + 1));
}

// 36000 seconds are ten hours, so this is 10:00 on that day in the same fixed zone.
int64_t ToolUtil::GetTenClock(int day) const { return GetDayTime(day) + 36000; }

int64_t ToolUtil::DateTimeToSeconds(const DateTime& dt) const {
  return dt.WallSeconds() - kDayZoneOffsetSeconds;
}

DateTime ToolUtil::ConvertLongToDateTime(int64_t d) {
  return DateTime::FromWallSeconds(d + kDayZoneOffsetSeconds);
}

int64_t ToolUtil::ConvertDataTimeToLong(const DateTime& dt) {
  // The tick count without its last four digits is milliseconds.
  return dt.Ticks() / 10000 / 1000;
}

std::string ToolUtil::ReverseTime(std::string_view time, int minute) {
  auto parsed = DateTime::Parse(time);
  // Text that does not parse is returned unchanged, so the caller gets no separate sign of
  // failure.
  if (!parsed) return std::string(time);
  return parsed->AddSeconds(-static_cast<int64_t>(minute) * 60).ToString();
}

DateTime ToolUtil::ReverseTime(const DateTime& time, int minute) {
  return time.AddSeconds(-static_cast<int64_t>(minute) * 60);
}

int64_t ToolUtil::ReverseTime(int64_t time, int minute) {
  // Values below 1000 are passed through without conversion.
  if (time < 1000) return time;
  return ConvertDataTimeToLong(ReverseTime(ConvertLongToDateTime(time), minute));
}

// Waits for the HTTP reply on the calling thread, with a limit of 3000 ms. A failed request or an
// unreadable date falls back to the device's local time, while a reply without a Date header gives
// a default DateTime, which callers must be ready for.
DateTime ToolUtil::GetNetDateTime() const {
  std::string url = engine::Settings::Get().GetString("tools.net_date_url", "");
  engine::HttpResponse r = url.empty() ? engine::HttpResponse{}
                                       : engine::HttpGet(url, std::chrono::milliseconds(3000));
  if (!r.ok) {
    engine::Log::Error("获取网络时间错误");
    return DeviceClock::LocalNow();
  }
  const std::string* date = r.Header("Date");
  if (!date) return DateTime();
  auto unix = engine::ParseHttpDate(*date);
  if (!unix) {
    engine::Log::Error("获取网络时间错误");
    return DeviceClock::LocalNow();
  }
  return DateTime::FromUnixToLocal(*unix);
}

std::string ToolUtil::GetIp() const {
  char host[256] = {0};
  // The buffer is zeroed and one byte is held back, because gethostname may leave a truncated name
  // unterminated.
  if (gethostname(host, sizeof host - 1) != 0) return {};
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  addrinfo* res = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &res) != 0 || !res) return {};
  std::string last;
  // Each IPv4 or IPv6 entry overwrites the one before, so the last address in the resolver's order
  // is returned; with none, the text stays empty.
  for (addrinfo* p = res; p; p = p->ai_next) {
    char buf[INET6_ADDRSTRLEN] = {0};
    if (p->ai_family == AF_INET) {
      inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(p->ai_addr)->sin_addr, buf, sizeof buf);
      last = buf;
    } else if (p->ai_family == AF_INET6) {
      inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(p->ai_addr)->sin6_addr, buf, sizeof buf);
      last = buf;
    }
  }
  freeaddrinfo(res);
  return last;
}

// ---- texts ----

std::string ToolUtil::ConversionTime(int num) const {
  // The limit is inclusive: 3600 still reads "60:00", while 3601 reads "1h". Above it, part hours
  // are dropped, so 7199 is "1h" too.
  if (num <= 3600) return MinuteSecond(num);
  return std::to_string(num / 3600) + "h";
}

// Minutes are not padded, seconds are: 65 gives "1:05".
std::string ToolUtil::MinuteSecond(int time) {
  int seconds = time % 60;
  return std::to_string(time / 60) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds);
}

std::string ToolUtil::Second2HMS(int64_t second) const {
  // The hour field appears from 3600 on: 3599 gives "59:59" and 3600 gives "01:00:00".
  if (second < 3600) return TwoDigits(second / 60) + ":" + TwoDigits(second % 60);
  return TwoDigits(second / 3600) + ":" + TwoDigits(second % 3600 / 60) + ":" +
         TwoDigits(second % 60);
}

std::string ToolUtil::StrTime(int64_t time) const {
  if (time < 86400) return Second2HMS(time);
  // Minutes and seconds are dropped from one day up: 90000 gives "1d 1h".
  return std::to_string(time / 86400) + "d " + std::to_string(time % 86400 / 3600) + "h";
}

// Minutes do not roll over into hours: 3700 gives "61:40".
std::string ToolUtil::GetTime(int time) const {
  return TwoDigits(time / 60) + ":" + TwoDigits(time % 60);
}

namespace {
// The lower tenth (or hundredth) in whole-number arithmetic: subtracting a half step in floats
// also dropped a step from exact values, so 1000 read "0.9k" while the shop granted 1000.
std::string LowerStep(int num, int decimals) {
  if (num < 1000) return std::to_string(num);
  const bool millions = num >= 1000000;
  const int unit = millions ? 1000000 : 1000;
  const int scale = decimals == 1 ? 10 : 100;
  // Integer division cuts down to a whole step. With one decimal, 1999 / 100 is 19 and reads
  // "1.9k"; with two, 1999 / 10 is 199 and reads "1.99k". Likewise 999999 stays "999.9k" instead
  // of rounding up to 1000.0k.
  const int steps = num / (unit / scale);
  return FormatN(static_cast<double>(steps) / scale, decimals) + (millions ? "m" : "k");
}
}  // namespace

std::string ToolUtil::ConversionUnit(int num) const { return LowerStep(num, 1); }

std::string ToolUtil::ConversionUnit2(int num) const { return LowerStep(num, 2); }

int ToolUtil::GetBytesOfString(std::string_view text) {
  int n = 0;
  // A character outside the basic plane has two wide units and so counts 4.
  for (char16_t u : ToUtf16(text)) n += UnitWidth(u);
  return n;
}

std::string ToolUtil::GetSubStringByLength(std::string_view text, int limitSize) {
  if (limitSize <= 0) return {};
  std::vector<size_t> starts;
  std::vector<char16_t> units = ToUtf16(text, &starts);
  int width = 0;
  size_t keep = 0;  // units kept
  while (keep < units.size()) {
    // A surrogate pair is measured and kept as one, so the cut cannot fall inside a character.
    bool pair = units[keep] >= 0xD800 && units[keep] < 0xDC00 && keep + 1 < units.size();
    int w = UnitWidth(units[keep]) + (pair ? UnitWidth(units[keep + 1]) : 0);
    // Stops before the character that would pass the limit: "a中b" with limit 2 keeps only "a",
    // since "中" would bring the width to 3.
    if (width + w > limitSize) break;
    width += w;
    keep += pair ? 2 : 1;
  }
  if (keep >= units.size()) return std::string(text);
  // `starts` maps the first dropped unit back to its byte in the UTF-8 text, so the cut lands on a
  // character boundary.
  return std::string(text.substr(0, starts[keep]));
}

// ---- random values ----

int ToolUtil::RandRange(int min, int max) {
  if (min == max) return min;
  // In ascending order both ends can come up: (2, 5) draws 2 to 5.
  if (min < max) return std::uniform_int_distribution<int>(min, max)(random_);
  if (static_cast<int64_t>(min) == static_cast<int64_t>(max) + 1) return 0;
  // With the bounds reversed the larger one is left out: (5, 2) draws 2 to 4.
  return std::uniform_int_distribution<int>(max, min - 1)(random_);
}

std::string ToolUtil::GetRandomStr(int bit) {
  std::string out;
  // Both ends of the distribution are included, hence size() - 1. The pool must not be empty, or
  // the unsigned subtraction would wrap. A `bit` of 0 or less gives an empty text.
  std::uniform_int_distribution<size_t> pick(0, RandomPool.size() - 1);
  for (int i = 0; i < bit; ++i) out.push_back(RandomPool[pick(random_)]);
  return out;
}

std::string ToolUtil::GetRandomNumStr(int bit) {
  std::string out;
  std::uniform_int_distribution<size_t> pick(0, RandomNumPool.size() - 1);
  for (int i = 0; i < bit; ++i) out.push_back(RandomNumPool[pick(random_)]);
  return out;
}

std::string ToolUtil::GetRandomCityIcon() {
  // The draw's upper bound (count - 1) is excluded, so the last code never comes up.
  std::uniform_int_distribution<size_t> pick(0, RandomCityIcon.size() - 2);
  return RandomCityIcon[pick(random_)];
}

// ---- geometry ----

engine::Vec3 ToolUtil::Bezier2(engine::Vec3 s, engine::Vec3 c, engine::Vec3 e, float t) {
  float u = 1 - t;
  // The weights add up to 1, so the curve begins at s and ends at e; at t = 0.5 they are 0.25, 0.5
  // and 0.25.
  return s * (u * u) + c * (2 * t * u) + e * (t * t);
}

engine::Vec3 ToolUtil::Bezier3(engine::Vec3 s, engine::Vec3 c1, engine::Vec3 c2, engine::Vec3 e,
                               float t) {
  float u = 1 - t;
  // At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125, again adding up to 1.
  return s * (u * u * u) + c1 * (3 * t * u * u) + c2 * (3 * t * t * u) + e * (t * t * t);
}

std::vector<engine::Vec3> ToolUtil::Bezier2Path(engine::Vec3 start, engine::Vec3 control,
                                                engine::Vec3 end, int n) const {
  std::vector<engine::Vec3> out;
  // Starting at 1 leaves out the start point and ends exactly on `end`: n = 4 samples t at 0.25,
  // 0.5, 0.75 and 1. With n of 0 or less the path is empty and no division takes place.
  for (int i = 1; i <= n; ++i) out.push_back(Bezier2(start, control, end, float(i) / float(n)));
  return out;
}

std::vector<engine::Vec3> ToolUtil::Bezier3Path(engine::Vec3 start, engine::Vec3 c1,
                                                engine::Vec3 c2, engine::Vec3 end, int n) const {
  std::vector<engine::Vec3> out;
  for (int i = 1; i <= n; ++i) out.push_back(Bezier3(start, c1, c2, end, float(i) / float(n)));
  return out;
}

// World and screen coordinates coincide here; the viewport and UI conversions below still go
// through this pair, so a change of mapping belongs here.
engine::Vec3 ToolUtil::World2Screen(engine::Vec3 world) { return world; }
engine::Vec3 ToolUtil::Screen2World(engine::Vec3 screen) { return screen; }

engine::Vec3 ToolUtil::Screen2Viewport(engine::Vec3 s) {
  // Scales x and y to fractions of the screen and passes z through unchanged; Viewport2Screen is
  // the inverse.
  return {s.x / engine::UiScreen::Width(), s.y / engine::UiScreen::Height(), s.z};
}
engine::Vec3 ToolUtil::Viewport2Screen(engine::Vec3 v) {
  return {v.x * engine::UiScreen::Width(), v.y * engine::UiScreen::Height(), v.z};
}
engine::Vec3 ToolUtil::World2Viewport(engine::Vec3 world) { return Screen2Viewport(World2Screen(world)); }
engine::Vec3 ToolUtil::Viewport2World(engine::Vec3 v) { return Screen2World(Viewport2Screen(v)); }

engine::Vec2 ToolUtil::Screen2UI(engine::Vec2 screen, const engine::RectTransform& rect) {
  return rect.WorldToLocal(screen);
}

engine::Vec2 ToolUtil::World2UI(engine::Vec3 world, const engine::RectTransform& rect) {
  engine::Vec3 s = World2Screen(world);
  return rect.WorldToLocal({s.x, s.y});
}

// ---- culture and logging ----

void ToolUtil::SetDefaultCulture() { g_culture_set = true; }

const std::string& ToolUtil::CurrentCulture() {
  (void)g_culture_set;
  return kCulture;
}

void ToolUtil::StartTimekeeping() { time_keep_ = std::chrono::steady_clock::now(); }

void ToolUtil::EndTimekeeping(std::string_view descText) {
  double ms = 0;
  if (time_keep_) {
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *time_keep_)
             .count();
    // Clearing the start means another end without a new start reports 0 ms and adds nothing to
    // the total.
    time_keep_.reset();
  }
  // The total keeps the fractions of a millisecond that the logged line cuts off.
  all_time_keep_ += ms;
  std::ostringstream line;
  line << descText << "============耗时:" << static_cast<int64_t>(ms) << "ms";
  engine::Log::Warning(line.str());
}

void ToolUtil::OutLogAllTime() {
  std::ostringstream line;
  line << "AllTimeKeep============总耗时:" << static_cast<int64_t>(all_time_keep_) << "ms";
  engine::Log::Warning(line.str());
  // The next report covers only the spans measured after this one.
  all_time_keep_ = 0;
}

std::string ToolUtil::GetFileInfo(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives the same empty text as an empty file.
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void ToolUtil::SaveFileInfo(std::string_view text) {
  std::string path = engine::Settings::Get().GetString("tools.lang_save_file", "");
  // Without a configured path nothing is written.
  if (path.empty()) return;
  std::error_code ec;
  // Checked before the stream opens, because opening creates the file and the log could no longer
  // tell a new one from an old one. The error_code form reports failures without throwing.
  bool existed = std::filesystem::exists(path, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  engine::Log::Info((existed ? "保存文件:" : "创建路径文件到:") + path);
}

}  // namespace brelm
