#pragma once
// Driving the tutorials as a player would: find the overlay on screen, wait until it takes its
// ending tap, and tap through the event system (hit tests and all) at a point the overlay
// gives: its mask, its lifted control, or the lit hole of the first-level tutorial.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/events.h"
#include "src/Script/UIScript/level/UIGuideBase.h"
#include "src/data/service/ActivityService.h"
#include "src/level/flow/LevelGuideLv1.h"
#include "src/level/LevelFinishController.h"
#include "src/level/board/GameItem.h"
#include "src/ui/ImageMask.h"
#include "tests/src/levelscreens/level_taps.h"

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

inline int Step() { return ActivityService::Instance().GuideID(); }

// The overlay of `step`, shown, armed and done typing; null (with a line saying what is on
// screen) when it does not come within `limit` seconds.
inline UIGuideBase* ReadyOverlay(int step, double limit = 10) {
  UIGuideBase* shown = nullptr;
  testing::AdvanceUntil([&] {
    shown = ShownOverlay();
    return shown && Step() == step && Armed(shown->UpMaskBtn) &&
           (!shown->Typed() || shown->AllStr.empty() ||
            (shown->DesText && shown->DesText->text() == shown->AllStr));
  }, limit);
  if (shown && Step() == step) return shown;
  std::fprintf(stderr, "no ready overlay for step %d: step %d, overlay %s\n", step, Step(),
               shown ? shown->gameObject()->name().c_str() : "none");
  return nullptr;
}

// The first-level tutorial at `step`, its dialogue (if any) armed.
inline LevelGuideLv1* ReadyFirstLevel(int step, double limit = 10) {
  LevelGuideLv1* g = nullptr;
  testing::AdvanceUntil([&] {
    g = ShownFirstLevel();
    if (!g || Step() != step) return false;
    const bool talking = g->Container && g->Container->activeSelf();
    return !talking || (Armed(g->UpMaskBtn) && g->DesText && g->DesText->text() == g->AllStr);
  }, limit);
  return g && Step() == step ? g : nullptr;
}

// One tap of the first-level tutorial: the mask while a dialogue is armed, else inside the lit
// hole: its middle while it lies on one tile, a free tile inside it while it lights the board.
inline bool TapFirstLevel(std::vector<int>& seen) {
  LevelGuideLv1* g = ShownFirstLevel();
  if (!g) return false;
  if (seen.empty() || seen.back() != Step()) seen.push_back(Step());
  if (g->Container && g->Container->activeSelf()) {
    if (!Armed(g->UpMaskBtn)) return false;
    Tap(guidetest::MaskPoint());
    return true;
  }
  engine::Vec2 lo, hi;
  if (!guidetest::Hole(g, lo, hi)) return false;
  LevelFinishController& tray = LevelFinishController::Instance();
  if (!tray.PlaceComp || tray.FinishState != 0) return false;
  if (hi.x - lo.x < 300) {
    Tap({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2});
    return true;
  }
  GameItem* pick = testing::TileTowardATriple();
  if (!pick) return false;
  const engine::Vec2 c = Centre(pick->transform());
  if (c.x < lo.x || c.x > hi.x || c.y < lo.y || c.y > hi.y) return false;
  Tap(c);
  return true;
}

}  // namespace brelm::guidetest
