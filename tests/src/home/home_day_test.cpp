// The daily bookkeeping of the home screen on a clock we move by hand: the rollover at the
// UTC+8 midnight, the entry count, the skipped days and the retention analytics.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/platform/platform.h"
#include "src/app/JsonUtil.h"
#include "src/home/HomeController.h"
#include "tests/src/data/data_fixture.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;
using testing::kNow;  // 2024-03-01 12:00:00 UTC = 20:00 on the UTC+8 wall clock

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 24 * kHour;
// The first UTC+8 midnight after kNow: 2024-03-01 16:00:00 UTC.
constexpr int64_t kMidnight = 1709308800;

struct Event {
  std::string name;
  engine::json::Json params;
};

class HomeDayTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    testing::ResetWorld();
    setenv("TZ", GetParam(), 1);
    tzset();
    dir_ = fs::temp_directory_path() / ("brelm_home_day_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::App::SetDataDir(dir_);
    engine::App::SetMode(engine::PlatformMode::Device);  // analytics go to the event file
    engine::App::SetVersion("1.4.2");
    TimeUtil::OnlineTime = 0;
    At(kNow);
    testing::LoadAllRecords();
  }
  void TearDown() override {
    engine::App::SetMode(engine::PlatformMode::Editor);
    DeviceClock::Override(nullptr);
    setenv("TZ", "UTC", 1);
    tzset();
    fs::remove_all(dir_);
  }

  // Both clocks, device and game, stand at `unix`.
  static void At(int64_t unix) {
    DeviceClock::Override([unix] { return unix * 1000; });
    TimeUtil::SetInitUtil(DateTime::FromUnixToLocal(unix));
  }
  // One entry of the main screen at `unix`; the analytics events it sent.
  std::vector<Event> EnterAt(int64_t unix) {
    At(unix);
    size_t before = Events().size();
    HomeController::Instance().JudgeToDay();
    std::vector<Event> all = Events();
    return {all.begin() + static_cast<long>(before), all.end()};
  }
  std::vector<Event> Events() const {
    std::vector<Event> out;
    std::ifstream in(dir_ / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto j = engine::json::Json::parse(line);
      out.push_back({j["event"].get<std::string>(), j["params"]});
    }
    return out;
  }
  static std::vector<std::string> Names(const std::vector<Event>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.name);
    return out;
  }
  // The statistics record as saved: every step of the bookkeeping saves it.
  static Achievement Record() {
    auto text = testing::StoredJson(AchiService::Instance().GetCacheDataKey());
    EXPECT_TRUE(text.has_value());
    auto a = text ? JsonUtil::FormatJson<Achievement>(*text) : std::nullopt;
    EXPECT_TRUE(a.has_value());
    return a.value_or(Achievement{});
  }

  fs::path dir_;
};

