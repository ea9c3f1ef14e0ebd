#pragma once
// The trophy cup's card: the cup's countdown and a button into the next level; its rules open over it on the first visit.
#include <string>

#include "src/Script/UIScript/events/UIEventIntro.h"

namespace brelm {

class UITrophy : public UIEventIntro {
 public:
  static constexpr const char* kName = "UITrophy";
  std::string TypeName() const override { return kName; }

 protected:
  int32_t EventType() const override { return 1; }
  std::string Describe() const override { return "通关收集奖杯以获得惊人奖励！"; }

};

}  // namespace brelm
