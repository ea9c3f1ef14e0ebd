/*
 * Raises the level's PlaceMax by one, up to kMaxPlace, and then tells the tray, if there is one.
 */
#include "src/Script/UIScript/level/UIAddCollectPos.h"

#include "src/level/LevelFinishController.h"
#include "src/level/board/GameFinish.h"

namespace brelm {

void UIAddCollectPos::Grant() {
  LevelFinishController& finish = LevelFinishController::Instance();
  if (finish.PlaceMax >= kMaxPlace) return;
  ++finish.PlaceMax;
  if (GameFinish* tray = finish.GameFinishRef.Get()) tray->ReflashAddPos();
}

}  // namespace brelm
