#pragma once
// The plant growth event's card: the event's countdown and a button into the next level.
#include <string>

#include "src/Script/UIScript/events/UIEventIntro.h"

namespace brelm {

class UIBrelmPlant : public UIEventIntro {
 public:
  static constexpr const char* kName = "UIBrelmPlant";
  std::string TypeName() const override { return kName; }

 protected:
  int32_t EventType() const override { return 5; }
  std::string Describe() const override { return "通关收集水滴让植物生长并获得丰厚奖励！"; }

};

}  // namespace brelm
