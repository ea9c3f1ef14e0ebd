/*
 * Keeps the list of rewards waiting for the pop-up and the actions to run after it. Callers fill
 * RewardList through the merging or the appending path, then may set a flight target and hit
 * object on the entries present at that moment. Actions collect in RewardCall until ExecuteCall
 * runs them in order.
 */
#include "src/shop/RewardController.h"

#include <utility>

#include "src/app/ObjectUtil.h"
#include "src/app/PosUtil.h"

namespace brelm {

void RewardController::AddRewardList(const PropsClass& props) {
  for (auto& entry : RewardList) {
    if (entry.RewardList.PropsId == props.PropsId) {
      entry.AddRewardNum(props.PropsNum);
      return;
    }
  }
  RewardList.emplace_back(props);
}

// Adds to what is already listed, so a caller that wants only this list calls ClearRewardList
// first.
void RewardController::SetRewardList(const std::vector<PropsClass>& list) {
  for (const auto& props : list) AddRewardList(props);
}

// Touches only entries already in the list; one added afterwards keeps its own target.
void RewardController::SetRewardEndPos(float x, float y) {
  for (auto& entry : RewardList) entry.SetEndPos(x, y);
}

void RewardController::SetHitObject(engine::Handle<engine::GameObject> obj) {
  for (auto& entry : RewardList) entry.SetHitObject(obj);
}

void RewardController::AddToLevelOrHome(const PropsClass& item) {
  PosUtil& p = PosUtil::Instance();
  ObjectUtil& o = ObjectUtil::Instance();
  const std::pair<engine::Vec2, engine::Handle<engine::GameObject>> boosters[] = {
      {p.LevelProps10001, o.LevelProps10001},
      {p.LevelProps10002, o.LevelProps10002},
      {p.LevelProps10003, o.LevelProps10003},
      {p.LevelProps10004, o.LevelProps10004}};
  UIRewardClass entry(item);
  // Turns the id into an index: 10001 gives 0 and 10004 gives 3. 10000 gives -1 and 10005 gives 4,
  // so both fall outside the table and go to the home button with no hit object set.
  const int booster = item.PropsId - 10001;
  if (booster >= 0 && booster < 4) {
    entry.SetEndPos(boosters[booster].first.x, boosters[booster].first.y);
    entry.SetHitObject(boosters[booster].second);
  } else {
    entry.SetEndPos(p.MainDownHomBtn.x, p.MainDownHomBtn.y);
  }
  AddUIRewardClass(entry);
}

void RewardController::AddRewardCall(Action call) {
  // Empty actions are dropped here, which lets ExecuteCall invoke each one without a test and
  // keeps HasRewardCall from reporting an action that does nothing.
  if (call) RewardCall.push_back(std::move(call));
}

void RewardController::ExecuteCall() {
  if (RewardCall.empty()) return;
  // A subscriber added while these run is cleared with them, as one multicast would be.
  std::vector<Action> calls = std::move(RewardCall);
  RewardCall.clear();
  // The loop walks a local list, so an action may call AddRewardCall without disturbing it, and a
  // nested ExecuteCall finds the member empty and returns instead of running the same actions
  // again.
  for (auto& call : calls) call();
  RewardCall.clear();
}

}  // namespace brelm
