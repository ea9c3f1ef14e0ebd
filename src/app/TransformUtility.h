#pragma once
// Conversions between world, screen and rectangle coordinates. The UI has no camera: world space
// is the root canvas's design units, and screen points are pixels from the lower left.
#include "engine/core/core.h"
#include "src/app/Singleton.h"

namespace brelm {

class TransformUtility : public Singleton<TransformUtility> {
 public:
  static engine::Vec2 WorldToScreen(engine::Vec3 world);
  // The world point under a screen point, on the rectangle's plane; true when it hits the plane
  // (always, as every rectangle lies in the screen's plane).
  static bool ScreenToWorldRectangle(const engine::RectTransform* rect, engine::Vec2 screen,
                                     engine::Vec3& world);
  static bool ScreenToLocalRectangle(const engine::RectTransform* rect, engine::Vec2 screen,
                                     engine::Vec2& local);
};

}  // namespace brelm
