#include "src/events/RoadRaceController.h"

#include <algorithm>
#include <utility>

#include "src/Script/UIScript/events/UIRoadRaceStart.h"
#include "src/app/DebugUtil.h"
#include "src/app/UIMananger.h"
#include "src/app/UnlockUtil.h"
#include "src/data/service/ActiveStateService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/RoadRaceService.h"
#include "src/events/HomeActController.h"

namespace brelm {

void RoadRaceController::CheckReceive(std::function<void(bool)> call) {
  RoadRaceService::Instance().Get([call = std::move(call)](const RoadRace* r) {
    bool ok = r && GameUserService::Instance().Lv() >= UnlockUtil::UnlockRoad &&
              r->receiveBox().size() < 3;
    if (call) call(ok);
  });
}

void RoadRaceController::JudgeIsPop() {
  std::string top = UIMananger::Instance().GetPeekUIPanel();
  DebugUtil::LogWarning("GetPeekUIPanel Road:" + top);
  if (top != UIMananger::kMainControl) return;
  CheckReceive([this](bool ok) {
    if (!ok) return;
    RoadRaceService::Instance().Get([this](const RoadRace* r) {
      if (r && ActivityService::Instance().IsUnlockRoad()) OpenEndUI();
    });
  });
}

void RoadRaceController::OpenEndUI() {
  if (GameUserService::Instance().TeamId() != 0) {
    UIMananger::Instance().ShowByName(UIRoadRaceStart::kName, {}, {std::any(1)});
    return;
  }
  HomeActController::Instance().RefreshHomeBtn();
  DebugUtil::LogWarning("没有加入公会，不打开公路赛结束界面");
}

void RoadRaceController::JudgeRedDot(std::function<void(bool)> call) {
  auto& user = GameUserService::Instance();
  if (user.Lv() < UnlockUtil::UnlockRoad || user.TeamId() == 0) {
    if (call) call(false);
    return;
  }
  ActiveStateService::Instance().CheckShow(4, [call](bool shown) {
    if (!shown) {
      if (call) call(false);
      return;
    }
    RoadRaceService::Instance().Get([call](const RoadRace* own) {
      if (!own) {
        if (call) call(false);
        return;
      }
      std::vector<int32_t> claimed = own->receiveBox();
      RoadRaceService::Instance().GetRank([call, claimed](const std::vector<RoadRace>& team) {
        int64_t total = 0;
        for (const auto& e : team) total += e.num;
        bool dot = false;
        for (int i = 0; i < 3 && !dot; ++i)
          dot = total >= BoxNum[i] &&
                std::find(claimed.begin(), claimed.end(), i) == claimed.end();
        if (call) call(dot);
      });
    });
  });
}

}  // namespace brelm
