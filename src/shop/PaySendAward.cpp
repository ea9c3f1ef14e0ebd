/*
 * Sends the analytics events that surround a rewarded video. Install points the ad facade's two
 * hooks at VideoBefore and AddVideoData, and both report through Fire, which sends an event to two
 * trackers, or through FireDayOnce, which skips an event already on AchiService's once-a-day
 * record.
 */
#include "src/shop/PaySendAward.h"

#include "src/app/TrackUtil.h"
#include "src/data/backend/ZoltAPI.h"
#include "src/data/service/AchiService.h"
#include "src/shop/AdvertUtil.h"

namespace brelm {

namespace {

void Fire(const std::string& event) {
  TrackUtil::FireUpTrack(event);
  TrackUtil::AdUpTrack(event, PaySendAward::Token(event), "");
}

void FireDayOnce(const std::string& event) {
  AchiService& achi = AchiService::Instance();
  // The event is recorded before it is sent, so a second call that finds the record sends nothing.
  if (achi.IsDayOnceTrack(event)) return;
  achi.AddDayOnceTrack(event);
  Fire(event);
}

}  // namespace

std::string PaySendAward::Token(const std::string& event) {
  return TrackUtil::AttributionToken(event);
}

void PaySendAward::VideoBefore() {
  Fire("reward_viedo_click_total_event");
  Fire("reward_comp_event");
  FireDayOnce("reward_comp_user");
}

void PaySendAward::AddVideoData() {
  AchiService& achi = AchiService::Instance();
  // The day's count goes up before the switch below reads it, so the first video of the day is
  // seen as 1.
  achi.AddEveryDayADNum();
  ZoltAPI::UserAdd("ad_num", 1);
  Fire("reward_event");
  FireDayOnce("reward_user");
  // Milestones match the exact count: the third video sends the 3 event, while the fourth, or the
  // twenty-first, sends none.
  switch (achi.GetEveryDayADNum()) {
    case 1: Fire("reward_viedo_1_event"); break;
    case 3: Fire("reward_viedo_3_event"); break;
    case 5: Fire("reward_viedo_5_event"); break;
    case 7: Fire("reward_viedo_7_event"); break;
    case 10: Fire("reward_viedo_10_event"); break;
    case 20: Fire("reward_viedo_20_event"); break;
    default: break;
  }
}

void PaySendAward::Install() {
  AdvertUtil& ad = AdvertUtil::Instance();
  ad.VideoBeforeHook = &PaySendAward::VideoBefore;
  ad.AddVideoDataHook = &PaySendAward::AddVideoData;
}

}  // namespace brelm
