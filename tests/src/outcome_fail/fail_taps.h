#pragma once
// Losing a level through the real screens: from the boot, play to the dealt board, then tap free
// tiles without ever completing a triple until the tray is full and the first fail panel stands
// ready for taps. Shared by the fail-chain tests and the golden-image tool.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "src/app/UIMananger.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/board/GameContainer.h"
#include "src/level/board/GameItem.h"
#include "tests/src/levelscreens/level_taps.h"

namespace brelm::testing {

// One tap on a free tile whose face has fewer than two in the tray; false when none is free or
// the tray is still moving.
inline bool TapNonMatchingTile() {
  LevelController& level = LevelController::Instance();
  LevelFinishController& tray = LevelFinishController::Instance();
  if (tray.FinishState != 0 || !tray.PlaceComp || level.Layers.empty()) return false;
  for (GameContainer* c : engine::FindObjectsOfType<GameContainer>())
    if (c->Building()) return false;
  std::map<int, int> inTray;
  for (GameItem* t : tray.PlaceItems()) ++inTray[t->Target.Id];
  for (GameItem* t : engine::FindObjectsOfType<GameItem>()) {
    if (!t->Registered() || t->MaskOn() || !t->IsInitFinish || t->Target.Id == 0) continue;
    if (t->Target.Type != 0 || inTray[t->Target.Id] + 1 >= 3) continue;
    t->Button->onClick.Invoke();
    return true;
  }
  return false;
}

// The named panel is on top and its input mask is off.
inline bool PanelReady(const char* panel) {
  if (UIMananger::Instance().GetPeekUIPanel() != panel) return false;
  UIPanel* p = UIMananger::Instance().Created(panel);
  if (!p || !p->gameObject()->activeInHierarchy()) return false;
  engine::GameObject* mask = p->gameObject()->Find("UpMaskBtn");
  return !mask || !mask->activeSelf();
}

// Clicks the button `name` under `panel` once that panel is ready.
inline bool TapOn(const char* panel, const char* name) {
  if (!PanelReady(panel)) return false;
  UIPanel* p = UIMananger::Instance().Created(panel);
  engine::GameObject* obj = nullptr;
  std::vector<engine::GameObject*> open{p->gameObject()};
  while (!open.empty() && !obj) {
    engine::GameObject* o = open.back();
    open.pop_back();
    if (o->name() == name) obj = o;
    for (engine::GameObject* c : o->children()) open.push_back(c);
  }
  auto* b = obj ? obj->GetComponent<engine::Button>() : nullptr;
  if (!b || !b->IsInteractable()) return false;
  b->onClick.Invoke();
  return true;
}

// Taps until the level is lost (the tray full) and UIGameFail is ready; false on a timeout.
inline bool PlayToFullTray(double limit = 60) {
  if (!AdvanceUntil([] {
        if (LevelFinishController::Instance().FinishState == 2) return true;
        TapNonMatchingTile();
        return false;
      }, limit))
    return false;
  return AdvanceUntil([] { return PanelReady("UIGameFail"); }, limit);
}

}  // namespace brelm::testing
