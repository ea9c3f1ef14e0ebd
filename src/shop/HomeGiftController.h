#pragma once
// The three offers of the home screen (starter pack, special offer, weekly pack): whether each
// is on offer, the arrival pop-up that picks at most one of them in rotation, and the opening of
// their panels, the countdowns and discounts the buttons show, and the grants. An offer whose
// panel the registry does not list is never on offer, nor one whose stored times are implausible
// (a damaged record: logged once, left as it is).
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "src/Script/Config/model/GiftPopClass.h"
#include "src/app/DateTime.h"
#include "src/app/BaseController.h"

namespace brelm {

class UIPanel;

class HomeGiftController : public BaseController<HomeGiftController> {
 public:
  static constexpr const char* kWeekPanel = "UIWeekGift";
  static constexpr const char* kSpecialPanel = "UISpecialOffer";
  static constexpr const char* kRookiePanel = "UIRookieGif";
  static constexpr const char* kWeekTable = "Assets/Config/JsonCnf/giftpop/WeekGift.json";
  static constexpr const char* kSpecialTable =
      "Assets/Config/JsonCnf/giftpop/SpecialOfferGift.json";
  static constexpr const char* kRookieTable = "Assets/Config/JsonCnf/giftpop/RookieGift.json";

  static constexpr int WeeekLv = 15;
  static constexpr int SpecialOfferLv = 10;
  static constexpr int RookieLv = 8;
  static constexpr int SpecialOfferTime = 259200;
  static constexpr int SpecialOfferSpaceTime = 259200;
  static constexpr int RookieTime = 86400;
  static constexpr int AlertSpae = 180;

  using Opened = std::function<void(UIPanel*)>;

  // Pops at most one offer; `call` hears true just before one opens, false when none does.
  void AlertGift(std::function<void(bool)> call);
  bool CheckWeek();
  bool CheckSpecialOffer();
  bool CheckRookie();
  void OpenWeek(Opened call = {});
  void OpenSpecialOffer(Opened call = {});
  void OpenRookieGift(Opened call = {});

  void GetWeekConfig(std::function<void(const GiftPopClass&)> call);
  void GetSpecialOfferConfig(std::function<void(const std::vector<GiftPopClass>&)> call);
  void GetRookieConfig(std::function<void(const std::vector<GiftPopClass>&)> call);

  // Discount fractions: weekly row 0, the last special-offer row, starter row RookieIndex.
  void GetWeekRebate(std::function<void(float)> call);
  void GetSpecialOfferRebate(std::function<void(float)> call);
  void GetRookieRebate(std::function<void(float)> call);
  // Countdown texts. GetRookieTime also moves the starter pack on when its window has run out.
  std::string GetWeekTime();
  std::string GetSpecialTime();
  std::string GetRookieTime();
  // Grants with the reward pop-up and moves the offer on. `index` is the shop index (29 to 32,
  // 24 to 28); `call` runs once the starter offer has moved on.
  void SeendWeekRward(int type);
  void SeendSpecialOfferRward(int index, int type);
  void SeendRookieRward(int index, int type, std::function<void()> call = {});

  // The week key of a date: the Sunday that ends its weekend, written yyyyMMdd.
  static int32_t WeekKey(const DateTime& today);
  // The rotation position: 0 after a starter-pack pop-up, 1 after a special offer, 2 after
  // a weekly pack.
  int Rotation() const { return type_; }
  // Tests: a new run (rotation, spacing, tables and warnings forgotten).
  void ResetForTests();
  // Tests and golden shots of other screens: no offer pops up by itself on arrival.
  void HoldArrivalOffers(bool hold) { hold_arrival_ = hold; }

 private:
  friend class Singleton<HomeGiftController>;
  HomeGiftController() = default;
  // The offer's panel is in the panel registry; logs once per panel and run when it is not.
  bool Listed(const char* panel);
  static int64_t DeviceNow();
  void StartSpecialWindow();
  // False (logged once) when a stored time is too far from the device clock to be real.
  bool Plausible(const char* field, int64_t stored, int64_t now);
  void Grant(const GiftPopClass& row, const char* panel);
  // An arrival pop-up opens only while the home screen is still on top.
  static bool StillHome(bool arrival, const char* panel);
  bool arrival_ = false;
  void LoadTable(const char* address, const char* error,
                 std::optional<std::vector<GiftPopClass>>& slot,
                 std::function<void(const std::vector<GiftPopClass>&)> call);

  std::optional<std::vector<GiftPopClass>> week_;
  std::optional<std::vector<GiftPopClass>> rookie_;
  std::optional<std::vector<GiftPopClass>> special_;
  int64_t back_alert_time_ = 0;
  int type_ = 0;
  bool hold_arrival_ = false;
  std::set<std::string> warned_;
  // Tables found missing or broken this run: their offers stay away.
  std::set<std::string> broken_;
};

}  // namespace brelm
