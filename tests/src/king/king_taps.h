#pragma once
// Playing a king level through the real screens: open the entry panel by its registry name,
// start, wait for the dealt king board, and play it by reading the faces of the free tiles.
// Shared by the king flow test and the golden-image tool.
#include <climits>
#include <map>
#include <vector>

#include "engine/core/core.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/SaveKingModel.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/board/GameItem.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tests/src/outcome_fail/fail_taps.h"

namespace brelm::testing {

// The king screen is on top with its board built and every tile landed.
inline bool KingBoardDealt() { return BoardDealtOn("UILevelKing"); }

// Today's king level set to level `level` of grade `grade` with `tries` left, king unlocked.
inline void SetKingDay(int grade, int level, int tries) {
  ActivityService::Instance().SetIsUnlockSaveKing(true);
  SaveKingModel& king = SaveKingModel::Instance();
  king.SetLevelGrade(grade);
  king.SetLevel(level);
  king.SetToDayCount(tries);
}

// From the home screen: the entry panel, its start button, then a dealt king board.
inline bool StartKingLevel(double limit = 20) {
  UIMananger::Instance().ShowByName("UISaveKing");
  if (!AdvanceUntil([] { return TapOn("UISaveKing", "StartBtn"); }, limit)) return false;
  return AdvanceUntil(KingBoardDealt, limit);
}

// One tap toward clearing the board: a face whose free tiles complete a triple with the tray
// first, the nearest to complete among them. False when the tray is moving or nothing is free.
inline bool TapTowardClear() {
  LevelFinishController& tray = LevelFinishController::Instance();
  if (tray.FinishState != 0 || !tray.PlaceComp) return false;
  std::map<int, int> inTray;
  for (GameItem* t : tray.PlaceItems()) ++inTray[t->Target.Id];
  std::map<int, std::vector<GameItem*>> free;
  for (GameItem* t : engine::FindObjectsOfType<GameItem>())
    if (t->Registered() && !t->MaskOn() && t->IsInitFinish && t->Target.Id != 0)
      free[t->Target.Id].push_back(t);
  GameItem* pick = nullptr;
  int best = INT_MIN;
  const int room = 7 - tray.GetplaceCount();
  for (auto& [id, tiles] : free) {
    const int need = 3 - inTray[id];
    const bool completes = static_cast<int>(tiles.size()) >= need;
    // While the tray fills up, a face that cannot complete is the last resort.
    const int score = (completes ? 100 : (room <= 2 ? -100 : 0)) - need * 10 +
                      static_cast<int>(tiles.size());
    if (score > best) best = score, pick = tiles.front();
  }
  if (!pick) return false;
  pick->Button->onClick.Invoke();
  return true;
}

}  // namespace brelm::testing
