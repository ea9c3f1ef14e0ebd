#pragma once
// One plane of the flying race: climbs from the bottom of the track one step a counted level,
// at most seven steps on screen; its marker shows from seven steps on.
//
// Parts found by name: "Aircraft" (the plane's image and moving rectangle), "Img" (the marker),
// "Icon" (the player's city icon), "Name" (text).
#include <string>

#include "engine/core/core.h"
#include "src/data/model/Flying.h"

namespace brelm {

class UIActFlyItem : public engine::Component {
 public:
  static constexpr const char* kName = "UIActFlyItem";
  static constexpr const char* kOwnPlane = "Assets/UITexture/ActFly/ui_fx_bt.png";
  // Steps shown at most, and the count from which the marker shows.
  static constexpr int kShownSteps = 7;
  static constexpr float kMoveSeconds = 1.0f;

  float SubDistance = 600, TopPos = -600, BottomPos = 89, LittleHeight = 0;
  int Index = 0;

  std::string TypeName() const override { return kName; }
  // Back to the bottom, marker and icon hidden.
  void InitAircraftItem();
  // Names the plane and flies it to its step.
  void MoveAircraftItem(const Flying& fly);

  // Where a plane with `num` steps stands.
  static float PlaneY(int32_t num, float bottom, float step);
  static bool ShowMarker(int32_t num) { return num >= kShownSteps; }
};

}  // namespace brelm
