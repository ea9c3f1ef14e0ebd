#include "src/Script/UIScript/level/UIAdGlod.h"

#include "src/data/service/GameUserService.h"
#include "src/level/LevelController.h"

namespace brelm {

void UIAdGlod::Grant() {
  // Cleared before the coins arrive, so the coin change already hides the level's button.
  LevelController::Instance().IsShowAdGlod = false;
  GameUserService::Instance().AddCoin(kRewardGold, "");
}

}  // namespace brelm
