#pragma once
// The team badge event's introduction and start card.
#include <string>

#include "src/Script/UIScript/events/UIEventIntro.h"

namespace brelm {

class UIActTeamDetails : public UIEventIntro {
 public:
  static constexpr const char* kName = "UIActTeamDetails";
  std::string TypeName() const override { return kName; }
  // Without a team the button leads to the page of teams instead of a level.
  void OnClickStart() override;

 protected:
  int32_t EventType() const override { return 3; }
  std::string Describe() const override { return "通关关卡以收集Brelm徽章并作为一个团队竞争以获得惊人的奖励！"; }
  std::string StartLabel() const override;
};

}  // namespace brelm
