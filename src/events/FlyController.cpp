#include "src/events/FlyController.h"

#include "src/Script/UIScript/events/UIActFlyStart.h"
#include "src/app/DebugUtil.h"
#include "src/app/ResManager.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActiveStateService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/FlyService.h"
#include "src/data/service/GameUserService.h"
#include "src/events/EventTime.h"
#include "src/events/ServerEventReward.h"
#include "src/level/LevelController.h"
#include "src/shop/RewardController.h"

namespace brelm {

namespace {
constexpr const char* kRacePanel = "UIActFly";
}

bool FlyController::Running(const ActiveState* state) {
  return state && !state->close && EventTime::LeftSeconds(*state) > 0;
}

bool FlyController::ShouldClaim(const std::vector<Flying>& race, const ActiveState* state) {
  if (race.empty()) return false;
  return race.front().end || (state && !Running(state));
}

const Flying* FlyController::Winner(const std::vector<Flying>& race, int32_t winLv) {
  for (const Flying& f : race)
    if (f.num >= winLv) return &f;
  return nullptr;
}

bool FlyController::EndWorthShowing(const std::vector<Flying>& race) {
  bool moved = false;
  for (const Flying& f : race) moved = moved || f.num >= 1;
  return race.size() >= 5 && moved;
}

void FlyController::Start(const std::vector<std::any>& param) {
  (void)param;
  UIMananger::Instance().ShowByName(kRacePanel);
}

void FlyController::GetFlys(std::function<void(const std::vector<Flying>&)> call) {
  FlyService::Instance().Get(call);
}

void FlyController::GetCnfData(std::function<void()> call, std::function<void()> failed) {
  if (generalRewardCnf) {
    if (call) call();
    return;
  }
  ResManager::Instance().LoadJson<std::vector<GeneralRewardCnf>>(
      kRewardPath,
      [this, call = std::move(call), failed](const std::vector<GeneralRewardCnf>& rows) {
        if (rows.empty()) {
          DebugUtil::LogError("FlyController: the race's reward table is empty");
          if (failed) failed();
          return;
        }
        generalRewardCnf = rows.front();
        if (call) call();
      },
      ResLoadType::ADDRESS_ABLES, [failed] {
        DebugUtil::LogError("FlyController: the race's reward table cannot be read");
        if (failed) failed();
      });
}

void FlyController::FinishReward(const Flying& winner) {
  const bool own = winner.otherId == GameUserService::Instance().Uid();
  ActiveStateService::Instance().GetType(kType, [this, own](const ActiveState* a) {
    const bool running = Running(a);
    auto& ui = UIMananger::Instance();
    if (!own) {
      if (!running) {
        ui.HideByName(kRacePanel);
        return;
      }
      ui.ShowByName(UIActFlyStart::kName, [](UIPanel*) { UIMananger::Instance().HideByName(kRacePanel); });
      return;
    }
    // The race panel loaded the table before it claimed, so this pays at once.
    GetCnfData([this, running] {
      RewardController::Instance().ClearRewardList();
      std::vector<PropsClass> items = generalRewardCnf->PropsClass.value_or(std::vector<PropsClass>{});
      ServerEventReward::Grant(items, kCoinReason);
      ServerEventReward::Push({true, true});
      ServerEventReward::Show(
          [running] {
            if (running) UIMananger::Instance().ShowByName(UIActFlyStart::kName);
          },
          kRacePanel);
    });
  });
}

void FlyController::OnClickDetails() { UIMananger::Instance().ShowByName(UIActFlyStart::kName); }

void FlyController::OnClickFlyClose() { UIMananger::Instance().HideByName(kRacePanel); }

void FlyController::OnClickStart() {
  ActiveStateService::Instance().GetType(kType, [this](const ActiveState* a) {
    if (Running(a)) {
      std::function<void()> close = [] {
        UIMananger::Instance().HideByName(UIActFlyStart::kName);
        UIMananger::Instance().HideByName(kRacePanel);
      };
      LevelController::Instance().Start({std::any(close)});
      return;
    }
    UIMananger::Instance().HideByName(UIActFlyStart::kName);
    Start({});
  });
}

void FlyController::JudgeIsPop() {
  std::string top = UIMananger::Instance().GetPeekUIPanel();
  DebugUtil::LogWarning("GetPeekUIPanel Fly:" + top);
  if (top != UIMananger::kMainControl) return;
  FlyService::Instance().Get([this](const std::vector<Flying>& list) {
    if (EndWorthShowing(list) && ActivityService::Instance().IsUnlockFlyAct()) OpenEndUI();
  });
}

void FlyController::OpenEndUI() { UIMananger::Instance().ShowByName(UIActFlyStart::kName); }

}  // namespace brelm