// One player's entries over a week, in every device zone: the boundary is UTC+8 midnight
// whatever zone the device is in.
TEST_P(HomeDayTest, RolloverRunsOncePerUtc8Day) {
  struct Entry {
    int64_t at;
    std::vector<std::string> events;
    int join;      // the "user_join_game" value
    int day;       // UserDayNum after the entry
    int interval;  // ToDayInterval after the entry
  };
  const std::vector<Entry> entries = {
      // First start: registration and day 1.
      {kNow, {"user_reg", "user_open_day_1", "user_join_game"}, 1, 1, 0},
      // Same UTC+8 day: only counted.
      {kNow + 3 * kHour, {"user_join_game"}, 2, 1, 0},
      {kMidnight - 1, {"user_join_game"}, 3, 1, 0},
      // The boundary itself still belongs to the day it ends.
      {kMidnight, {"user_join_game"}, 4, 1, 0},
      // One second into the new UTC+8 day: rollover, today's count starts again.
      {kMidnight + 1, {"user_open_day_2", "user_join_game"}, 1, 2, 0},
      {kMidnight + 10 * kHour, {"user_join_game"}, 2, 2, 0},
      // 20 hours after the stored boundary (the next day): nothing skipped.
      {kMidnight + kDay + 20 * kHour, {"user_open_day_3", "user_join_game"}, 1, 3, 0},
      // 3 days and 10 hours after the stored boundary: three days were skipped.
      {kMidnight + 2 * kDay + 3 * kDay + 10 * kHour, {"user_open_day_4", "user_join_game"}, 1, 4,
       3},
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const Entry& e = entries[i];
    std::vector<Event> sent = EnterAt(e.at);
    EXPECT_EQ(Names(sent), e.events);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().params["user_join_game"], e.join);
    EXPECT_EQ(Record().UserDayNum, e.day);
    EXPECT_EQ(Record().EveryEnterNum, e.join);
    EXPECT_EQ(Record().ToDayInterval, e.interval);
    EXPECT_EQ(Record().OnlineLastTime, e.at);
    // The stored boundary is the first UTC+8 midnight at or after the entry.
    const int64_t wall = e.at + 8 * kHour;
    EXPECT_EQ(Record().DayTime, (wall + kDay - 1) / kDay * kDay - 8 * kHour);
  }
  // Registration happened once, at the first entry, with this build's version.
  EXPECT_EQ(Record().RegistTime, kNow);
  EXPECT_EQ(Record().RegistVersion, "1.4.2");
  EXPECT_EQ(Record().SyncVersion, "1.4.2");
  // One day entry per rollover in both daily lists.
  EXPECT_EQ(Record().EveryDayADNum.size(), 4u);
  EXPECT_EQ(Record().EveryOnlineTime.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(DeviceZones, HomeDayTest,
                         ::testing::Values("UTC", "XYZ+05", "XYZ-08", "XYZ-14"),
                         [](const auto& info) {
                           std::string s = info.param;
                           for (char& c : s)
                             if (c == '+') c = 'W';
                             else if (c == '-') c = 'E';
                           return s;
                         });

class HomeDayUtcTest : public HomeDayTest {};

TEST_P(HomeDayUtcTest, RolloverClearsTheDailyListsAndRenewsTheDayEntries) {
  AchiService& achi = AchiService::Instance();
  EnterAt(kNow);
  achi.AddDayOnceTrack("user_event_first_ad");
  achi.AddEveryTrackNum("user_event_level_fail", 3);
  EnterAt(kNow + kHour);
  EXPECT_TRUE(achi.IsDayOnceTrack("user_event_first_ad"));
  EXPECT_EQ(achi.GetEveryTrackNum("user_event_level_fail"), 3);
  EnterAt(kMidnight + kHour);
  EXPECT_FALSE(achi.IsDayOnceTrack("user_event_first_ad"));
  EXPECT_EQ(achi.GetEveryTrackNum("user_event_level_fail"), 0);
  // The day key is the game clock's own date: still 1 March on this device's UTC calendar.
  EXPECT_EQ(Record().EveryDayADNum.back(), "3/1/2024__0");
  EXPECT_EQ(Record().EveryOnlineTime.back(), "3/1/2024__0");
  EnterAt(kMidnight + kDay + kHour);
  EXPECT_EQ(Record().EveryOnlineTime.back(), "3/2/2024__0");
  EXPECT_EQ(Record().EveryOnlineTime.size(), 3u);
}

TEST_P(HomeDayUtcTest, OnlineSecondsMoveIntoPlayTimeByWholeMinutes) {
  struct Case {
    int online;
    int64_t play;
    int today;
    int left;
  };
  // Cumulative: each entry adds to what the earlier ones moved.
  const Case cases[] = {{59, 0, 0, 59}, {125, 2, 2, 5}, {60, 3, 3, 0}, {0, 3, 3, 0}};
  int64_t t = kNow;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.online);
    TimeUtil::OnlineTime = c.online;
    EnterAt(t += 60);
    EXPECT_EQ(Record().PlayTime, c.play);
    EXPECT_EQ(AchiService::Instance().GetToDayOnlineTime(), c.today);
    EXPECT_EQ(TimeUtil::OnlineTime, c.left);
  }
}

