/*
 * Keeps the game clock in step with the network and hosts the app-wide notices, checks and random
 * draws. Start registers the component in Instance, requests the network time and launches a
 * one-second tick. The reply's DATE header goes through FormattingGMT and ends in
 * TimeUtil::SetInitUtil, with the device's time standing in when there is no usable date. A return
 * to the foreground sets the device time at once and then repeats the request. The engine's pause
 * and focus callbacks find the component through Instance, which the destructor clears.
 */
#include "src/app/GlobalUtil.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>

#include "engine/core/frame_work.h"
#include "engine/net/http.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/settings.h"
#include "src/app/DebugUtil.h"
#include "src/app/DeviceClock.h"
#include "src/app/TimeUtil.h"
#include "src/data/backend/WebSocketManager.h"
#include "src/data/backend/ZoltApiUtil.h"

namespace brelm {
namespace {

// The request sets no time-out of its own; a day stands in for "none".
constexpr std::chrono::milliseconds kNoTimeout = std::chrono::hours(24);
// A server that never answers a virtual-clock run leaves it on the device's time.
constexpr std::chrono::milliseconds kVirtualClockWait = std::chrono::seconds(5);

bool ContainsIgnoreCase(std::string_view text, std::string_view needle) {
  auto it = std::search(text.begin(), text.end(), needle.begin(), needle.end(), [](char a, char b) {
    // The cast matters: tolower is undefined for a negative char, which a non-ASCII byte can be.
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
  return it != text.end();
}

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

// "+08:00" or "+0800" (or "-"), as seconds east of UTC.
bool ParseOffset(std::string_view s, int64_t& out) {
  // The shortest accepted form is a sign and four digits; a colon may stand only between hours and
  // minutes.
  if (s.size() < 5 || (s[0] != '+' && s[0] != '-')) return false;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::string digits;
  for (size_t i = 1; i < s.size(); ++i) {
    if (digit(s[i]))
      digits += s[i];
    else if (!(s[i] == ':' && i == 3))
      return false;
  }
  if (digits.size() != 4) return false;
  int h = (digits[0] - '0') * 10 + (digits[1] - '0');
  int m = (digits[2] - '0') * 10 + (digits[3] - '0');
  if (h > 14 || m > 59) return false;
  // "+08:00" becomes 28800 and "-0530" becomes -19800. `out` is written only on success.
  out = (s[0] == '-' ? -1 : 1) * (h * 3600 + m * 60);
  return true;
}

// Parses "ddd, dd MMM yyyy HH:mm:ss" + a suffix handled by `zone`; the instant as Unix seconds.
std::optional<int64_t> ParseWithZone(std::string_view text, bool numeric_offset, std::string& why) {
  std::string t = Trim(text);
  // The zone is whatever follows the last space: "16:00:00 +0800" splits into the wall time and
  // "+0800".
  size_t last_space = t.rfind(' ');
  if (last_space == std::string::npos) {
    why = "no zone in the date";
    return std::nullopt;
  }
  std::string head = t.substr(0, last_space);
  std::string zone = t.substr(last_space + 1);
  std::optional<DateTime> wall = DateTime::Parse(head);
  // The comma is required as well, because DateTime::Parse alone does not prove that the text had
  // the weekday form.
  if (!wall || head.find(',') == std::string::npos) {
    why = "the date is not in the form ddd, dd MMM yyyy HH:mm:ss";
    return std::nullopt;
  }
  int64_t offset = 0;
  if (numeric_offset) {
    if (!ParseOffset(zone, offset)) {
      why = "the zone is not a numeric offset";
      return std::nullopt;
    }
  } else if (zone.size() != 3 || !ContainsIgnoreCase(zone, "GMT")) {
    why = "the date does not end in GMT";
    return std::nullopt;
  }
  // The offset counts seconds east of UTC, so it is subtracted: 16:00:00 at +0800 is 08:00:00 UTC.
  return wall->WallSeconds() - offset;
}

}  // namespace

GlobalUtil::~GlobalUtil() {
  // Only the registered component may unhook the handlers; otherwise destroying a second one would
  // cut off the one still in use.
  if (Instance != this) return;
  Instance = nullptr;
  engine::App::SetPauseHandler(nullptr);
  engine::App::SetFocusHandler(nullptr);
}

void GlobalUtil::Start() {
  engine::App::SetTargetFrameRate(kFrameRate);
  Instance = this;
  engine::SetFrameWorkProbe(this, [] { return ShowFPS; });
  // The desktop's pause notice reaches every part that listens for it.
  engine::App::SetPauseHandler([](bool pause) { SendApplicationPause(pause); });
  // Instance is read when the notice arrives rather than captured, so a destroyed component is not
  // called.
  engine::App::SetFocusHandler([](bool focus) {
    if (Instance) Instance->OnApplicationFocus(focus);
  });
  GetWebTime(nullptr);
  TimeUtil::InitUtil();
  // Without the stop, a repeated Start would leave two loops, each calling AddTime every second.
  if (tick_) engine::StopCoroutine(tick_);
  tick_ = engine::StartCoroutine(this, TickRoutine());
}

void GlobalUtil::Update() {
  if (!ShowFPS) return;
  m_FrameUpdate += 1;
  m_UpdateShowDeltaTime += static_cast<float>(engine::Time::deltaTime());
  // Averages over at least 0.2 s and truncates: 10 frames in 0.22 s show as 45. Both counters
  // restart together, so each window stands alone.
  if (m_UpdateShowDeltaTime >= 0.2f) {
    m_FPS = static_cast<int>(static_cast<float>(m_FrameUpdate) / m_UpdateShowDeltaTime);
    m_FrameUpdate = 0;
    m_UpdateShowDeltaTime = 0;
  }
}

engine::Routine GlobalUtil::TickRoutine() {
  for (;;) {
    co_await engine::WaitForSeconds{1.0};
    TimeUtil::AddTime();
  }
}

void GlobalUtil::GetWebTime(std::function<void()> Call) {
  engine::StartCoroutine(this, WebTimeRoutine(std::move(Call)));
}

engine::Routine GlobalUtil::WebTimeRoutine(std::function<void()> call) {
  const std::string url = engine::Settings::Get().GetString(kNetTimeSetting, "");
  engine::Log::Info("开始获取服务器时间... 获取地址是: " + url);
  // The fall-back is set first, so a reply without the header still gives SetInitUtil a valid
  // time.
  DateTime result = DeviceClock::LocalNow();

  struct Pending {
    std::mutex mutex;
    std::atomic<bool> done{false};
    engine::HttpResponse response;
  };
  // Shared by the routine and the HTTP callback, so a late answer still has somewhere to write if
  // the routine has already gone.
  auto pending = std::make_shared<Pending>();
  if (engine::Loop::Get().IsVirtual()) {
    // On the virtual clock the answer is taken on the frame that asked, so the time it brings
    // lands on a known frame however long the machine took to answer.
    pending->response = engine::HttpGet(url, kVirtualClockWait);
    pending->done = true;
  } else {
    engine::HttpGetAsync(url, kNoTimeout, [pending](engine::HttpResponse r) {
      std::lock_guard lock(pending->mutex);
      pending->response = std::move(r);
      // Set last, after the response is in place: the waiting loop polls only this flag and reads
      // the response once it is true.
      pending->done = true;
    });
  }
  while (!pending->done.load()) co_await engine::WaitNextFrame{};

  std::string date;
  {
    std::lock_guard lock(pending->mutex);
    if (const std::string* value = pending->response.Header("DATE")) date = *value;
  }
  if (!date.empty()) {
    result = FormattingGMT(date);
    engine::Log::Info(date + " ，转换后的网络时间：" + result.ToString());
  } else {
    engine::Log::Error("没有获取到key为DATE对应的Value值...");
  }
  // Reached with or without a date, and before `call`, so the callback sees the clock already set.
  TimeUtil::SetInitUtil(result);
  if (call) call();
}

DateTime GlobalUtil::FormattingGMT(std::string_view gmt) {
  std::string text(gmt);
  std::string why;
  std::optional<int64_t> unix;
  // A "+0" marks a numeric offset. "GMT" is cut out before parsing, so "16:00:00 GMT+0800" turns
  // into "16:00:00 +0800", the form ParseWithZone can split.
  if (text.find("+0") != std::string::npos) {
    std::string stripped;
    for (size_t i = 0; i < text.size();) {
      if (text.compare(i, 3, "GMT") == 0) {
        i += 3;
      } else {
        stripped += text[i++];
      }
    }
    unix = ParseWithZone(stripped, true, why);
  } else if (ContainsIgnoreCase(text, "GMT")) {
    unix = ParseWithZone(text, false, why);
  } else if (std::optional<DateTime> general = DateTime::Parse(text)) {
    return *general;  // the general parser reads a local time
  } else {
    // The general parser also reads a date with another offset ("-0500") as that instant.
    unix = ParseWithZone(text, true, why);
    if (!unix) why = "not a date";
  }
  if (!unix) {
    engine::Log::Error(why + " 时间转换错误...");
    return DeviceClock::LocalNow();
  }
  // ParseWithZone yields a UTC instant; the conversion to local time happens only here.
  return DateTime::FromUnixToLocal(*unix);
}

void GlobalUtil::BackInit() {
  // Milliseconds to whole seconds. LoginTime moves too, so it restarts at each return to the
  // foreground.
  TimeUtil::NowTime = DeviceClock::NowUnixMs() / 1000;
  TimeUtil::NowNetTime = DeviceClock::LocalNow();
  TimeUtil::LoginTime = TimeUtil::NowTime;
}

void GlobalUtil::OnApplicationPause(bool pause) {
  DebugUtil::LogWarning("OnApplicationPause:" + std::string(pause ? "True" : "False"));
  if (pause || Instance == nullptr) return;
  try {
    // The device time comes first because the network answer may take many frames; until then the
    // clock would still show the time from before the pause.
    BackInit();
    GetWebTime([] { DebugUtil::LogWarning("返回游戏获取网络时间"); });
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("return to the foreground failed: ") + e.what());
  }
}

void GlobalUtil::SendApplicationPause(bool pause) {
  // The listeners below are notified even when no component is registered.
  if (Instance) Instance->OnApplicationPause(pause);
  for (ZoltApiUtil* z : engine::FindObjectsOfType<ZoltApiUtil>()) z->OnApplicationPause(pause);
  for (WebSocketManager* w : engine::FindObjectsOfType<WebSocketManager>()) w->OnApplicationPause(pause);
}

void GlobalUtil::OnApplicationFocus(bool focus) {
  DebugUtil::LogWarning("OnApplicationFocus:" + std::string(focus ? "True" : "False"));
}

void GlobalUtil::AddWaitFrame(int frame, std::function<void()> call) {
  if (frame == 0) {
    if (call) call();
  } else if (frame == 1) {
    engine::StartCoroutine(this, WaitFixedThen(std::move(call)));
  }
}

engine::Routine GlobalUtil::WaitFixedThen(std::function<void()> call) {
  co_await engine::WaitFixedStep{};
  if (call) call();
}

void GlobalUtil::StartJudgeNet(const std::function<void(bool)>& call) {
  engine::Reachability r = engine::App::GetReachability();
  if (r != engine::Reachability::NotReachable) {
    engine::Log::Info(r == engine::Reachability::ViaLocalArea ? "wifi/网线——环境"
                                                              : "运营商数据网络——环境");
    // Updated before the callback, so code run from it reads the new state.
    IS_NET = true;
    if (call) call(true);
  } else {
    IS_NET = false;
    engine::Log::Info("无网络——环境");
    if (call) call(false);
  }
}

std::mt19937& GlobalUtil::Rng() {
  // Seeded from the clock at first use; tests seed it themselves for repeatable deals.
  static std::mt19937 rng{static_cast<uint32_t>(
      std::chrono::system_clock::now().time_since_epoch().count())};
  // A function-local static, so Range and Seed share one generator, created at the first draw or
  // seeding.
  return rng;
}

void GlobalUtil::Seed(uint32_t seed) {
  Rng().seed(seed);
}

int GlobalUtil::Range(int low, int high) {
  // An empty or reversed range returns without drawing, which leaves the seeded sequence where it
  // was and keeps the distribution's bounds valid.
  if (high <= low) return low;
  // The distribution includes both ends, hence high - 1: Range(0, 3) gives 0, 1 or 2.
  return std::uniform_int_distribution<int>(low, high - 1)(Rng());
}

float GlobalUtil::Range(float low, float high) {
  if (high <= low) return low;
  // The real distribution excludes its upper bound, so the bound is moved one float up to let
  // `high` itself be drawn; the min below cuts off anything beyond it.
  float v = std::uniform_real_distribution<float>(low, std::nextafter(high, high + 1.0f))(Rng());
  return std::min(v, high);
}

bool GlobalUtil::RangeBool(float val, int MaxVal) {
  int drawn = Range(0, MaxVal);
  // With val 0.25 and MaxVal 100 the draw must exceed 25, so 26 to 99 succeed: 74 cases in 100. A
  // val of 1 never succeeds.
  return static_cast<float>(MaxVal) * val < static_cast<float>(drawn);
}

}  // namespace brelm
