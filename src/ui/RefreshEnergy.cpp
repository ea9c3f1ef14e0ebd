/*
 * Shows the energy state by polling the static texts and icon path of TimeUtil. Awake finds the
 * parts and writes a first number, then OnEnable starts a loop that copies the current values into
 * whichever parts exist.
 */
#include "src/ui/RefreshEnergy.h"

#include "src/app/GameObjectSp.h"
#include "src/app/TimeUtil.h"
#include "src/data/service/GameUserService.h"

namespace brelm {

void RefreshEnergy::Awake() {
  engine::GameObject* obj = gameObject();
  NumText = GameObjectSp::Find<engine::Text>(obj, "NumText");
  EnergyTime = GameObjectSp::Find<engine::Text>(obj, "EnergyTime");
  EnergyIcon = GameObjectSp::Find<engine::Image>(obj, "EnergyIcon");
  NumDownObj = GameObjectSp::FindGameObject(obj, "NumDown");
  NumDownText = GameObjectSp::Find<engine::Text>(obj, "NumDownText");
  auto& user = GameUserService::Instance();
  if (NumText) NumText->SetText(std::to_string(user.Energy()));
  // The poll keeps the texts; the event is only listened to.
  token_ = user.OnEnergyChange.Add([](int) {});
}

void RefreshEnergy::OnDestroy() {
  if (token_) GameUserService::Instance().OnEnergyChange.Remove(token_);
}

void RefreshEnergy::OnEnable() {
  // Ends an earlier loop first, so that enabling again never leaves two polls running.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, Poll());
}

void RefreshEnergy::Refresh(int count) { (void)count; }

engine::Routine RefreshEnergy::Poll() {
  for (;;) {
    // Polls before the first wait, so a counter just shown is not stale for half a second.
    PollOnce();
    co_await engine::WaitForSeconds{kPollSeconds};
  }
}

void RefreshEnergy::PollOnce() {
  // IconPath remembers the last path applied, so the sprite is set only when the path changes.
  if (IconPath != TimeUtil::PhyIconPath) {
    IconPath = TimeUtil::PhyIconPath;
    if (EnergyIcon) GameObjectSp::SetSprite(EnergyIcon.Get(), IconPath);
  }
  bool unlimited = IconPath == TimeUtil::kEnergyIconFree;
  if (NumDownObj) {
    if (unlimited) {
      if (!NumDownObj->activeSelf()) NumDownObj->SetActive(true);
      // The badge carries the user's own energy count, while NumText below takes the timer's text.
      if (NumDownText) NumDownText->SetText(std::to_string(GameUserService::Instance().Energy()));
    } else if (NumDownObj->activeSelf()) {
      NumDownObj->SetActive(false);
    }
  }
  if (NumText) NumText->SetText(TimeUtil::PhysicalNum);
  if (EnergyTime) EnergyTime->SetText(TimeUtil::PhysicalTime);
}

}  // namespace brelm
