/*
 * Holds the home offers' timers and positions in one record that Init loads and the getters and
 * setters then share. Init must run first, since a setter without a record is ignored. Every
 * setter goes through Put, which saves the whole record at once, so setting three fields writes it
 * three times.
 */
#include "src/data/service/HomeGiftService.h"

#include "src/app/PathUtil.h"

namespace brelm {

std::string HomeGiftService::GetCacheDataKey() const {
  return kKeyPrefix + PathUtil::LocalDataKey;
}

void HomeGiftService::Init(const std::function<void(const HomeGift&)>& call) {
  // Each call reads storage again and replaces the record in memory. A missing record starts from
  // the model's defaults.
  CacheData = GetCacheData<HomeGift>();
  if (!CacheData) CacheData.emplace();
  if (call) call(*CacheData);
}

int32_t HomeGiftService::BuyWeekTime() const {
  return Read(&HomeGift::buyWeekTime);
}
void HomeGiftService::SetBuyWeekTime(int32_t v) {
  Put(&HomeGift::buyWeekTime, v);
}
int32_t HomeGiftService::RookieIndex() const {
  return Read(&HomeGift::rookieIndex);
}
void HomeGiftService::SetRookieIndex(int32_t v) {
  Put(&HomeGift::rookieIndex, v);
}
// False can mean either a stored false or no record, so call Init before relying on it.
bool HomeGiftService::RookieFirst() const {
  return Read(&HomeGift::rookieFirst);
}
void HomeGiftService::SetRookieFirst(bool v) {
  Put(&HomeGift::rookieFirst, v);
}
int64_t HomeGiftService::RookieTime() const {
  return Read(&HomeGift::rookieTime);
}
void HomeGiftService::SetRookieTime(int64_t v) {
  Put(&HomeGift::rookieTime, v);
}
int64_t HomeGiftService::SpecialOfferTime() const {
  return Read(&HomeGift::specialOfferTime);
}
void HomeGiftService::SetSpecialOfferTime(int64_t v) {
  Put(&HomeGift::specialOfferTime, v);
}
int64_t HomeGiftService::SpecialOfferCloseTime() const {
  return Read(&HomeGift::specialOfferCloseTime);
}
void HomeGiftService::SetSpecialOfferCloseTime(int64_t v) {
  Put(&HomeGift::specialOfferCloseTime, v);
}

}  // namespace brelm
