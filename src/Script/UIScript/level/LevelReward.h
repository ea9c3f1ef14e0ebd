#pragma once
// The level screen's live-event counters: how much the collection event, the plant event and the
// road race will gain from this level. Rebuilt at every level start, raised after every cleared
// triple, and each gain flies an icon from the board to its counter. The fail chain reads the
// amounts to show what a give-up would lose.
//
// Template fields: "Items" (objects; row 0 carries its icon on its own Image, the others on a
// child Image "Icon"; each has a child Text "NumText"), "CollectItem" (object), "CollNum" (Text),
// "GetAnimObj" (object).
#include <deque>
#include <functional>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/text.h"

namespace brelm {

struct RewardData {
  int index = 0;  // position in the reward list
  int Num = 0;    // gained since the last display
};

class LevelReward : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "LevelReward";
  static constexpr int kPlantId = 20000;
  static constexpr int kRoadId = 20001;

  std::vector<engine::Handle<engine::GameObject>> Items;
  engine::Handle<engine::GameObject> CollectItem;
  engine::Handle<engine::Text> CollNum;
  engine::Handle<engine::GameObject> GetAnimObj;
  std::vector<int> RewardID;
  std::vector<int> RewardNum;
  std::deque<RewardData> rewardDatas;
  engine::Vec2 StartV{0, 0};

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnLevelReward();
  void RefreshReward();
  void ResetDefault(std::function<void()> done);
  void MainResetDefault(std::function<void()> done);
  void PlayAnim(int index, int num);
  void SaveKingResetDefault(std::function<void()> done);

  // Every id of the list that is not a plant or road-race item is the collection target.
  static bool IsCollect(int id) { return id != kPlantId && id != kRoadId; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine FlyRoutine();
  engine::RoutineId fly_;  // flies the queued gains; ends when the queue is empty
  int generation_ = 0;  // a rebuild drops late deliveries of an earlier one
};

}  // namespace brelm
