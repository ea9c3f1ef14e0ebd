/*
 * Converts points by one uniform scale between screen pixels and design units, so no camera is
 * involved.
 */
#include "src/app/TransformUtility.h"

#include "src/app/GameUtil.h"

namespace brelm {
namespace {
// The scale comes from the width alone and serves both axes: a screen twice DesignW wide gives 2,
// so world (10, 5) is pixel (20, 10).
float PixelsPerUnit() { return float(GameUtil::ScreenWidth()) / GameUtil::DesignW; }
}  // namespace

engine::Vec2 TransformUtility::WorldToScreen(engine::Vec3 world) {
  return engine::Vec2{world.x, world.y} * PixelsPerUnit();
}

bool TransformUtility::ScreenToWorldRectangle(const engine::RectTransform* rect,
                                              engine::Vec2 screen, engine::Vec3& world) {
  if (!rect) return false;
  engine::Vec2 d = screen * (1 / PixelsPerUnit());
  world = {d.x, d.y, rect->position().z};
  return true;
}

bool TransformUtility::ScreenToLocalRectangle(const engine::RectTransform* rect,
                                              engine::Vec2 screen, engine::Vec2& local) {
  if (!rect) return false;
  local = rect->WorldToLocal(screen * (1 / PixelsPerUnit()));
  return true;
}

}  // namespace brelm
