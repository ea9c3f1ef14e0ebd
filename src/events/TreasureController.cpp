#include "src/events/TreasureController.h"

#include <utility>

#include "src/app/ResManager.h"
#include "src/app/UIMananger.h"
#include "src/app/UnlockUtil.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/TreasureService.h"

namespace brelm {

void TreasureController::GetCnf(std::function<void()> call) {
  if (treasureCnfs) {
    if (call) call();
    return;
  }
  ResManager::Instance().LoadJson<std::vector<TreasureCnf>>(
      "Assets/Config/JsonCnf/activity/Treasure.json",
      [this, call = std::move(call)](const std::vector<TreasureCnf>& rows) {
        treasureCnfs = rows;
        if (call) call();
      },
      ResLoadType::ADDRESS_ABLES);
}

void TreasureController::ShowUIActTreasure() { UIMananger::Instance().ShowByName("UIActTreasure"); }

void TreasureController::JudgeRedDot(std::function<void(bool)> call) {
  auto& user = GameUserService::Instance();
  if (!user.IsLoaded() || user.Lv() < UnlockUtil::UnlockTreasure) {
    if (call) call(false);
    return;
  }
  GetCnf([this, call = std::move(call)] {
    bool dot = false;
    if (!treasureCnfs->empty()) {
      size_t i = static_cast<size_t>(TreasureService::Instance().GetIndex()) % treasureCnfs->size();
      dot = (*treasureCnfs)[i].Price <= 0;
    }
    if (call) call(dot);
  });
}

}  // namespace brelm
