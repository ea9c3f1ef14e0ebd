#pragma once
// The trophy cup's start and end card: while the cup runs it only closes; after the end its
// button (and its close) open the ranking, whose close claims the reward.
#include <string>

#include "src/Script/UIScript/events/UIEventIntro.h"

namespace brelm {

class UITrophyStart : public UIEventIntro {
 public:
  static constexpr const char* kName = "UITrophyStart";
  std::string TypeName() const override { return kName; }

  void OnClickStart() override;
  void OnClickClose() override;
  void RefreshTime() override;

 protected:
  int32_t EventType() const override { return 1; }
  std::string Describe() const override { return "通关收集奖杯以获得惊人奖励！"; }
};

}  // namespace brelm
