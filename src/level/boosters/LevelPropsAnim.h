#pragma once
// The colour ball on the level screen: an opening with an explosion, then one glowing ball per
// chosen tile, launched one after another; each tile is cleared through the tray just after its
// ball lands, and when all are cleared the effect shrinks away and runs its end action once.
//
// Objects found by name under the effect: "Icon", "Lizi" with its ball template "LiziItem"
// (carrying a particle system "ParticleSystem10004") and the shatter template "zakai_diaoluo".
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/loop/loop.h"

namespace brelm {

class GameItem;

class LevelPropsAnim : public engine::Component {
 public:
  static constexpr const char* kName = "LevelPropsAnim";
  static constexpr const char* kExplosionPath = "Assets/OtherPrefab/LevelPropsLizi/PropsBZSK10004";
  static constexpr const char* kTrailPath = "Assets/OtherPrefab/LevelPropsLizi/PropsMove10004";

  engine::Handle<engine::GameObject> LevelObj;
  std::vector<engine::Handle<brelm::GameItem>> GameItem;
  engine::Handle<engine::GameObject> StartParent;
  engine::Handle<engine::GameObject> LiziParent;
  engine::Handle<engine::GameObject> LiziItemParent;
  engine::Handle<engine::GameObject> ItemSuiKai;
  std::function<void()> EndAction;

  std::string TypeName() const override { return kName; }
  void PlayPropsAnim(engine::GameObject* levelObj, const std::vector<brelm::GameItem*>& tiles,
                     std::function<void()> endAction);

  // Seconds a ball flies over d design units.
  static float FlightTime(float d);

 private:
  engine::Routine Launch();
  void Send(engine::GameObject* ball, brelm::GameItem* tile);
  void Cleared();
  void End();
  int left_ = 0;
};

}  // namespace brelm
