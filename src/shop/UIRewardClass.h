#pragma once
// One pending reward of the reward pop-up: the item, where it flies and what it pulses on
// arrival. It keeps its own copy of the item, so merging counts never touches a table row.
#include "engine/core/core.h"
#include "src/Script/Config/model/PropsClass.h"

namespace brelm {

class UIRewardClass {
 public:
  PropsClass RewardList;
  // Design units from the screen centre; (0, 0) flies to the middle of the screen.
  engine::Vec2 RewardEndPos{0.0f, 0.0f};
  engine::Handle<engine::GameObject> HitObject;

  UIRewardClass() = default;
  explicit UIRewardClass(const PropsClass& props) { SetRewardList(props); }

  void SetRewardList(const PropsClass& props);
  void AddRewardNum(int num) { RewardList.PropsNum += num; }
  void SetEndPos(float x, float y) { RewardEndPos = {x, y}; }
  void SetHitObject(engine::Handle<engine::GameObject> obj) { HitObject = obj; }
};

}  // namespace brelm
