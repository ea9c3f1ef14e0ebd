#pragma once
// The pending reward list that the reward pop-up shows, and the one continuation it runs after
// the first item lands. It shows what callers granted; it grants nothing itself.
#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "src/Script/Config/model/PropsClass.h"
#include "src/app/BaseController.h"
#include "src/shop/UIRewardClass.h"

namespace brelm {

class RewardController : public BaseController<RewardController> {
 public:
  using Action = std::function<void()>;

  std::vector<UIRewardClass> RewardList;
  // Subscribers in the order they were added; empty means none.
  std::vector<Action> RewardCall;

  void ClearRewardList() { RewardList.clear(); }
  // Merges into the first entry of the same item id, else appends a copy.
  void AddRewardList(const PropsClass& props);
  void SetRewardList(const std::vector<PropsClass>& list);
  // Appends as given, never merges.
  void AddUIRewardClass(const UIRewardClass& entry) { RewardList.push_back(entry); }
  // Lists `item` to fly to its booster's button on the level screen and strike it (10001 to
  // 10004), anything else to the home button.
  void AddToLevelOrHome(const PropsClass& item);
  void SetRewardEndPos(float x, float y);
  void SetRewardEndPos(engine::Vec2 p) { SetRewardEndPos(p.x, p.y); }
  void SetHitObject(engine::Handle<engine::GameObject> obj);
  void AddRewardCall(Action call);
  // Runs the stored continuation once and forgets it; a subscriber added meanwhile goes too.
  void ExecuteCall();
  bool HasRewardCall() const { return !RewardCall.empty(); }

 private:
  friend class Singleton<RewardController>;
  RewardController() = default;
};

}  // namespace brelm