TEST_P(HomeDayUtcTest, DayMilestonesAreSentOnceAndOnlyOnTheirDays) {
  AchiService& achi = AchiService::Instance();
  EnterAt(kNow);  // day 1
  achi.SetUserDayNum(6);  // the next rollover makes day 8: no milestone
  EXPECT_EQ(Names(EnterAt(kMidnight + kHour)), std::vector<std::string>{"user_join_game"});
  EXPECT_EQ(Record().UserDayNum, 8);
  achi.SetUserDayNum(6);  // day 15 next
  EXPECT_EQ(Names(EnterAt(kMidnight + kDay + kHour)),
            (std::vector<std::string>{"user_open_day_15", "user_join_game"}));
  for (int i = 2; i < 6; ++i)
    EXPECT_EQ(Names(EnterAt(kMidnight + kDay + i * kHour)),
              std::vector<std::string>{"user_join_game"});
  // A milestone recorded once is not sent again even on a later day with that number.
  achi.SetUserDayNum(-1);
  EXPECT_EQ(Names(EnterAt(kMidnight + 2 * kDay + kHour)),
            std::vector<std::string>{"user_join_game"});
  EXPECT_EQ(Record().UserDayNum, 15);
}

TEST_P(HomeDayUtcTest, PlayTimeMilestonesComeOneAtATimeFromTheHighestReached) {
  AchiService& achi = AchiService::Instance();
  auto recorded = [] {
    std::vector<std::string> out;
    for (const auto& n : Record().OnceTrack)
      if (n.rfind("user_play_time_", 0) == 0) out.push_back(n);
    return out;
  };
  // Day 1 with 35 minutes online: 30m first, then 20m and 10m on the next two entries.
  TimeUtil::OnlineTime = 35 * 60;
  EnterAt(kNow);
  EXPECT_EQ(recorded(), std::vector<std::string>{"user_play_time_30m"});
  EnterAt(kNow + 60);
  EnterAt(kNow + 120);
  EXPECT_EQ(recorded(), (std::vector<std::string>{"user_play_time_30m", "user_play_time_20m",
                                                  "user_play_time_10m"}));
  // 35 + 465 = 500 minutes in all: 420m, then 210m; 800m not before 800 minutes.
  achi.AddPlayTime(465);
  EnterAt(kNow + 180);
  EnterAt(kNow + 240);
  EnterAt(kNow + 300);
  const std::vector<std::string> at500 = {"user_play_time_30m", "user_play_time_20m",
                                          "user_play_time_10m", "user_play_time_420m",
                                          "user_play_time_210m"};
  EXPECT_EQ(recorded(), at500);
  achi.AddPlayTime(299);
  EnterAt(kNow + 360);
  EXPECT_EQ(recorded(), at500);
  achi.AddPlayTime(1);
  EnterAt(kNow + 420);
  EXPECT_EQ(recorded().back(), "user_play_time_800m");
  // These go to the attribution hook only, never to the analytics events.
  for (const auto& e : Events()) EXPECT_EQ(e.name.find("user_play_time"), std::string::npos);
}

TEST_P(HomeDayUtcTest, OnlineMilestonesAreForTheFirstDayOnly) {
  EnterAt(kNow);
  TimeUtil::OnlineTime = 40 * 60;
  EnterAt(kMidnight + kHour);  // day 2
  for (const auto& n : Record().OnceTrack) EXPECT_NE(n, "user_play_time_30m");
  EXPECT_EQ(AchiService::Instance().GetToDayOnlineTime(), 40);
}

TEST_P(HomeDayUtcTest, DailyCountersAreKeptApartByTheirWholeNames) {
  AchiService& achi = AchiService::Instance();
  EnterAt(kNow);
  // Names that hold one another, or hold "_" themselves.
  const std::pair<const char*, int> counts[] = {
      {"lv_12", 5}, {"lv_1", 2}, {"user_event_level_fail", 3}, {"level_fail", 7}, {"fail", 1}};
  for (auto [name, n] : counts) achi.AddEveryTrackNum(name, n);
  for (auto [name, n] : counts) EXPECT_EQ(achi.GetEveryTrackNum(name), n) << name;
  achi.AddEveryTrackNum("lv_1", 1);
  EXPECT_EQ(achi.GetEveryTrackNum("lv_1"), 3);
  EXPECT_EQ(achi.GetEveryTrackNum("lv_12"), 5);
  EXPECT_EQ(Record().EveryTrackNum.size(), 5u);
  // The next UTC+8 day starts every counter again.
  EnterAt(kMidnight + kHour);
  for (auto [name, n] : counts) EXPECT_EQ(achi.GetEveryTrackNum(name), 0) << name;
}

INSTANTIATE_TEST_SUITE_P(Utc, HomeDayUtcTest, ::testing::Values("UTC"));

}  // namespace
}  // namespace brelm
