/*
 * Decides which home-screen gift offer may appear, opens its panel and hands out the contents of a
 * pack. The Check methods weigh the player's level, the panel registry and the times kept in
 * HomeGiftService; AlertGift asks them and opens at most one offer. Panels, discounts and grants
 * get their rows through LoadTable, which may answer frames later, so that work sits in callbacks.
 * A table that fails lands in broken_, and its offer stays away. Grants write back the times and
 * rows that later checks and countdowns read.
 */
#include "src/shop/HomeGiftController.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/platform/log.h"
#include "src/app/DeviceClock.h"
#include "src/app/PosUtil.h"
#include "src/app/ResManager.h"
#include "src/app/TimeUtil.h"
#include "src/app/ToolUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/BagService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/HomeGiftService.h"
#include "src/events/HomeActController.h"
#include "src/shop/RewardController.h"

namespace brelm {

bool HomeGiftController::Listed(const char* panel) {
  UIMananger& ui = UIMananger::Instance();
  if (ui.Created(panel) || ui.PanlePath.count(panel)) return true;
  // insert reports true for a new name only, so repeated checks log a panel once. Plausible shares
  // this set, with field names as its keys.
  if (warned_.insert(panel).second)
    engine::Log::Warning(std::string("HomeGiftController: ") + panel +
                         " is not in the panel registry yet; that offer is not on offer");
  return false;
}

int64_t HomeGiftController::DeviceNow() {
  return TimeUtil::ConvertUnixS(DeviceClock::LocalNow());
}

// Year, month and day are packed so that comparing two keys as numbers compares their dates.
// Saturday 8 June 2024 has day number 6, so one day is added and the key is 20240609.
int32_t HomeGiftController::WeekKey(const DateTime& today) {
  const DateTime sunday = today.Date().AddDays(7 - today.DayOfWeek());
  return sunday.Year() * 10000 + sunday.Month() * 100 + sunday.Day();
}

void HomeGiftController::AlertGift(std::function<void(bool)> call) {
  if (hold_arrival_) {
    if (call) call(false);
    return;
  }
  // The rotation runs special offer (0 to 1), weekly pack (1 to 2), starter pack (back to 0). The
  // starter pack has no position test, so it also fills in when the offer whose turn it is cannot
  // be shown. Each check stands before the position test and so runs whatever the position;
  // CheckSpecialOffer may then start a new window even when it is not picked.
  const int64_t elapsed = TimeUtil::NowTime - back_alert_time_;
  enum class Pick { None, Week, Special, Rookie } pick = Pick::None;
  if (CheckWeek() && type_ == 1 && elapsed > AlertSpae) {
    type_ = 2;
    pick = Pick::Week;
  } else if (CheckSpecialOffer() && type_ == 0 && elapsed > AlertSpae) {
    type_ = 1;
    pick = Pick::Special;
  } else if (CheckRookie() && elapsed > AlertSpae) {
    type_ = 0;
    pick = Pick::Rookie;
  }
  if (pick == Pick::None) {
    if (call) call(false);
    return;
  }
  if (call) call(true);
  back_alert_time_ = TimeUtil::NowTime;
  // The table may take frames to load: a player who has left the home screen meanwhile (into a
  // level, say) must not find the offer on top of it.
  arrival_ = true;
  // The Open methods copy arrival_ into their callbacks at once, so clearing it below does not
  // affect a table still loading. Left set, it would put later direct openings under the
  // home-screen test too.
  switch (pick) {
    case Pick::Week:
      OpenWeek();
      break;
    case Pick::Special:
      OpenSpecialOffer();
      break;
    default:
      OpenRookieGift();
      break;
  }
  arrival_ = false;
}

bool HomeGiftController::StillHome(bool arrival, const char* panel) {
  if (!arrival || UIMananger::Instance().GetPeekUIPanel() == UIMananger::kMainControl) return true;
  engine::Log::Info(std::string("HomeGiftController: ") + panel +
                    " not popped up: the home screen is no longer on top");
  return false;
}

namespace {
// Ten years either way: further than any clock change a player makes.
constexpr int64_t kPlausibleSpan = 10LL * 365 * 86400;
}  // namespace

// Zero stands for a time not yet stored and passes. Any other value must lie strictly within the
// span on either side of `now`; a refused value is not overwritten.
bool HomeGiftController::Plausible(const char* field, int64_t stored, int64_t now) {
  if (stored == 0 || (stored > now - kPlausibleSpan && stored < now + kPlausibleSpan)) return true;
  if (warned_.insert(field).second)
    engine::Log::Error(std::string("HomeGiftController: the stored ") + field + " " +
                       std::to_string(stored) + " is not a believable time; that offer stays away");
  return false;
}

bool HomeGiftController::CheckWeek() {
  if (GameUserService::Instance().Lv() < WeeekLv) return false;
  if (!Listed(kWeekPanel) || broken_.count(kWeekTable)) return false;
  const DateTime today = DeviceClock::LocalNow();
  const int d = today.DayOfWeek();
  const int32_t bought = HomeGiftService::Instance().BuyWeekTime();
  // A key is a date; read as one so that a damaged key is judged like the other times.
  if (bought != 0) {
    // 20240609 splits into 2024, 6 and 9. The clamps make a real date out of any digits, with the
    // day held to 28 to suit every month; the few days lost do not matter against a ten-year span.
    const int64_t when = TimeUtil::ConvertUnixS(DateTime::FromParts(
        std::clamp(bought / 10000, 1, 9999), std::clamp(bought / 100 % 100, 1, 12),
        std::clamp(bought % 100, 1, 28)));
    if (bought < 0 || !Plausible("buyWeekTime", when, DeviceNow())) return false;
  }
  return bought < WeekKey(today) && (d == 6 || d == 0);
}

// The window counts from midnight of the current day, so one started at 15:00 has 2 days and 9
// hours of its three days left. Close time 0 marks it as neither bought nor run out.
void HomeGiftController::StartSpecialWindow() {
  HomeGiftService& s = HomeGiftService::Instance();
  s.SetSpecialOfferTime(TimeUtil::ConvertUnixS(DeviceClock::LocalNow().Date()));
  s.SetSpecialOfferCloseTime(0);
}

bool HomeGiftController::CheckSpecialOffer() {
  if (GameUserService::Instance().Lv() < SpecialOfferLv) return false;
  if (!Listed(kSpecialPanel) || broken_.count(kSpecialTable)) return false;
  HomeGiftService& s = HomeGiftService::Instance();
  const int64_t now = DeviceNow();
  if (!Plausible("specialOfferTime", s.SpecialOfferTime(), now) ||
      !Plausible("specialOfferCloseTime", s.SpecialOfferCloseTime(), now))
    return false;
  if (s.SpecialOfferTime() == 0) StartSpecialWindow();
  // Inside the window the offer stands until a purchase stores a close time.
  if (now - s.SpecialOfferTime() < SpecialOfferTime) return s.SpecialOfferCloseTime() <= 0;
  // An unbought window is closed at the moment it ran out, not when this check notices. A window
  // from day 0 closes at day 3, and the first check after day 6 starts the next. After a purchase
  // the gap counts from the purchase instead, though the old window must still run out first.
  if (s.SpecialOfferCloseTime() == 0)
    s.SetSpecialOfferCloseTime(s.SpecialOfferTime() + SpecialOfferTime);
  if (now - s.SpecialOfferCloseTime() <= SpecialOfferSpaceTime) return false;
  StartSpecialWindow();
  return true;
}

// The level test is strict, so this offer starts at level 9, while the other two start at their
// level constant itself.
bool HomeGiftController::CheckRookie() {
  return GameUserService::Instance().Lv() > RookieLv && Listed(kRookiePanel) &&
         !broken_.count(kRookieTable) &&
         Plausible("rookieTime", HomeGiftService::Instance().RookieTime(), DeviceNow());
}

// Runs `call` with a non-empty table, at once when it is cached, otherwise after loading. On
// failure `call` does not run at all; the error is logged and the address is remembered, so it is
// not loaded again this run. `slot` is captured by reference and must be a member of this
// controller, because the load can finish after this method has returned.
void HomeGiftController::LoadTable(const char* address, const char* error,
                                   std::optional<std::vector<GiftPopClass>>& slot,
                                   std::function<void(const std::vector<GiftPopClass>&)> call) {
  if (slot && !slot->empty()) {
    if (call) call(*slot);
    return;
  }
  if (broken_.count(address)) {
    engine::Log::Error(error);
    return;
  }
  ResManager::Instance().LoadJson<std::vector<GiftPopClass>>(
      address,
      [this, address, &slot, error, call = std::move(call)](const std::vector<GiftPopClass>& rows) {
        if (rows.empty()) {
          engine::Log::Error(std::string(error) + " " + address + ": no packs");
          broken_.insert(address);
          return;
        }
        slot = rows;
        if (call) call(*slot);
      },
      ResLoadType::ADDRESS_ABLES,
      [this, address, error] {
        engine::Log::Error(std::string(error) + " " + address + ": unreadable");
        broken_.insert(address);
      });
}

void HomeGiftController::GetWeekConfig(std::function<void(const GiftPopClass&)> call) {
  LoadTable(kWeekTable, "周礼包配置表错误！！！！", week_,
            [call = std::move(call)](const std::vector<GiftPopClass>& rows) {
              // front() needs at least one row, which LoadTable ensures by refusing an empty
              // table.
              if (call) call(rows.front());
            });
}

void HomeGiftController::GetSpecialOfferConfig(
    std::function<void(const std::vector<GiftPopClass>&)> call) {
  LoadTable(kSpecialTable, "选择礼包配置表错误！！！！", special_, std::move(call));
}

void HomeGiftController::GetRookieConfig(
    std::function<void(const std::vector<GiftPopClass>&)> call) {
  LoadTable(kRookieTable, "选择礼包配置表错误！！！！", rookie_, std::move(call));
}

void HomeGiftController::OpenWeek(Opened call) {
  if (!Listed(kWeekPanel)) return;
  GetWeekConfig([arrival = arrival_, call = std::move(call)](const GiftPopClass& row) {
    if (!StillHome(arrival, kWeekPanel)) return;
    UIMananger::Instance().ShowByName(kWeekPanel, call, {row});
  });
}

void HomeGiftController::OpenSpecialOffer(Opened call) {
  if (!Listed(kSpecialPanel)) return;
  GetSpecialOfferConfig(
      [arrival = arrival_, call = std::move(call)](const std::vector<GiftPopClass>& rows) {
        if (!StillHome(arrival, kSpecialPanel)) return;
        UIMananger::Instance().ShowByName(kSpecialPanel, call, {rows});
      });
}

void HomeGiftController::OpenRookieGift(Opened call) {
  if (!Listed(kRookiePanel)) return;
  GetRookieConfig(
      [arrival = arrival_, call = std::move(call)](const std::vector<GiftPopClass>& rows) {
        if (!StillHome(arrival, kRookiePanel)) return;
        // The row comes from stored data and may not fit the loaded table, so it is checked before
        // indexing.
        const int index = HomeGiftService::Instance().RookieIndex();
        if (index < 0 || index >= static_cast<int>(rows.size())) {
          engine::Log::Error("HomeGiftController.OpenRookieGift: starter pack row " +
                             std::to_string(index) + " is not in the table; not opened");
          return;
        }
        UIMananger::Instance().ShowByName(kRookiePanel, call, {rows[index]});
      });
}

namespace {

// A missing discount counts as 0. Text that stof cannot read, or a number out of range, throws;
// the catch keeps v at 0, so the button still gets a value.
void Rebate(const GiftPopClass& row, const std::function<void(float)>& call) {
  if (!call) return;
  float v = 0;
  try {
    v = std::stof(row.Discount.value_or("0"));
  } catch (const std::exception&) {
    engine::Log::Error("HomeGiftController: the discount \"" + row.Discount.value_or("") +
                       "\" is not a number; 0 shown");
  }
  call(v);
}

std::string Countdown(int64_t remaining) {
  return remaining <= 0 ? std::string("00:00") : ToolUtil::Instance().StrTime(remaining);
}

}  // namespace

void HomeGiftController::GetWeekRebate(std::function<void(float)> call) {
  GetWeekConfig([call = std::move(call)](const GiftPopClass& row) { Rebate(row, call); });
}

void HomeGiftController::GetSpecialOfferRebate(std::function<void(float)> call) {
  GetSpecialOfferConfig([call = std::move(call)](const std::vector<GiftPopClass>& rows) {
    Rebate(rows.back(), call);
  });
}

void HomeGiftController::GetRookieRebate(std::function<void(float)> call) {
  GetRookieConfig([call = std::move(call)](const std::vector<GiftPopClass>& rows) {
    const int index = HomeGiftService::Instance().RookieIndex();
    // With a stored row outside the table, `call` is not run and the caller hears nothing.
    if (index >= 0 && index < static_cast<int>(rows.size())) Rebate(rows[index], call);
  });
}

std::string HomeGiftController::GetWeekTime() {
  const DateTime today = DeviceClock::LocalNow();
  const DateTime end = today.Date().AddDays(7 - today.DayOfWeek()).AddSeconds(86399);
  engine::Log::Info("====GetWeekTime=====" + std::to_string(end.DayOfWeek()));
  return Countdown(TimeUtil::ConvertUnixS(end) - DeviceNow());
}

std::string HomeGiftController::GetSpecialTime() {
  return Countdown(HomeGiftService::Instance().SpecialOfferTime() + SpecialOfferTime - DeviceNow());
}

std::string HomeGiftController::GetRookieTime() {
  HomeGiftService& s = HomeGiftService::Instance();
  const int64_t now = DeviceNow();
  // A start time never stored is 0, which leaves nothing remaining, so the first call opens the
  // first window.
  const int64_t remaining = s.RookieTime() + RookieTime - now;
  if (remaining > 0) return ToolUtil::Instance().StrTime(remaining);
  // The pack moves on only once row 0 has been granted; until then the same row gets a fresh
  // window. With five rows loaded, row 4 is followed by row 1, so the wrap skips row 0.
  if (s.RookieFirst()) {
    const int next = s.RookieIndex() + 1;
    s.SetRookieIndex(rookie_ && next < static_cast<int>(rookie_->size()) ? next : 1);
  }
  s.SetRookieTime(now);
  return ToolUtil::Instance().StrTime(RookieTime);
}

// The reward list is emptied first so that the pop-up shows this pack alone. Each item is credited
// by its id, with ids not named here going to the bag, and is listed in the same pass. A row
// without items still swaps `panel` for the reward pop-up.
void HomeGiftController::Grant(const GiftPopClass& row, const char* panel) {
  RewardController& reward = RewardController::Instance();
  reward.ClearRewardList();
  GameUserService& user = GameUserService::Instance();
  for (const PropsClass& item : row.PropsClass.value_or(std::vector<PropsClass>{})) {
    if (item.PropsId == 10000)
      user.AddCoin(item.PropsNum, "金币礼包奖励");
    else if (item.PropsId == 10005)
      TimeUtil::AddFreeEnergyTime(item.PropsNum);
    else if (item.PropsId == 10006)
      user.AddEnergy(item.PropsNum, "金币礼包奖励");
    else
      BagService::Instance().AddPropsNum(item.PropsId, item.PropsNum);
    reward.AddToLevelOrHome(item);
  }
  reward.AddRewardCall([] {});
  HomeActController::Instance().RefreshHomeBtn();
  UIMananger::Instance().HideByName(panel);
  UIMananger::Instance().ShowByName("UIReward");
  user.SynCacheData();
  BagService::Instance().SynCacheData();
}

void HomeGiftController::SeendWeekRward(int type) {
  (void)type;  // the panels always pass 0
  GetWeekConfig([this](const GiftPopClass& row) {
    Grant(row, kWeekPanel);
    // CheckWeek wants a stored key smaller than the current one, so storing the current key
    // withdraws the offer.
    HomeGiftService::Instance().SetBuyWeekTime(WeekKey(DeviceClock::LocalNow()));
  });
}

void HomeGiftController::SeendSpecialOfferRward(int index, int type) {
  (void)type;
  GetSpecialOfferConfig([this, index](const std::vector<GiftPopClass>& rows) {
    // Shop index 29 is row 0 and 32 is row 3.
    const int row = index - 29;
    if (row < 0 || row >= static_cast<int>(rows.size())) {
      engine::Log::Error("HomeGiftController.SeendSpecialOfferRward: shop index " +
                         std::to_string(index) + " has no row; nothing granted");
      return;
    }
    Grant(rows[row], kSpecialPanel);
    // A close time above 0 ends the offer inside its running window and starts the gap before the
    // next one.
    HomeGiftService::Instance().SetSpecialOfferCloseTime(DeviceNow());
  });
}

void HomeGiftController::SeendRookieRward(int index, int type, std::function<void()> call) {
  (void)type;
  GetRookieConfig([this, index, call = std::move(call)](const std::vector<GiftPopClass>& rows) {
    const int row = index - 24;
    if (row < 0 || row >= static_cast<int>(rows.size())) {
      engine::Log::Error("HomeGiftController.SeendRookieRward: shop index " +
                         std::to_string(index) + " has no row; nothing granted");
      return;
    }
    Grant(rows[row], kRookiePanel);
    HomeGiftService& s = HomeGiftService::Instance();
    // Granting row 0 is what lets GetRookieTime move to other rows when a window runs out.
    if (row == 0) s.SetRookieFirst(true);
    // The next row follows the stored one, not the row just granted, and wraps to 1. The new start
    // time gives it a full window.
    const int next = s.RookieIndex() + 1;
    s.SetRookieIndex(next < static_cast<int>(rows.size()) ? next : 1);
    s.SetRookieTime(DeviceNow());
    if (call) call();
  });
}

// Only this object's own state is cleared; times and rows held by HomeGiftService stay as they
// are.
void HomeGiftController::ResetForTests() {
  week_.reset();
  rookie_.reset();
  special_.reset();
  back_alert_time_ = 0;
  type_ = 0;
  hold_arrival_ = false;
  warned_.clear();
  broken_.clear();
}

}  // namespace brelm
