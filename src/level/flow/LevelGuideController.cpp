/*
 * Chooses a booster step from the player's level and the tray, and stores it in ActivityService.
 * LevelInitGuide only writes the step, while LevelProps10003Guide acts in mid-level and so also
 * calls the subscribers.
 */
#include "src/level/flow/LevelGuideController.h"

#include "src/data/service/ActivityService.h"
#include "src/data/service/GameUserService.h"
#include "src/level/LevelFinishController.h"

namespace brelm {

void LevelGuideController::LevelInitGuide() {
  int step = 0;
  switch (GameUserService::Instance().Lv()) {
    case 2: step = 140; break;
    case 3: step = 150; break;
    case 4: step = 160; break;
    default: return;
  }
  // Written on every start of these levels, also when the step is already stored.
  ActivityService& activity = ActivityService::Instance();
  activity.SetGuideID(step);
  activity.SynCacheData();
}

void LevelGuideController::LevelProps10003Guide() {
  ActivityService& activity = ActivityService::Instance();
  if (activity.IsGuideProps10003()) return;
  if (GameUserService::Instance().Lv() < kUndoGuideLevel) return;
  if (LevelFinishController::Instance().GetplaceCount() < kUndoGuideTiles) return;
  // Flag and step are both written before the subscribers run, because they look up the stored
  // step.
  activity.SetIsGuideProps10003(true);
  activity.SetGuideID(170);
  activity.SynCacheData();
  ExecuteGuideCall();
}

}  // namespace brelm
