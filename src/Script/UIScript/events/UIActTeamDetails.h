#pragma once
// The team badge event's introduction, start and end card. With a team both buttons follow the
// event's start routing (a level while it runs, the ranking once it is over); without one the
// start button leads to the page of teams.
#include <string>

#include "src/Script/UIScript/events/UIEventIntro.h"

namespace brelm {

class UIActTeamDetails : public UIEventIntro {
 public:
  static constexpr const char* kName = "UIActTeamDetails";
  std::string TypeName() const override { return kName; }
  void OnClickStart() override;
  void OnClickClose() override;
  // Only the time decides here, not the entry's closed flag.
  void RefreshTime() override;

 protected:
  int32_t EventType() const override { return 3; }
  std::string Describe() const override { return "通关关卡以收集Brelm徽章并作为一个团队竞争以获得惊人的奖励！"; }
  std::string StartLabel() const override;
};

}  // namespace brelm
