/*
 * Taps on the home page end here: most open a panel through ShowListed or start another
 * controller, and some are turned away first with a tip or a log line. JudgeToDay does the
 * bookkeeping of one entry: it rolls the stored day over when its boundary has passed, moves whole
 * online minutes into the counters, then lets AddUpTrack report from those updated numbers.
 * Records of what was already reported live in AchiService, so the order inside JudgeToDay
 * matters. Tutorial owners subscribe through SetHomeGuideCall and are all run by ExecuteGuideCall.
 */
#include "src/home/HomeController.h"

#include <cmath>

#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/settings.h"
#include "src/app/ClickUtil.h"
#include "src/app/ComUtil.h"
#include "src/app/DebugUtil.h"
#include "src/app/TimeUtil.h"
#include "src/app/ToolUtil.h"
#include "src/app/TrackUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/SaveKingModel.h"
#include "src/events/FlyController.h"
#include "src/events/PassportController.h"
#include "src/events/TreasureController.h"
#include "src/level/LevelController.h"
#include "src/ui/SCUtil.h"
#include "src/ui/SrcollRectUpdata.h"

namespace brelm {

void HomeController::Init() {
  // A level started without energy sends the player to the energy offer of the home screen.
  LevelController::Instance().OnNoEnergy = [] { HomeController::Instance().OnClickEnergy(); };
}

bool HomeController::ShowListed(const std::string& name) {
  UIMananger& ui = UIMananger::Instance();
  // A panel that was already created passes even without a registry entry; only a name unknown to
  // both is refused, before ShowByName is reached.
  if (!ui.Created(name) && !ui.PanlePath.count(name)) {
    engine::Log::Warning("HomeController: panel " + name +
                         " is not in the panel registry yet; not opened");
    return false;
  }
  ui.ShowByName(name);
  return true;
}

std::string HomeController::AttributionToken(std::string_view event) {
  return TrackUtil::AttributionToken(event);
}

// ---- buttons ----

void HomeController::OnClickLevel() {
  DebugUtil::Log("OnClickLevel Crash 1");
  // Taps are dropped while the HomePage flag is off; in the log that shows as step 1 without step
  // 2.
  if (!ClickUtil::Instance().HomePage) return;
  DebugUtil::Log("OnClickLevel Crash 2");
  LevelController::Instance().Start({});
  DebugUtil::Log("OnClickLevel Crash 3");
}

void HomeController::OnClickEnergy() {
  // Unlimited energy is checked first: it can run while the counter is full as well.
  if (TimeUtil::IsFreePhy) {
    ComUtil::Tips("无限体力中", 1);
    return;
  }
  // Compared with >= and not ==, so energy above the maximum counts as full too.
  if (GameUserService::Instance().Energy() >= TimeUtil::MaxPhyNum) {
    ComUtil::Tips("体力已满", 1);
    return;
  }
  ShowListed("UIFreeEnergyJoin");
}

void HomeController::OnClickShop() {
  SrcollRectUpdata* bar = SCUtil::srcollRectUpdata.Get();
  if (!bar) {
    engine::Log::Warning("HomeController.OnClickShop: the pager's tab bar is not up; no page turn");
    return;
  }
  bar->SetPageIndex(0);
}

void HomeController::OnClickSet() { ShowListed("UISet"); }

void HomeController::OnClickPassport() { PassportController::Instance().Start({}); }

void HomeController::OnClickTrophy() { ShowListed("UITrophy"); }
void HomeController::OnClickTeam() { ShowListed("UIActTeam"); }

void HomeController::OnClickFly() { FlyController::Instance().Start({}); }

void HomeController::OnClickTreasure() { TreasureController::Instance().ShowUIActTreasure(); }

void HomeController::OnClickCollect() { ShowListed("UICollect"); }

// ---- estate and tutorial callbacks ----

void HomeController::ShowAreaAll(int index, std::function<void()> Call) {
  if (ShowArea) {
    // The wrapper gives the house display a callback it can always run, even when the caller
    // passed an empty Call.
    ShowArea(index, [Call = std::move(Call)] {
      if (Call) Call();
    });
    return;
  }
  // No house display yet: the home page must still settle, so report the area as shown.
  if (!warned_area_) {
    warned_area_ = true;
    engine::Log::Warning("HomeController.ShowAreaAll: no house display installed; area " +
                         std::to_string(index) + " reported as shown");
  }
  if (Call) Call();
}

void HomeController::JudgeLockArea() {
  // Other waiting steps are left alone here, although the guide call itself runs every subscriber,
  // not just the owner of this step.
  if (ActivityService::Instance().GuideID() == kGuideLockArea) ExecuteGuideCall();
}

void HomeController::SetHomeGuideCall(std::function<void()> call) {
  if (call) HomeGuideCall.Add(std::move(call));
}

void HomeController::ExecuteGuideCall() {
  if (HomeGuideCall.HasHandlers()) HomeGuideCall.Invoke();
}

// ---- daily bookkeeping ----

void HomeController::JudgeToDay() {
  DebugUtil::Log("判断今日是否是第一次进入JudgeToDay");
  AchiService& achi = AchiService::Instance();
  // Read before SetDayTime below replaces it; the span and the skipped days are both measured from
  // this old boundary.
  const int64_t boundary = achi.DayTime();
  if (boundary < TimeUtil::NowTime) {
    // The span in plain seconds: the stored boundary and the game clock are both Unix seconds,
    // so the device's own zone cannot stretch or shrink it.
    const int64_t span = TimeUtil::NowTime - boundary;
    const std::string version = engine::App::Version();
    achi.SetRegistTime(TimeUtil::NowTime);
    achi.SetRegistVersion(version);
    achi.SetSyncVersion(version);
    achi.SetDayTime();
    achi.ClearDayOnceTrack();
    achi.ClearEveryTrackNum();
    achi.AddEveryEnterNum(0);
    achi.SetUserDayNum(1);
    SaveKingModel::Instance().ToDayRefresh();
    const std::string day = TimeUtil::NowNetTime.ToShortDateString() +
                            std::string(AchiService::kDaySeparator) + "0";
    // The same text, the short date, the separator and "0", starts the new day's entry in both the
    // ad list and the online-time list. It must come before the minutes are added further down, so
    // that they count for the new day.
    achi.AddEveryDayADNum(day);
    achi.AddEveryOnlineTime(std::string_view(day));
    int interval = 0;
    // A first start has no boundary yet (0): no days were skipped since 1970.
    if (boundary > 0 && span > 24 * 3600) {
      const float hours = static_cast<float>(static_cast<double>(span) / 3600.0);
      // Whole days since the old boundary, rounded down: a span of 200000 s is about 55.6 hours,
      // or 2.3 days, and gives 2. A span of exactly 86400 s does not pass the test above and stays
      // 0.
      interval = static_cast<int>(std::floor(hours / 24.0f));
    }
    achi.SetToDayInterval(interval);
  }
  achi.AddEveryEnterNum(1);
  achi.SetOnlineLastTime(TimeUtil::NowTime);
  // Only whole minutes are booked and the rest stays in the counter, so no seconds are lost
  // between entries: 150 s books 2 minutes and leaves 30 s. Below 60 s nothing is booked yet.
  if (TimeUtil::OnlineTime >= 60) {
    const int minutes = TimeUtil::OnlineTime / 60;
    achi.AddPlayTime(minutes);
    achi.AddEveryOnlineTime(static_cast<int32_t>(minutes));
    TimeUtil::OnlineTime %= 60;
  }
  // Runs after the rollover and the minutes, because it reads the day number, today's minutes, the
  // total and the entry count that were just updated.
  AddUpTrack();
  // Comes last so that the milestones AddUpTrack has just recorded are already in the data.
  achi.SynCacheData();
}

void HomeController::MilestoneWalk(int64_t value, const int (&thresholds)[3],
                                   const char* const (&names)[3]) {
  AchiService& achi = AchiService::Instance();
  for (int i = 0; i < 3; ++i) {
    // The thresholds fall from left to right, so the first one not above the value is the highest
    // reached. With 800, 420, 210 and a value of 450 the walk starts at 420.
    if (value < thresholds[i]) continue;
    // From the highest threshold reached, down: one milestone per entry at most.
    for (int j = i; j < 3; ++j) {
      // Milestones already recorded are passed over, so a lower one that was jumped is made up on
      // a later entry: at 450 the first call reports 420m, the next 210m, and later ones nothing
      // until 800 is reached.
      if (achi.IsOnceTrack(names[j])) continue;
      TrackUtil::AdUpTrack(names[j], AttributionToken(names[j]), std::string_view{});
      achi.AddOnceTrack(names[j]);
      return;
    }
    return;
  }
}

void HomeController::AddUpTrack() {
  AchiService& achi = AchiService::Instance();
  const int32_t day = achi.UserDayNum();
  // Day 8, for example, is not in the list and sends nothing; day 15 sends "user_open_day_15"
  // once, however often the player enters that day.
  for (int milestone : kOpenDayMilestones) {
    if (day != milestone) continue;
    const std::string name = "user_open_day_" + std::to_string(day);
    if (!achi.IsOnceTrack(name)) {
      TrackUtil::AdUpTrack(name, AttributionToken(name), std::string_view{});
      TrackUtil::FireUpTrack(name);
      achi.AddOnceTrack(name);
    }
    break;
  }
  // Today's play time counts for milestones on day 1 only; the totals below are checked on every
  // day, so a single entry can report one of each kind.
  if (day == 1) {
    static constexpr int kToday[3] = {30, 20, 10};
    static constexpr const char* kTodayNames[3] = {"user_play_time_30m", "user_play_time_20m",
                                                   "user_play_time_10m"};
    MilestoneWalk(achi.GetToDayOnlineTime(), kToday, kTodayNames);
  }
  static constexpr int kTotal[3] = {800, 420, 210};
  static constexpr const char* kTotalNames[3] = {"user_play_time_800m", "user_play_time_420m",
                                                 "user_play_time_210m"};
  MilestoneWalk(achi.PlayTime(), kTotal, kTotalNames);
  // Sent on every entry without a once-record, carrying the entry count that JudgeToDay has just
  // raised.
  TrackUtil::FireUpTrack("user_join_game", achi.EveryEnterNum());
}

}  // namespace brelm
