#include "src/shop/PaySendAward.h"

#include <map>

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
  if (achi.IsDayOnceTrack(event)) return;
  achi.AddDayOnceTrack(event);
  Fire(event);
}

}  // namespace

std::string PaySendAward::Token(const std::string& event) {
  static const std::map<std::string, std::string> kTokens = {
      {"reward_viedo_click_total_event", "rv7c2t"}, {"reward_comp_event", "rc4m8e"},
      {"reward_comp_user", "rc9u3s"},               {"reward_event", "rw2e6v"},
      {"reward_user", "rw5u1r"},                    {"reward_viedo_1_event", "rv1k9a"},
      {"reward_viedo_3_event", "rv3p4b"},           {"reward_viedo_5_event", "rv5d7c"},
      {"reward_viedo_7_event", "rv7h2d"},           {"reward_viedo_10_event", "rvx0e5"},
      {"reward_viedo_20_event", "rvk20f"},
  };
  auto it = kTokens.find(event);
  return it == kTokens.end() ? std::string() : it->second;
}

void PaySendAward::VideoBefore() {
  Fire("reward_viedo_click_total_event");
  Fire("reward_comp_event");
  FireDayOnce("reward_comp_user");
}

void PaySendAward::AddVideoData() {
  AchiService& achi = AchiService::Instance();
  achi.AddEveryDayADNum();
  ZoltAPI::UserAdd("ad_num", 1);
  Fire("reward_event");
  FireDayOnce("reward_user");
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
