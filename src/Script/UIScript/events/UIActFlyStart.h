#pragma once
// The flying race's start card: the race's countdown and a button into the next level.
#include <string>

#include "src/Script/UIScript/events/UIEventIntro.h"

namespace brelm {

class UIActFlyStart : public UIEventIntro {
 public:
  static constexpr const char* kName = "UIActFlyStart";
  std::string TypeName() const override { return kName; }

 protected:
  int32_t EventType() const override { return 2; }
  std::string Describe() const override { return "通关关卡让飞机起飞来赢取惊人奖励！"; }

};

}  // namespace brelm
