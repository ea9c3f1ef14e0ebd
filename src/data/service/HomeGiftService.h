#pragma once
// Timers and positions of the home screen's offers, stored under "HomeGiftData_" + the local
// data key; never pushed. A new player's record is written at its first change.
#include <cstdint>
#include <functional>
#include <string>

#include "src/data/model/HomeGift.h"
#include "src/data/service/BaseService.h"

namespace brelm {

class HomeGiftService : public BaseService<HomeGiftService, HomeGift> {
 public:
  static constexpr const char* kName = "HomeGiftService";
  static constexpr const char* kRecordName = "HomeGift";
  static constexpr const char* kKeyPrefix = "HomeGiftData_";

  std::string GetCacheDataKey() const override;

  void Init(const std::function<void(const HomeGift&)>& call);

  // Getters answer 0 (false) without a record; setters then change nothing.
  int32_t BuyWeekTime() const;
  void SetBuyWeekTime(int32_t value);
  int32_t RookieIndex() const;
  void SetRookieIndex(int32_t value);
  bool RookieFirst() const;
  void SetRookieFirst(bool value);
  int64_t RookieTime() const;
  void SetRookieTime(int64_t value);
  int64_t SpecialOfferTime() const;
  void SetSpecialOfferTime(int64_t value);
  int64_t SpecialOfferCloseTime() const;
  void SetSpecialOfferCloseTime(int64_t value);

 private:
  template <class M, class V>
  void Put(M HomeGift::*member, V value) {
    if (!CacheData) return;
    (*CacheData).*member = value;
    SaveCacheData();
  }
  template <class M>
  M Read(M HomeGift::*member) const {
    return CacheData ? (*CacheData).*member : M{};
  }
};

}  // namespace brelm
