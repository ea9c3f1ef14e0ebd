#pragma once
// The trophy cup's rules card, shown over the cup on the first visit.
#include <string>

#include "src/Script/UIScript/events/UIEventIntro.h"

namespace brelm {

class UITrophyDetails : public UIEventIntro {
 public:
  static constexpr const char* kName = "UITrophyDetails";
  std::string TypeName() const override { return kName; }

 protected:
  int32_t EventType() const override { return 0; }
  std::string Describe() const override { return "每通关一关获得奖杯，活动结束时按奖杯数排名领取奖励。"; }
  std::string StartLabel() const override { return "知道了"; }
};

}  // namespace brelm
