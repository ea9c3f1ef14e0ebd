#pragma once
// The rewarded-video counters: analytics when a video is asked for and when one was watched to
// the end, with the day's milestones.
#include <string>

namespace brelm {

class PaySendAward {
 public:
  static void VideoBefore();
  static void AddVideoData();
  // The attribution token each event carries to the attribution hook.
  static std::string Token(const std::string& event);
  // Points the ad facade's video hooks here.
  static void Install();
};

}  // namespace brelm
