#include "src/shop/HomeGiftController.h"

#include <utility>

#include "engine/platform/log.h"
#include "src/app/DeviceClock.h"
#include "src/app/ResManager.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/HomeGiftService.h"

namespace brelm {

bool HomeGiftController::Listed(const char* panel) {
  UIMananger& ui = UIMananger::Instance();
  if (ui.Created(panel) || ui.PanlePath.count(panel)) return true;
  if (warned_.insert(panel).second)
    engine::Log::Warning(std::string("HomeGiftController: ") + panel +
                         " is not in the panel registry yet; that offer is not on offer");
  return false;
}

int64_t HomeGiftController::DeviceNow() {
  return TimeUtil::ConvertUnixS(DeviceClock::LocalNow());
}

int32_t HomeGiftController::WeekKey(const DateTime& today) {
  const DateTime sunday = today.Date().AddDays(7 - today.DayOfWeek());
  return sunday.Year() * 10000 + sunday.Month() * 100 + sunday.Day();
}

void HomeGiftController::AlertGift(std::function<void(bool)> call) {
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
  switch (pick) {
    case Pick::Week: OpenWeek(); break;
    case Pick::Special: OpenSpecialOffer(); break;
    default: OpenRookieGift(); break;
  }
}

bool HomeGiftController::CheckWeek() {
  if (GameUserService::Instance().Lv() < WeeekLv) return false;
  if (!Listed(kWeekPanel)) return false;
  const DateTime today = DeviceClock::LocalNow();
  const int d = today.DayOfWeek();
  return HomeGiftService::Instance().BuyWeekTime() < WeekKey(today) && (d == 6 || d == 0);
}

void HomeGiftController::StartSpecialWindow() {
  HomeGiftService& s = HomeGiftService::Instance();
  s.SetSpecialOfferTime(TimeUtil::ConvertUnixS(DeviceClock::LocalNow().Date()));
  s.SetSpecialOfferCloseTime(0);
}

bool HomeGiftController::CheckSpecialOffer() {
  if (GameUserService::Instance().Lv() < SpecialOfferLv) return false;
  if (!Listed(kSpecialPanel)) return false;
  HomeGiftService& s = HomeGiftService::Instance();
  if (s.SpecialOfferTime() == 0) StartSpecialWindow();
  const int64_t now = DeviceNow();
  if (now - s.SpecialOfferTime() < SpecialOfferTime) return s.SpecialOfferCloseTime() <= 0;
  if (s.SpecialOfferCloseTime() == 0) s.SetSpecialOfferCloseTime(s.SpecialOfferTime() + SpecialOfferTime);
  if (now - s.SpecialOfferCloseTime() <= SpecialOfferSpaceTime) return false;
  StartSpecialWindow();
  return true;
}

bool HomeGiftController::CheckRookie() {
  return GameUserService::Instance().Lv() > RookieLv && Listed(kRookiePanel);
}

void HomeGiftController::LoadTable(const char* address, const char* error,
                                   std::optional<std::vector<GiftPopClass>>& slot,
                                   std::function<void(const std::vector<GiftPopClass>&)> call) {
  if (slot && !slot->empty()) {
    if (call) call(*slot);
    return;
  }
  ResManager::Instance().LoadJson<std::vector<GiftPopClass>>(
      address,
      [&slot, error, call = std::move(call)](const std::vector<GiftPopClass>& rows) {
        if (rows.empty()) {
          engine::Log::Error(error);
          return;
        }
        slot = rows;
        if (call) call(*slot);
      },
      ResLoadType::ADDRESS_ABLES);
}

void HomeGiftController::GetWeekConfig(std::function<void(const GiftPopClass&)> call) {
  LoadTable(kWeekTable, "周礼包配置表错误！！！！", week_,
            [call = std::move(call)](const std::vector<GiftPopClass>& rows) {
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
  GetWeekConfig([call = std::move(call)](const GiftPopClass& row) {
    UIMananger::Instance().ShowByName(kWeekPanel, call, {row});
  });
}

void HomeGiftController::OpenSpecialOffer(Opened call) {
  if (!Listed(kSpecialPanel)) return;
  GetSpecialOfferConfig([call = std::move(call)](const std::vector<GiftPopClass>& rows) {
    UIMananger::Instance().ShowByName(kSpecialPanel, call, {rows});
  });
}

void HomeGiftController::OpenRookieGift(Opened call) {
  if (!Listed(kRookiePanel)) return;
  GetRookieConfig([call = std::move(call)](const std::vector<GiftPopClass>& rows) {
    const int index = HomeGiftService::Instance().RookieIndex();
    if (index < 0 || index >= static_cast<int>(rows.size())) {
      engine::Log::Error("HomeGiftController.OpenRookieGift: starter pack row " +
                         std::to_string(index) + " is not in the table; not opened");
      return;
    }
    UIMananger::Instance().ShowByName(kRookiePanel, call, {rows[index]});
  });
}

void HomeGiftController::ResetForTests() {
  week_.reset();
  rookie_.reset();
  special_.reset();
  back_alert_time_ = 0;
  type_ = 0;
  warned_.clear();
}

}  // namespace brelm
