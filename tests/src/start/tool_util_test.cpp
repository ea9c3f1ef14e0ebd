/*
 * Checks ToolUtil's text, random, curve, clock and stopwatch helpers at the values where their
 * results change form. Most calls go straight from input to an expected result. The exceptions are
 * the random draws, checked by range, the day boundary, which needs DeviceClock overridden, and
 * the stopwatch, read through the captured log.
 */
#include "src/app/ToolUtil.h"

#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "src/app/DeviceClock.h"

namespace brelm {
namespace {

TEST(ToolUtilTexts, CountdownsAndDurations) {
  ToolUtil& t = ToolUtil::Instance();
  struct Case { int seconds; const char* conversion; };
  // Up to and including 3600 seconds the text is minutes and seconds; from 3601 it is whole hours
  // rounded down, so 7199 still reads 1h.
  for (Case c : {Case{3600, "60:00"}, Case{3601, "1h"}, Case{7199, "1h"}, Case{9, "0:09"},
                 Case{0, "0:00"}, Case{1800, "30:00"}, Case{59, "0:59"}})
    EXPECT_EQ(t.ConversionTime(c.seconds), c.conversion) << c.seconds;

  struct Long { int64_t seconds; const char* strTime; };
  // Hours appear from 3600 and days from 86400. 90000 is one day plus 3600 seconds, hence 1d 1h,
  // and 360000 is four days plus 14400, hence 4d 4h.
  for (Long c : {Long{59, "00:59"}, Long{3600, "01:00:00"}, Long{90000, "1d 1h"},
                 Long{86399, "23:59:59"}, Long{86400, "1d 0h"}, Long{3599, "59:59"},
                 Long{360000, "4d 4h"}})
    EXPECT_EQ(t.StrTime(c.seconds), c.strTime) << c.seconds;
  // Hours keep growing past two digits below a day's worth of StrTime's own switch.
  EXPECT_EQ(t.Second2HMS(100 * 3600), "100:00:00");
  EXPECT_EQ(t.GetTime(125), "02:05");
}

// Digits are cut, not rounded: 1999 gives 1.9k or 1.99k and 999999 stays below 1.0m. Numbers under
// 1000, negative ones included, are printed as they are.
TEST(ToolUtilTexts, AbbreviatedCountsShowTheLowerTenth) {
  ToolUtil& t = ToolUtil::Instance();
  struct Case { int num; const char* one; const char* two; };
  // Exact tenths read as themselves: the label never states less than a shop row grants.
  for (Case c : {Case{999, "999", "999"}, Case{1999, "1.9k", "1.99k"}, Case{15350, "15.3k", "15.35k"},
                 Case{2560000, "2.5m", "2.56m"}, Case{0, "0", "0"}, Case{999999, "999.9k", "999.99k"},
                 Case{2147483647, "2,147.4m", "2,147.48m"}, Case{1000, "1.0k", "1.00k"},
                 Case{5500, "5.5k", "5.50k"}, Case{12000, "12.0k", "12.00k"},
                 Case{1000000, "1.0m", "1.00m"}, Case{1001, "1.0k", "1.00k"},
                 Case{-5, "-5", "-5"}}) {
    EXPECT_EQ(t.ConversionUnit(c.num), c.one) << c.num;
    EXPECT_EQ(t.ConversionUnit2(c.num), c.two) << c.num;
  }
}

TEST(ToolUtilTexts, NameWidthsAndCuts) {
  EXPECT_EQ(ToolUtil::GetBytesOfString("abc"), 3);
  EXPECT_EQ(ToolUtil::GetBytesOfString("中文"), 4);
  EXPECT_EQ(ToolUtil::GetBytesOfString(""), 0);
  EXPECT_EQ(ToolUtil::GetBytesOfString("é"), 1);          // U+00E9: its high byte is zero
  EXPECT_EQ(ToolUtil::GetBytesOfString("\xF0\x9F\x98\x80"), 4);  // a surrogate pair: two wide units

  struct Cut { const char* text; int limit; const char* prefix; };
  // A character that would pass the limit is dropped whole: "a中" needs 1 + 2, so a limit of 2
  // leaves "a". In the last case 2 + 2 would reach 4 but split a surrogate pair, so the pair is
  // left out.
  for (Cut c : {Cut{"a中b", 3, "a中"}, Cut{"a中b", 2, "a"}, Cut{"ab", 1, "a"}, Cut{"abc", 0, ""},
                Cut{"abc", -3, ""}, Cut{"abc", 10, "abc"}, Cut{"中\xF0\x9F\x98\x80", 4, "中"}})
    EXPECT_EQ(ToolUtil::GetSubStringByLength(c.text, c.limit), c.prefix) << c.text << " " << c.limit;
}

TEST(ToolUtilRandom, RangesAndPools) {
  ToolUtil& t = ToolUtil::Instance();
  for (int i = 0; i < 200; ++i) {
    int a = t.RandRange(3, 5);
    EXPECT_TRUE(a >= 3 && a <= 5) << a;  // both bounds included
    int b = t.RandRange(9, 5);
    EXPECT_TRUE(b >= 5 && b <= 8) << b;  // reversed: max ... min - 1
    EXPECT_NE(t.GetRandomCityIcon(), "my");  // the last code is never drawn
  }
  EXPECT_EQ(t.RandRange(4, 4), 4);
  // A minimum just one above the maximum gives 0, unlike the wider reversed range in the loop.
  EXPECT_EQ(t.RandRange(6, 5), 0);
  std::string s = t.GetRandomStr(40);
  EXPECT_EQ(s.size(), 40u);
  EXPECT_EQ(s.find_first_not_of(t.RandomPool), std::string::npos);
  EXPECT_EQ(t.GetRandomNumStr(12).find_first_not_of("0123456789"), std::string::npos);
}

// The path has as many points as asked for, at t = 1/30, 2/30 and so on up to 1, so it leaves out
// the start point and lands exactly on the end.
TEST(ToolUtilGeometry, QuadraticPathEndsOnTheEndPoint) {
  engine::Vec3 start{0, 0, 0}, control{50, 100, 0}, end{100, 0, 0};
  auto path = ToolUtil::Instance().Bezier2Path(start, control, end, 30);
  ASSERT_EQ(path.size(), 30u);
  engine::Vec3 first = ToolUtil::Bezier2(start, control, end, 1.0f / 30);
  EXPECT_FLOAT_EQ(path.front().x, first.x);
  EXPECT_FLOAT_EQ(path.front().y, first.y);
  EXPECT_FLOAT_EQ(path.back().x, 100);
  EXPECT_FLOAT_EQ(path.back().y, 0);
  // The apex of this symmetric curve sits at half the control height.
  EXPECT_FLOAT_EQ(ToolUtil::Bezier2(start, control, end, 0.5f).y, 50);
  // Four points lie at t = 0.25, 0.5, 0.75 and 1, which makes index 1 the middle of the curve.
  auto cubic = ToolUtil::Instance().Bezier3Path(start, {0, 90, 0}, {100, 90, 0}, end, 4);
  ASSERT_EQ(cubic.size(), 4u);
  EXPECT_FLOAT_EQ(cubic[1].y, 67.5f);  // t = 0.5: 3 * 0.25 * 0.5 * 90 * 2
}

TEST(ToolUtilClock, NextDayBoundaryIsFourPmUtc) {
  ToolUtil& t = ToolUtil::Instance();
  const int64_t day = 1798675200;  // 2026-12-31 00:00:00 UTC
  struct Case { int64_t now; int64_t boundary; };
  for (Case c : {Case{day + 16 * 3600 - 1, day + 16 * 3600},         // 15:59:59 UTC
                 Case{day + 16 * 3600, day + 16 * 3600 + 86400}}) {  // 16:00:00 UTC
    // The clock supplies milliseconds while the boundary is in seconds. One second before 16:00
    // the answer is the same day; at 16:00 sharp it is already the next.
    DeviceClock::Override([c] { return c.now * 1000; });
    EXPECT_EQ(t.GetDayTime(1), c.boundary) << c.now;
  }
  // An empty override removes the lambda, so later tests in this process do not read a fixed time.
  DeviceClock::Override({});
}

TEST(ToolUtilClock, ReverseTimeForms) {
  // The second argument is in minutes: 20 back from ten past midnight crosses into 29 February,
  // 2024 being a leap year. Text that is no date comes back unchanged.
  EXPECT_EQ(ToolUtil::ReverseTime(std::string_view("2024-03-01 00:10:00"), 20), "2024-02-29 23:50:00");
  EXPECT_EQ(ToolUtil::ReverseTime(std::string_view("not a date"), 20), "not a date");
  EXPECT_EQ(ToolUtil::ReverseTime(int64_t{999}, 5), 999);  // small values are not times
  EXPECT_EQ(ToolUtil::ConvertDataTimeToLong(DateTime::FromParts(1970, 1, 2)), 86400);
}

// Start and end must be called as a pair around a section; the total is logged at the end and then
// set back to 0, ready for the next measurement.
TEST(ToolUtilLogging, StopwatchLogsItsSection) {
  engine::ScopedLogCapture log;
  ToolUtil::StartTimekeeping();
  ToolUtil::EndTimekeeping("LoadSprite");
  EXPECT_EQ(log.Count("LoadSprite============耗时:", engine::LogLevel::Warning), 1u);
  ToolUtil::OutLogAllTime();
  EXPECT_TRUE(log.Contains("AllTimeKeep============总耗时:"));
  EXPECT_EQ(ToolUtil::AllTimeKeep(), 0);
}

}  // namespace
}  // namespace brelm
