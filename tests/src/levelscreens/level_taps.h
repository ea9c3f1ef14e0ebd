#pragma once
// Driving the real screens from a test or a tool: tap a button by its object name once it reacts,
// tell when the board is dealt, and run the virtual clock from the home screen to a dealt level.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/widgets.h"
#include "src/app/GlobalUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/GameUserService.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/board/GameContainer.h"
#include "src/level/board/GameItem.h"

namespace brelm::testing {

// Clicks the named button once it is on screen and reacting, and `panel` is on top.
inline bool TapWhenReady(const char* name, const char* panel) {
  if (UIMananger::Instance().GetPeekUIPanel() != panel) return false;
  engine::GameObject* obj = engine::FindObject(name);
  auto* b = obj ? obj->GetComponent<engine::Button>() : nullptr;
  if (!b || !b->IsInteractable()) return false;
  // The start panel's input mask swallows taps for a fixed step after it opens.
  if (engine::GameObject* mask = engine::FindObject("UpMaskBtn"); mask && mask->activeInHierarchy())
    return false;
  b->onClick.Invoke();
  return true;
}

// `panel` is on top, no board container is still building and every tile has landed.
inline bool BoardDealtOn(const char* panel) {
  if (UIMananger::Instance().GetPeekUIPanel() != panel) return false;
  if (LevelController::Instance().Layers.empty()) return false;
  for (GameContainer* c : engine::FindObjectsOfType<GameContainer>())
    if (c->Building()) return false;
  auto tiles = engine::FindObjectsOfType<GameItem>();
  if (tiles.empty()) return false;
  for (GameItem* t : tiles)
    if (!t->IsInitFinish) return false;
  return true;
}

// The tiles a player can tap now (uncovered, landed, with a face), by face id; `trayOnly` leaves
// out the collectibles, which fly to the goal instead of the tray.
inline std::map<int, std::vector<GameItem*>> FreeTilesByFace(bool trayOnly = false) {
  std::map<int, std::vector<GameItem*>> free;
  for (GameItem* t : engine::FindObjectsOfType<GameItem>())
    if (t->Registered() && !t->MaskOn() && t->IsInitFinish && t->Target.Id != 0 &&
        (!trayOnly || t->Target.Type == 0))
      free[t->Target.Id].push_back(t);
  return free;
}

// The free tile closest to a triple with what the tray holds; collectibles first, they never
// fill the tray. Null when no tile is free.
inline GameItem* TileTowardATriple() {
  std::map<int, int> inTray;
  for (GameItem* t : LevelFinishController::Instance().PlaceItems()) ++inTray[t->Target.Id];
  GameItem* pick = nullptr;
  int best = -1;
  for (auto& [id, tiles] : FreeTilesByFace()) {
    int score = tiles.front()->Target.Type == 1 ? 100 : inTray[id] + int(tiles.size());
    if (score > best) best = score, pick = tiles.front();
  }
  return pick;
}
// The level screen's board is dealt.
inline bool BoardDealt() { return BoardDealtOn("UILevel"); }

// Virtual clock only: frames of 1/60 s until `done` answers true or `limit` seconds passed.
inline bool AdvanceUntil(const std::function<bool()>& done, double limit) {
  for (double t = 0; t < limit; t += 1.0 / 60) {
    if (done()) return true;
    engine::Loop::Get().Advance(1.0 / 60);
  }
  return done();
}

// One tap toward a win: the free face closest to a triple, collectibles first (they never fill
// the tray). False while the board is not ready for a tap.
inline bool TapTowardTriple() {
  LevelController& level = LevelController::Instance();
  LevelFinishController& tray = LevelFinishController::Instance();
  if (tray.FinishState != 0 || level.WinShown()) return false;
  for (GameContainer* c : engine::FindObjectsOfType<GameContainer>())
    if (c->Building()) return false;
  if (!tray.PlaceComp || level.Layers.empty()) return false;
  GameItem* pick = TileTowardATriple();
  if (!pick) return false;
  pick->Button->onClick.Invoke();
  return true;
}

// From the boot (after BootGame): the home screen's level button, then the start button, then a
// dealt board of `level`. The random draws are seeded just before the start tap, so the same
// seed deals the same faces. False when a step did not happen within `limit` seconds each.
inline bool PlayToDealtBoard(int level, uint32_t seed, double limit = 20) {
  bool lvSet = false;
  if (!AdvanceUntil([&] {
        if (!lvSet && GameUserService::Instance().Lv() > 0) {
          GameUserService::Instance().SetLv(level);
          lvSet = GameUserService::Instance().Lv() == level;
        }
        return lvSet && TapWhenReady("LevelBtn", "UIMainControl");
      }, limit))
    return false;
  if (!AdvanceUntil([&] {
        if (UIMananger::Instance().GetPeekUIPanel() != "UILevelTarget") return false;
        GlobalUtil::Seed(seed);
        return TapWhenReady("StartBtn", "UILevelTarget");
      }, limit))
    return false;
  return AdvanceUntil(BoardDealt, limit);
}

}  // namespace brelm::testing
