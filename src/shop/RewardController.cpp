#include "src/shop/RewardController.h"

#include <utility>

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
