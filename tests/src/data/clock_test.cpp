// The game clock: calendar fields, UTC+8 day boundaries, the energy timer (directly and on the
// virtual clock) and the network time from a local HTTP server's Date header.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "data_fixture.h"
#include "engine/loop/loop.h"
#include "src/app/ToolUtil.h"

namespace brelm::testing {
namespace {

using engine::LogLevel;
using engine::ScopedLogCapture;
using namespace std::chrono_literals;

// Feeds fixed device and network times to the clock helpers and checks the static fields, player
// records and log lines they leave. The direct tests call one calculation or refresh at a time.
// The virtual-clock tests start the GlobalUtil component and run frames, so that its network-time
// routine sets the clock first and its one-second tick then drives the energy timer. A small
// loopback server supplies the Date header for that routine. Time zone, device clock and settings
// are process-wide, so tests set what they depend on before the call under test.
int64_t UnixOf(int y, int mo, int d, int h, int mi, int s) {
  return DateTime::FromParts(y, mo, d, h, mi, s).WallSeconds();  // wall clock read as UTC
}

class ClockTest : public DataTest {};

TEST_F(ClockTest, DayAndWeekNumbersInSinglePrecision) {
  // Days are whole days since 1 January 2023 at 00:00:01, so midnight of 2 January, 86399 s later,
  // is still day 0. The week number is the day number over 7, rounded up: day 7 is week 1, day 8
  // is week 2 and day 425 is week 61. Monday is day 1 of the week and Sunday day 7.
  const struct {
    DateTime at;
    int day, week, day_of_week, week_of_year;
  } cases[] = {
      {DateTime::FromParts(2023, 1, 1, 23, 59, 0), 0, 0, 7, 0},  // 1 January on a Sunday: week 0
      {DateTime::FromParts(2023, 1, 2, 0, 0, 0), 0, 0, 1, 1},    // still day 0
      {DateTime::FromParts(2023, 1, 2, 0, 0, 1), 1, 1, 1, 1},
      {DateTime::FromParts(2023, 1, 8, 23, 0, 0), 7, 1, 7, 1},
      {DateTime::FromParts(2023, 1, 9, 0, 0, 1), 8, 2, 1, 2},
      {DateTime::FromParts(2024, 3, 1, 12, 0, 0), 425, 61, 5, 9},
      // Far from the epoch a float cannot tell the last seconds of a day from the next day:
      // 999 days and 86398 s rounds up to day 1000, as the schedules were computed.
      {DateTime::FromParts(2023, 1, 1, 0, 0, 1).AddDays(999).AddSeconds(86398), 1000, 143, 5, 39},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at.ToString());
    TimeUtil::SetInitUtil(c.at);
    EXPECT_EQ(TimeUtil::NowDayNum, c.day);
    EXPECT_EQ(TimeUtil::NowWeekNum, c.week);
    EXPECT_EQ(TimeUtil::NowWeekMod2, c.week % 2);
    EXPECT_EQ(TimeUtil::NowWeekMod3, c.week % 3);
    EXPECT_EQ(TimeUtil::DayOfWeek, c.day_of_week);
    EXPECT_EQ(TimeUtil::NowWeekIndex, c.week_of_year);
    EXPECT_EQ(TimeUtil::NowTime, c.at.WallSeconds());  // TZ is UTC here
    // Initialising the clock also stamps the login time with the same second.
    EXPECT_EQ(TimeUtil::LoginTime, TimeUtil::NowTime);
  }
  engine::Prefs::SetInt(TimeUtil::kRoadToBadgeEntry, 1);
  TimeUtil::SetInitUtil(DateTime::FromParts(2023, 1, 9, 0, 0, 1));
  EXPECT_EQ(TimeUtil::NowWeekMod2, 1);  // week 2, parity inverted by the developer switch
}

// The expected seconds lie above 2147483647, the largest signed 32-bit value, so this fails if the
// time is narrowed to 32 bits anywhere on the way. The day index counts from 1 within the year: 31
// + 29 = 60 for 29 February.
TEST_F(ClockTest, CalendarFieldsAfter2038) {
  TimeUtil::SetInitUtil(DateTime::FromParts(2040, 2, 29, 8, 0, 0));
  EXPECT_EQ(TimeUtil::NowTime, 2214115200);
  EXPECT_EQ(TimeUtil::NowDayIndex, 60);
  EXPECT_EQ(TimeUtil::NowMonthIndex, 2);
  TimeUtil::AddTime();
  EXPECT_EQ(TimeUtil::NowTime, 2214115201);
}

// Midnight in UTC+8 is 16:00 UTC on the day before. At 15:59:59 UTC it is 23:59:59 on 1 March
// there, so one day ahead starts a second later. At 16:00:00 it is already 2 March, so one day
// ahead is 24 hours off and zero days ahead is that very instant.
TEST_F(ClockTest, DayBoundariesOnTheUtcPlus8Calendar) {
  const struct {
    int64_t device;
    int day;
    int64_t want;
  } cases[] = {
      {UnixOf(2024, 3, 1, 15, 59, 59), 1, UnixOf(2024, 3, 1, 16, 0, 0)},
      {UnixOf(2024, 3, 1, 16, 0, 0), 1, UnixOf(2024, 3, 2, 16, 0, 0)},
      {UnixOf(2024, 3, 1, 16, 0, 0), 0, UnixOf(2024, 3, 1, 16, 0, 0)},
      {UnixOf(2024, 3, 1, 3, 0, 0), 0, UnixOf(2024, 2, 29, 16, 0, 0)},
      {UnixOf(2039, 1, 1, 0, 0, 0), 1, UnixOf(2039, 1, 1, 16, 0, 0)},
  };
  for (const auto& c : cases) {
    // The device clock counts milliseconds, hence the factor of 1000.
    DeviceClock::Override([ms = c.device * 1000] { return ms; });
    EXPECT_EQ(ToolUtil::Instance().GetDayTime(c.day), c.want) << c.device << " +" << c.day;
  }
  // The device's own zone does not move the boundary.
  setenv("TZ", "XYZ+05", 1);
  // In this notation a positive offset lies west of Greenwich, so the zone is UTC-5. The C library
  // takes the changed variable over with tzset.
  tzset();
  DeviceClock::Override([] { return UnixOf(2024, 3, 1, 15, 59, 59) * 1000; });
  EXPECT_EQ(ToolUtil::Instance().GetDayTime(1), UnixOf(2024, 3, 1, 16, 0, 0));
  EXPECT_EQ(ToolUtil::ConvertLongToDateTime(UnixOf(2024, 3, 1, 16, 0, 0)),
            DateTime::FromParts(2024, 3, 2, 0, 0, 0));
}

TEST_F(ClockTest, CountdownTexts) {
  const struct {
    int seconds;
    const char* text;
  } cases[] = {{1800, "30:00"}, {59, "0:59"}, {9, "0:09"},  {3600, "60:00"},
               {3601, "1h"},    {7199, "1h"}, {7200, "2h"}, {0, "0:00"}};
  // Up to and including 3600 s the text is minutes and two-digit seconds, with minutes allowed to
  // reach 60. Above that only whole hours are shown, rounded down: 3601 and 7199 both give 1h.
  for (const auto& c : cases) EXPECT_EQ(ToolUtil::Instance().ConversionTime(c.seconds), c.text);
}

// ---- the energy timer, one refresh at a time ----

class EnergyTimerTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    LoadAllRecords();
    TimeUtil::FreeEnergyTime = TimeUtil::NowNetTime;  // the new player's unlimited energy is over
    // Replaces the text lookup with one that changes just the label for full energy, so the tests
    // can tell a label that went through it from a countdown.
    TimeUtil::Convert = [](std::string_view t) {
      return t == "已满" ? std::string("FULL") : std::string(t);
    };
  }
  GameUserService& user = GameUserService::Instance();
};

