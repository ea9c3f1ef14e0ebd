/*
 * Gathers the event items a level can earn and, after a win, reports and credits them. The
 * gathering is a chain of callbacks: the collection target is added at once, then the plant check
 * runs and hands on to the road race check, which calls the caller back. The links share one list,
 * so the ids come out in that order. Reporting and local crediting are separate calls that both
 * start from the finished level's MatchClearNum.
 */
#include "src/events/ActivityController.h"

#include <memory>
#include <string>
#include <utility>

#include "src/app/DebugUtil.h"
#include "src/app/UnlockUtil.h"
#include "src/data/service/ActiveStateService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/BrelmPlantService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/LevelService.h"
#include "src/data/service/PassService.h"
#include "src/data/service/RoadRaceService.h"
#include "src/events/CollectController.h"
#include "src/events/EventTime.h"
#include "src/events/PassportController.h"
#include "src/level/LevelFinishController.h"

namespace brelm {

namespace {

using Ids = std::shared_ptr<std::vector<int32_t>>;
using IdsCall = std::function<void(const std::vector<int32_t>&)>;

bool Running(const ActiveState* a) { return a && !a->close && EventTime::LeftSeconds(*a) > 0; }

// Every box claimed means the event has nothing more to earn in a level.
constexpr size_t kBoxes = 3;

// Last link of the chain, so each branch ends by calling back, even when the road race adds
// nothing.
void AddRoad(const Ids& ids, const IdsCall& call) {
  ActiveStateService::Instance().GetType(4, [ids, call](const ActiveState* a) {
    if (!Running(a) || !ActivityService::Instance().IsUnlockRoad()) {
      if (call) call(*ids);
      return;
    }
    RoadRaceService::Instance().Get([ids, call](const RoadRace* r) {
      if (r && r->receiveBox().size() < kBoxes &&
          GameUserService::Instance().Lv() >= UnlockUtil::UnlockRoad)
        ids->push_back(ActivityController::RoadItemID);
      if (call) call(*ids);
    });
  });
}

// Each branch goes on to AddRoad instead of calling back itself; a closed or missing plant event
// must not keep the road race from being checked.
void AddPlant(const Ids& ids, const IdsCall& call) {
  ActiveStateService::Instance().GetType(5, [ids, call](const ActiveState* a) {
    if (!Running(a)) return AddRoad(ids, call);
    BrelmPlantService::Instance().Get([ids, call](const BrelmPlant* p) {
      if (p && p->GetBox.size() < kBoxes &&
          GameUserService::Instance().Lv() >= UnlockUtil::UnlockPlant)
        ids->push_back(ActivityController::PlantItemID);
      AddRoad(ids, call);
    });
  });
}

}  // namespace

void ActivityController::GetActivityID(std::function<void(const std::vector<int32_t>&)> call) {
  // Each request keeps its own list, so two overlapping ones never mix.
  auto ids = std::make_shared<std::vector<int32_t>>();
  // A target of 0 means no collection item. With target 7 and both events open to the player, the
  // list ends as 7, 20000, 20001.
  int32_t target = CollectController::Instance().TargetID;
  if (ActivityService::Instance().IsUnlockCollect() && target != 0) ids->push_back(target);
  AddPlant(ids, call);
}

void ActivityController::LevelEndAddData() {
  int num = LevelFinishController::Instance().MatchClearNum;
  DebugUtil::LogWarning("已经完成消除对数:" + std::to_string(num));
  LevelService::Instance().GameWin(num, nullptr);
}

void ActivityController::AddLocalData() {
  auto& finish = LevelFinishController::Instance();
  int num = finish.MatchClearNum;
  DebugUtil::LogWarning("本地 已经完成消除对数:" + std::to_string(num));
  auto& act = ActivityService::Instance();
  if (act.IsUnlockPassport() && PassService::Instance().IntervalTime() < 0) {
    DebugUtil::LogWarning("添加通行证钥匙数:1");
    PassportController::Instance().AddTaskNum();
  }
  if (act.IsUnlockCollect()) {
    // The amount credited is what GetCollectNum makes of the cleared number, not MatchClearNum
    // taken directly.
    int n = finish.GetCollectNum(num);
    DebugUtil::LogWarning("添加收集数:" + std::to_string(n));
    auto& collect = CollectController::Instance();
    collect.AddCollectID(collect.TargetID, n);
  }
}

}  // namespace brelm
