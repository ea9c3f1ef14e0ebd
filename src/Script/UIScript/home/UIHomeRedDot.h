#pragma once
// The red dots of the home page's event buttons and of the area button. When it is created it
// becomes the home controller's red-dot refresh; each refresh asks every event whether its dot
// shows, and each dot changes when its answer comes (some answer after a server reply).
//
// Template fields: "CollectRedDot", "PassportRedDot", "TreasureRedDot", "RoadRaceRedDot",
// "PlantRedDot", "AreaRedDot", "AreaDefault", "AreaUnlock" (objects).
#include <functional>
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"

namespace brelm {

class UIHomeRedDot : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "UIHomeRedDot";

  engine::Handle<engine::GameObject> CollectRedDot;
  engine::Handle<engine::GameObject> PassportRedDot;
  engine::Handle<engine::GameObject> TreasureRedDot;
  engine::Handle<engine::GameObject> RoadRaceRedDot;
  engine::Handle<engine::GameObject> PlantRedDot;
  engine::Handle<engine::GameObject> AreaRedDot;
  engine::Handle<engine::GameObject> AreaDefault;
  engine::Handle<engine::GameObject> AreaUnlock;

  // Whether an item of the current area is affordable; installed by the estate rules. Until
  // then the area button shows its plain face.
  static inline std::function<void(std::function<void(bool)>)> JudgeAreaRedDot;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void RefreshRedDot();

 protected:
  void Awake() override;
};

}  // namespace brelm