// One energy comes back per 1800 s. For 2 of 5 after 4000 s, two periods are credited and 400 s
// carry over, leaving 1400 s, shown as 23:20. When the cap is reached, or the energy is above it,
// the value is set to the cap, the remainder is dropped and EnergyTime becomes -1.
TEST_F(EnergyTimerTest, RegenerationTable) {
  const struct {
    const char* name;
    int energy, cap;
    int64_t since;  // NowTime - EnergyTime; < 0: EnergyTime is -1
    int want_energy;
    int64_t want_since;  // -1: EnergyTime -1
    const char* num;
    const char* text;
    bool pushed;
  } cases[] = {
      {"2 of 5, 4000 s", 2, 5, 4000, 4, 400, "4", "23:20", true},
      {"3 of 5, 4000 s", 3, 5, 4000, 5, -1, "5", "FULL", true},
      {"4 of 5, 9000 s", 4, 5, 9000, 5, -1, "5", "FULL", true},
      {"3 of 5, 100 s", 3, 5, 100, 3, 100, "3", "28:20", false},
      {"a new period", 3, 5, -1, 3, 0, "3", "30:00", false},
      {"exactly one period", 0, 5, 1800, 1, 0, "1", "30:00", true},
      {"pass cap of 8", 5, 8, 3600, 7, 0, "7", "30:00", true},
      {"7 with the cap back at 5", 7, 5, 300, 5, -1, "5", "FULL", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Raised first so that the starting energy, up to 7, fits under the cap while it is set; the
    // case's own cap follows.
    TimeUtil::MaxPhyNum = 8;
    user.SetEnergy(c.energy, "");
    TimeUtil::MaxPhyNum = c.cap;
    // An EnergyTime of -1 means no period is running. Below the cap, the refresh then starts one
    // at the current second.
    user.SetEnergyTime(c.since < 0 ? -1 : TimeUtil::NowTime - c.since);
    ScopedLogCapture log;
    TimeUtil::RefreshPhysicalTime();
    EXPECT_EQ(user.Energy(), c.want_energy);
    EXPECT_EQ(user.EnergyTime(), c.want_since < 0 ? -1 : TimeUtil::NowTime - c.want_since);
    EXPECT_EQ(TimeUtil::PhysicalNum, c.num);
    EXPECT_EQ(TimeUtil::PhysicalTime, c.text);
    EXPECT_EQ(TimeUtil::PhyIconPath, TimeUtil::kEnergyIconNormal);
    EXPECT_FALSE(TimeUtil::IsFreePhy);
    // No service is connected here, so an attempt to push the record logs this line. Its count
    // shows whether the refresh tried to push.
    EXPECT_EQ(log.Count("服务器未链接成功"), c.pushed ? 1u : 0u);
    // What the timer changed is on the store.
    EXPECT_NE(StoredJson("GameUser_")->find("\"Energy\":" + std::to_string(c.want_energy)),
              std::string::npos);
  }
}

// Energy that is already exactly at the cap makes the refresh write nothing: EnergyTime keeps its
// 77 s instead of becoming -1, as it does when a refresh reaches the cap.
TEST_F(EnergyTimerTest, FullEnergyLeavesTheRunningPeriodAlone) {
  user.SetEnergy(5, "");
  user.SetEnergyTime(TimeUtil::NowTime - 77);
  const std::string before = engine::Prefs::GetString("GameUser_");
  TimeUtil::RefreshPhysicalTime();
  EXPECT_EQ(user.EnergyTime(), TimeUtil::NowTime - 77);
  EXPECT_EQ(TimeUtil::PhysicalTime, "FULL");
  EXPECT_EQ(engine::Prefs::GetString("GameUser_"), before);  // nothing saved
}

TEST_F(EnergyTimerTest, UnlimitedEnergyCountsDown) {
  const struct {
    int left;
    const char* text;
  } cases[] = {{7200, "2h"}, {3600, "60:00"}, {59, "0:59"}};
  user.SetEnergy(2, "");
  // 5000 s would be worth two energy in a normal refresh, so an unchanged 2 below shows that
  // regeneration is held back.
  user.SetEnergyTime(TimeUtil::NowTime - 5000);
  for (const auto& c : cases) {
    TimeUtil::FreeEnergyTime = TimeUtil::NowNetTime.AddSeconds(c.left);
    TimeUtil::RefreshPhysicalTime();
    EXPECT_TRUE(TimeUtil::IsFreePhy);
    EXPECT_EQ(TimeUtil::PhysicalNum, "");
    EXPECT_EQ(TimeUtil::PhysicalTime, c.text);
    EXPECT_EQ(TimeUtil::PhyIconPath, TimeUtil::kEnergyIconFree);
  }
  EXPECT_EQ(user.Energy(), 2);  // regeneration waits meanwhile
  EXPECT_EQ(user.EnergyTime(), TimeUtil::NowTime - 5000);
  user.AddEnergy(-1, "play");  // free while unlimited
  EXPECT_EQ(user.Energy(), 2);
}

// Time is added to what is left while the unlimited period runs: 300 + 600 = 900 s. Once it has
// expired, counting starts from now, so the 50 s since its end are not deducted from the new 600.
TEST_F(EnergyTimerTest, AddingAndRestoringUnlimitedEnergy) {
  TimeUtil::FreeEnergyTime = TimeUtil::NowNetTime.AddSeconds(300);
  TimeUtil::AddFreeEnergyTime(600);
  EXPECT_EQ(TimeUtil::FreeEnergyTime, TimeUtil::NowNetTime.AddSeconds(900));
  TimeUtil::FreeEnergyTime = TimeUtil::NowNetTime.AddSeconds(-50);
  TimeUtil::AddFreeEnergyTime(600);
  EXPECT_EQ(TimeUtil::FreeEnergyTime, TimeUtil::NowNetTime.AddSeconds(600));
  EXPECT_EQ(user.FreeEnergyTime(), "2024-03-01 12:10:00");

  // Restoring accepts the sortable form and the month-first form with AM or PM. Text that is no
  // date, or names an impossible one such as 30 February, falls back to the current network time.
  const struct {
    const char* stored;
    DateTime want;
  } cases[] = {
      {"2024-03-02 08:30:00", DateTime::FromParts(2024, 3, 2, 8, 30, 0)},
      {"3/2/2024 8:30:00 PM", DateTime::FromParts(2024, 3, 2, 20, 30, 0)},
      {"not a date", DateTime::FromParts(2024, 3, 1, 12, 0, 0)},
      {"2024-02-30 08:30:00", DateTime::FromParts(2024, 3, 1, 12, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    user.SetFreeEnergyTime(c.stored);
    TimeUtil::SetFreeEnergyTime(c.stored);
    EXPECT_EQ(TimeUtil::FreeEnergyTime, c.want);
  }
  EXPECT_EQ(user.FreeEnergyTime(), "2024-03-01 12:00:00");  // the unparsable one was replaced
}

// ---- on the virtual clock, through the one-second tick ----

class VirtualClockTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    engine::World::Get().Reset();
    engine::Loop::Get().Reset();
    engine::Loop::Get().SetClock(std::make_shared<engine::VirtualClock>());
  }
  void TearDown() override {
    // The objects go before the loop is reset, and the setting goes back to a fixed address
    // because a test may have left the URL of a server that has since stopped.
    engine::World::Get().Reset();
    engine::Loop::Get().Reset();
    engine::Settings::Get().Set(GlobalUtil::kNetTimeSetting, "http://127.0.0.1:9/");
    DataTest::TearDown();
  }
  // Starts the component and runs frames until its network-time routine has set the clock.
  GlobalUtil* StartGlobalUtil(ScopedLogCapture& log) {
    auto* g = engine::GameObject::Create("GlobalUtil")->AddComponent<GlobalUtil>();
    // The answer arrives in real time while the frames run on the virtual clock, so each round
    // also sleeps 2 ms. The loop gives up after 500 rounds, about one second or more of real time.
    for (int i = 0; i < 500 && log.Count("网络时间为:") == 0; ++i) {
      engine::Loop::Get().RunFrames(1);
      std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(log.Count("网络时间为:"), 1u);
    return g;
  }
  // Runs frames until the one-second tick has run `n` more times (the tick lags the frame
  // clock a little, so game seconds are counted, not frame seconds).
  void RunTicks(int64_t n) {
    // Counts in NowTime, which the tick advances. The guard allows 120 frames per tick plus 120
    // more, so a stopped tick ends in a failed assertion rather than an endless loop. That
    // assertion leaves only this helper, not the calling test.
    const int64_t until = TimeUtil::NowTime + n;
    for (int64_t guard = 0; TimeUtil::NowTime < until && guard < n * 120 + 120; ++guard) {
      engine::Loop::Get().RunFrames(1);
    }
    ASSERT_EQ(TimeUtil::NowTime, until);
  }
};

// Follows a player from a start after a long absence through loading, regeneration, a raised and a
// lowered cap and unlimited energy. The figures build on each other, so changing the number of
// ticks in one step shifts those after it.
TEST_F(VirtualClockTest, EnergyRegeneratesOncePerPeriodAfterLoading) {
  engine::Settings::Get().Set(GlobalUtil::kNetTimeSetting, "http://127.0.0.1:9/");
  bool loading = true;
  // Holds the flag by reference, so clearing it further down takes effect on the next tick.
  TimeUtil::IsLoading = [&] { return loading; };
  ScopedLogCapture log;
  StartGlobalUtil(log);
  EXPECT_EQ(log.Count("没有获取到key为DATE对应的Value值...", LogLevel::Error), 1u);
  EXPECT_EQ(TimeUtil::NowTime, kNow);  // the device clock as the fall-back

  LoadAllRecords();
  TimeUtil::FreeEnergyTime = TimeUtil::NowNetTime;
  auto& user = GameUserService::Instance();
  user.SetEnergy(1, "");
  // Away for two periods and 100 s before this start.
  user.SetEnergyTime(TimeUtil::NowTime - 2 * 1800 - 100);
  RunTicks(3);
  EXPECT_EQ(user.Energy(), 1);  // nothing while loading
  EXPECT_EQ(TimeUtil::PhysicalTime, "10:00");

  loading = false;
  RunTicks(1);  // the first tick after loading credits both periods at once
  EXPECT_EQ(user.Energy(), 3);
  const int64_t period_start = user.EnergyTime();
  // The 3700 s of absence plus four ticks make 3704 s. Two periods take 3600, leaving 104 s, and
  // 1800 - 104 = 1696 s is 28:16.
  EXPECT_EQ(TimeUtil::NowTime - period_start, 104);
  EXPECT_EQ(TimeUtil::PhysicalTime, "28:16");

  // Stops one second before the period ends, so the next single tick must bring the energy.
  RunTicks(1800 - 104 - 1);
  EXPECT_EQ(user.Energy(), 3);
  EXPECT_EQ(TimeUtil::PhysicalTime, "0:01");
  RunTicks(1);
  EXPECT_EQ(user.Energy(), 4);
  EXPECT_EQ(user.EnergyTime(), period_start + 1800);

  TimeUtil::MaxPhyNum = 8;  // the season pass raises the cap
  // The old cap of 5 is reached here, but with the cap at 8 the timer keeps its running period
  // instead of stopping.
  RunTicks(1800);
  EXPECT_EQ(user.Energy(), 5);
  EXPECT_EQ(user.EnergyTime(), period_start + 3600);
  RunTicks(1800 * 3);
  EXPECT_EQ(user.Energy(), 8);
  EXPECT_EQ(user.EnergyTime(), -1);

  TimeUtil::MaxPhyNum = 5;  // the pass ended
  // The lowered cap takes effect on the next tick, which cuts 8 back to 5.
  RunTicks(1);
  EXPECT_EQ(user.Energy(), 5);
  EXPECT_EQ(TimeUtil::PhysicalTime, "已满");

  // Unlimited energy counts down on the same tick.
  TimeUtil::AddFreeEnergyTime(62);
  // One of the 62 seconds is used by this tick, leaving 61, shown as 1:01. The 61 ticks after it
  // use up the rest.
  RunTicks(1);
  EXPECT_TRUE(TimeUtil::IsFreePhy);
  EXPECT_EQ(TimeUtil::PhysicalTime, "1:01");
  RunTicks(61);
  EXPECT_FALSE(TimeUtil::IsFreePhy);
  EXPECT_EQ(TimeUtil::PhysicalTime, "已满");
}

// ---- the network time ----

// Answers every request with one canned reply.
class DateServer {
 public:
  // The zeroed address leaves the port at 0, so the system picks a free one and getsockname reads
  // it back. The socket already listens when the thread starts, so a client can connect as soon as
  // the constructor returns.
  explicit DateServer(std::string reply) : reply_(std::move(reply)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(::listen(listener_, 8), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] {
      while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        // Waits at most 20 ms at a time, so the stop flag is looked at again soon even when nobody
        // connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) continue;
        char buf[4096];
        std::string req;
        // Reads up to the blank line that ends the request headers, which may arrive in several
        // pieces. A closed or failed connection ends the loop early.
        while (req.find("\r\n\r\n") == std::string::npos) {
          ssize_t n = ::recv(fd, buf, sizeof buf, 0);
          if (n <= 0) break;
          req.append(buf, static_cast<size_t>(n));
        }
        ::send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        ::close(fd);
      }
    });
  }
  // The thread uses the listening socket until it ends, so it is stopped and joined before the
  // socket is closed.
  ~DateServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  std::string reply_;
  int listener_ = -1;
  uint16_t port_ = 0;
  // Written by the destructor while the server thread reads it, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// An empty argument leaves the Date header out altogether. The zero length and the close header
// tell the client that no body follows.
std::string Reply(const std::string& date_header) {
  std::string r = "HTTP/1.1 200 OK\r\n";
  if (!date_header.empty()) r += date_header + "\r\n";
  return r + "Content-Length: 0\r\nConnection: close\r\n\r\n";
}

TEST_F(VirtualClockTest, NetworkTimeFromTheDateHeader) {
  // The device sits at UTC+2, and its clock is a day behind: the header must win.
  setenv("TZ", "XYZ-02", 1);
  // A negative offset lies east of Greenwich, so this is UTC+2.
  tzset();
  DeviceClock::Override([] { return (kNow - 86400) * 1000; });
  const int64_t noon = UnixOf(2024, 3, 1, 12, 0, 0);
  // The first four headers all name 12:00 UTC: 20:00 less 8 hours, and 07:00 plus 5. In the
  // failing ones the day does not exist or the weekday is wrong, since 1 March 2024 was a Friday;
  // these and the missing header use the device clock.
  const struct {
    const char* name;
    std::string header;
    int64_t want_unix;
    const char* error;  // logged, when the device time is used
  } cases[] = {
      {"GMT", "Date: Fri, 01 Mar 2024 12:00:00 GMT", noon, nullptr},
      {"lower-case header name", "date: Fri, 01 Mar 2024 12:00:00 GMT", noon, nullptr},
      {"offset after GMT", "Date: Fri, 01 Mar 2024 20:00:00 GMT+08:00", noon, nullptr},
      {"plain numeric offset", "Date: Fri, 01 Mar 2024 07:00:00 -0500", noon, nullptr},
      {"no Date header", "", kNow - 86400, "没有获取到key为DATE对应的Value值..."},
      {"unparsable", "Date: Fri, 32 Mar 2024 12:00:00 GMT", kNow - 86400, "时间转换错误..."},
      {"wrong weekday", "Date: Mon, 01 Mar 2024 12:00:00 GMT", kNow - 86400, "时间转换错误..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DateServer server(Reply(c.header));
    engine::Settings::Get().Set(GlobalUtil::kNetTimeSetting, server.Url());
    // Removes the component of the previous case, so that one instance runs at a time and the new
    // one reads the new address.
    engine::World::Get().Reset();
    ScopedLogCapture log;
    StartGlobalUtil(log);
    EXPECT_EQ(TimeUtil::NowTime, c.want_unix);
    // NowTime is in Unix seconds, but NowNetTime is the local wall clock, two hours or 7200 s
    // ahead in this zone.
    EXPECT_EQ(TimeUtil::NowNetTime, DateTime::FromWallSeconds(c.want_unix + 7200));
    if (c.error) {
      EXPECT_EQ(log.Count(c.error, LogLevel::Error), 1u);
    } else {
      EXPECT_EQ(log.Count("，转换后的网络时间："), 1u);
    }
  }
}

TEST(FormattingGMT, ParsesTheFormsTheServersSend) {
  // With UTC as the local zone, the expected values can be written as UTC wall times. The row with
  // +02:00 shows the conversion: 10:49:37 becomes 08:49:37. The 2038 row is one second past the
  // signed 32-bit limit, and unreadable text yields the device time.
  setenv("TZ", "UTC", 1);
  tzset();
  DeviceClock::Override([] { return kNow * 1000; });
  const struct {
    const char* text;
    DateTime want;
  } cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", DateTime::FromParts(1994, 11, 6, 8, 49, 37)},
      {"Sun, 06 Nov 1994 08:49:37 gmt", DateTime::FromParts(1994, 11, 6, 8, 49, 37)},
      {"Sun, 06 Nov 1994 10:49:37 +02:00", DateTime::FromParts(1994, 11, 6, 8, 49, 37)},
      {"Sun, 06 Nov 1994 08:49:37 +0000", DateTime::FromParts(1994, 11, 6, 8, 49, 37)},
      // Neither "+0" nor GMT: the general parser, read as local time.
      {"11/6/1994 8:49:37 AM", DateTime::FromParts(1994, 11, 6, 8, 49, 37)},
      {"Tue, 19 Jan 2038 03:14:08 GMT", DateTime::FromParts(2038, 1, 19, 3, 14, 8)},
      {"garbage", DateTime::FromUnixToLocal(kNow)},
  };
  for (const auto& c : cases) EXPECT_EQ(GlobalUtil::FormattingGMT(c.text), c.want) << c.text;
  // The override is process-wide and would otherwise stay in force for later tests.
  DeviceClock::Override(nullptr);
}

TEST(GlobalUtilRandom, RangesExcludeTheirUpperBound) {
  // A fixed seed makes the draws the same on every run, so the counts below cannot fail by chance
  // now and then.
  GlobalUtil::Seed(3);
  bool seen[3] = {};
  for (int i = 0; i < 2000; ++i) {
    int v = GlobalUtil::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    seen[v] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
  // An empty range gives its lower bound.
  EXPECT_EQ(GlobalUtil::Range(4, 4), 4);
  int always = 0;
  for (int i = 0; i < 1000; ++i) always += GlobalUtil::RangeBool(0.0f, 10000) ? 1 : 0;
  // A miss is expected once in 10000 draws, or about 0.1 in 1000, so 990 leaves a wide margin.
  EXPECT_GT(always, 990);  // val 0: true unless the draw is 0
  for (int i = 0; i < 1000; ++i) ASSERT_FALSE(GlobalUtil::RangeBool(1.0f, 10000));
}

}  // namespace
}  // namespace brelm::testing
