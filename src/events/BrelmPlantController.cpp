#include "src/events/BrelmPlantController.h"

#include <algorithm>
#include <utility>

#include "src/app/DebugUtil.h"
#include "src/app/UIMananger.h"
#include "src/app/UnlockUtil.h"
#include "src/data/service/ActiveStateService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/BrelmPlantService.h"
#include "src/data/service/GameUserService.h"
#include "src/events/EventTime.h"

namespace brelm {

void BrelmPlantController::Check(std::function<void(bool)> call) {
  ActiveStateService::Instance().CheckShow(5, [call = std::move(call)](bool shown) {
    if (!shown) {
      if (call) call(false);
      return;
    }
    BrelmPlantService::Instance().Get([call](const BrelmPlant* p) {
      bool ok = p && GameUserService::Instance().Lv() >= UnlockUtil::UnlockPlant &&
                p->GetBox.size() < 3;
      if (call) call(ok);
    });
  });
}

void BrelmPlantController::JudgeIsPop() {
  std::string top = UIMananger::Instance().GetPeekUIPanel();
  DebugUtil::LogWarning("GetPeekUIPanel:" + top);
  if (top != UIMananger::kMainControl) return;
  Check([this](bool ok) {
    if (!ok) return;
    BrelmPlantService::Instance().Get([this](const BrelmPlant* p) {
      if (p && ActivityService::Instance().IsUnlockBrelmPlant()) OpenEndUI();
    });
  });
}

void BrelmPlantController::OpenEndUI() { UIMananger::Instance().ShowByName("UIBrelmPlantStart"); }

void BrelmPlantController::JudgeRedDot(std::function<void(bool)> call) {
  if (GameUserService::Instance().Lv() < UnlockUtil::UnlockPlant) {
    if (call) call(false);
    return;
  }
  BrelmPlantService::Instance().Get([call = std::move(call)](const BrelmPlant* p) {
    if (!p) {
      if (call) call(false);
      return;
    }
    int32_t water = p->TargetNum;
    std::vector<int32_t> got = p->GetBox;
    ActiveStateService::Instance().GetType(5, [call, water, got](const ActiveState* a) {
      bool dot = false;
      if (a && !a->close && EventTime::LeftSeconds(*a) > 0) {
        for (int i = 0; i < 3 && !dot; ++i)
          dot = water >= BoxNum[i] && std::find(got.begin(), got.end(), i) == got.end();
      }
      if (call) call(dot);
    });
  });
}

}  // namespace brelm
