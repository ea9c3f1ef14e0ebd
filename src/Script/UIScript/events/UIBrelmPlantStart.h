#pragma once
// Plant growth's introduction and end card: while the event runs its button starts a level;
// once closed or ended both buttons lead to the plant, whose close claims every open box.
#include <string>

#include "src/Script/UIScript/events/UIEventIntro.h"

namespace brelm {

class UIBrelmPlantStart : public UIEventIntro {
 public:
  static constexpr const char* kName = "UIBrelmPlantStart";
  std::string TypeName() const override { return kName; }

  void OnClickStart() override;
  void OnClickClose() override;
  void RefreshTime() override;

 protected:
  int32_t EventType() const override { return 5; }
  std::string Describe() const override { return "通关收集水滴让植物生长并获得丰厚奖励！"; }
};

}  // namespace brelm
