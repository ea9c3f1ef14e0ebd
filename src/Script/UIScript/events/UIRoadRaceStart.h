#pragma once
// The road race's start and end card: with a team it leads into a level, without one to the page of teams.
#include <string>

#include "src/Script/UIScript/events/UIEventIntro.h"

namespace brelm {

class UIRoadRaceStart : public UIEventIntro {
 public:
  static constexpr const char* kName = "UIRoadRaceStart";
  std::string TypeName() const override { return kName; }
  // 1 when the player has a team, 0 without one; kept from the last opening that passed one.
  int StartUIIndex = 0;

  void OnEnter(const Params& param) override;
  void OnClickStart() override;
  // Hides the named panel and turns the home pager to the page of teams.
  static void GoToTeams(const std::string& panel);

 protected:
  int32_t EventType() const override { return 4; }
  std::string Describe() const override { return "团队通关收集汽油打开宝箱！"; }
  std::string StartLabel() const override { return StartUIIndex != 0 ? "开始" : "加入"; }
};

}  // namespace brelm
