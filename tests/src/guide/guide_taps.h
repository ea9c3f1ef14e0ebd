#pragma once
// Driving the tutorials as a player would: find the overlay on screen, wait until it takes its
// ending tap, and tap through the event system (hit tests and all) at a point the overlay
// gives: its mask, its lifted control, or the lit hole of the first-level tutorial.
#include <string>

#include "engine/core/core.h"
#include "engine/ui/events.h"
#include "src/Script/UIScript/level/UIGuideBase.h"
#include "src/data/service/ActivityService.h"
#include "src/level/flow/LevelGuideLv1.h"
#include "src/ui/ImageMask.h"

namespace brelm::guidetest {

// The overlay on screen, or null.
inline UIGuideBase* ShownOverlay() {
  for (UIGuideBase* g : engine::FindObjectsOfType<UIGuideBase>())
    if (g->gameObject()->activeInHierarchy()) return g;
  return nullptr;
}

inline LevelGuideLv1* ShownFirstLevel() {
  for (LevelGuideLv1* g : engine::FindObjectsOfType<LevelGuideLv1>())
    if (g->gameObject()->activeInHierarchy()) return g;
  return nullptr;
}

// The overlay has armed: its early-tap blocker is gone.
inline bool Armed(const engine::Handle<engine::GameObject>& upMask) {
  return upMask && !upMask->activeSelf();
}

inline engine::Vec2 Centre(engine::RectTransform* rt) {
  const engine::Rect r = rt->rect();
  return rt->LocalToWorld({r.x + r.width / 2, r.y + r.height / 2});
}

inline void Tap(engine::Vec2 p) {
  engine::EventSystem::Get().PointerDown(p);
  engine::EventSystem::Get().PointerUp(p);
}

// A point on the mask away from every lifted control: the middle of the screen's left edge.
inline engine::Vec2 MaskPoint() { return {30, 960}; }

// The lit hole of the first-level tutorial in world units (lower-left, upper-right), from the
// overlay's own dim layer; false when no hole shows.
inline bool Hole(LevelGuideLv1* g, engine::Vec2& lo, engine::Vec2& hi) {
  ImageMask* m = g ? g->HoleMask.Get() : nullptr;
  if (!m || !m->gameObject()->activeInHierarchy() || !m->inner_trans) return false;
  lo = m->transform()->LocalToWorld(m->inner_lb);
  hi = m->transform()->LocalToWorld(m->inner_rt);
  return true;
}

}  // namespace brelm::guidetest
