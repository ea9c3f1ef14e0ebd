#pragma once
// The board's root in the level screen: builds one layer per layout layer on a deal, one per
// fixed step, and rebuilds the remaining tiles on a shuffle. Only the active container acts.
#include <memory>

#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "src/level/LevelCnf.h"
#include "src/level/LevelTypeCnf.h"

namespace brelm {

class GameContainer : public engine::Component {
 public:
  static constexpr const char* kName = "GameContainer";

  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<GameContainer>();
  }

  void OnLoad(const std::shared_ptr<LevelTypeCnf>& type, const std::shared_ptr<LevelCnf>& cnf);
  void OnRefresh(const std::shared_ptr<LevelTypeCnf>& type, const std::shared_ptr<LevelCnf>& cnf);
  // True while a build is still placing layers.
  bool Building() const { return engine::IsRunning(build_); }

 protected:
  void Awake() override;

  engine::Routine InitGameLayer(std::shared_ptr<LevelCnf> cnf);
  engine::Routine RefreshGameLayer();
  engine::RoutineId build_;
  engine::RoutineId refresh_;
};

}  // namespace brelm
