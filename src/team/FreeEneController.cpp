#include "src/team/FreeEneController.h"

#include <any>

#include "engine/platform/log.h"
#include "src/Script/UIScript/team/UIFreeEnergy.h"
#include "src/app/ComUtil.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/FreeEneService.h"
#include "src/data/service/GameUserService.h"
#include "src/ui/SCUtil.h"
#include "src/ui/SrcollRectUpdata.h"

namespace brelm {

void FreeEneController::Get(const std::function<void(const std::vector<FreeEne>&)>& call) {
  FreeEneService::Instance().Get(call);
}

void FreeEneController::OnClickJoin() {
  UIMananger::Instance().Hide<UIFreeEnergy>();
  SrcollRectUpdata* bar = SCUtil::srcollRectUpdata.Get();
  if (!bar) {
    engine::Log::Warning("FreeEneController: the pager's tab bar is not up; no page turn");
    return;
  }
  bar->SetPageIndex(kTeamPage);
}

void FreeEneController::OnRequestEnergy() {
  OnClickJoin();
  if (SetUnionShowIndex) {
    SetUnionShowIndex(kChatView);
  } else {
    engine::Log::Warning("FreeEneController: the team page is not up; it stays on its own view");
  }
}

bool FreeEneController::EnergyCanRise() {
  if (TimeUtil::IsFreePhy) {
    ComUtil::Tips("无限体力中", 1);
    return false;
  }
  if (GameUserService::Instance().Energy() >= TimeUtil::MaxPhyNum) {
    ComUtil::Tips("体力已满", 1);
    return false;
  }
  return true;
}

void FreeEneController::OnClickBuyEnergy() {
  UIMananger::Instance().ShowByName("UIPropsPurchase", {}, {std::any(kEnergyId)});
}

}  // namespace brelm
