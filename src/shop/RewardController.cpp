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

void RewardController::SetRewardList(const std::vector<PropsClass>& list) {
  for (const auto& props : list) AddRewardList(props);
}

void RewardController::SetRewardEndPos(float x, float y) {
  for (auto& entry : RewardList) entry.SetEndPos(x, y);
}

void RewardController::SetHitObject(engine::Handle<engine::GameObject> obj) {
  for (auto& entry : RewardList) entry.SetHitObject(obj);
}

void RewardController::AddToLevelOrHome(const PropsClass& item) {
  PosUtil& p = PosUtil::Instance();
  ObjectUtil& o = ObjectUtil::Instance();
  UIRewardClass entry(item);
  switch (item.PropsId) {
    case 10001:
      entry.SetEndPos(p.LevelProps10001.x, p.LevelProps10001.y),
          entry.SetHitObject(o.LevelProps10001);
      break;
    case 10002:
      entry.SetEndPos(p.LevelProps10002.x, p.LevelProps10002.y),
          entry.SetHitObject(o.LevelProps10002);
      break;
    case 10003:
      entry.SetEndPos(p.LevelProps10003.x, p.LevelProps10003.y),
          entry.SetHitObject(o.LevelProps10003);
      break;
    case 10004:
      entry.SetEndPos(p.LevelProps10004.x, p.LevelProps10004.y),
          entry.SetHitObject(o.LevelProps10004);
      break;
    default:
      entry.SetEndPos(p.MainDownHomBtn.x, p.MainDownHomBtn.y);
      break;
  }
  AddUIRewardClass(entry);
}

void RewardController::AddRewardCall(Action call) {
  if (call) RewardCall.push_back(std::move(call));
}

void RewardController::ExecuteCall() {
  if (RewardCall.empty()) return;
  // A subscriber added while these run is cleared with them, as one multicast would be.
  std::vector<Action> calls = std::move(RewardCall);
  RewardCall.clear();
  for (auto& call : calls) call();
  RewardCall.clear();
}

}  // namespace brelm
