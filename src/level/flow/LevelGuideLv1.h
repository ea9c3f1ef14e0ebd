#pragma once
// The first-level tutorial overlay. (Its steps and screen objects build on this; the level code
// reaches it through ScriptUtil::LevelGuideLv1 only while the player is on level 1.)
#include <string>

#include "engine/core/core.h"

namespace brelm {

class GameItem;

class LevelGuideLv1 : public engine::Component {
 public:
  static constexpr const char* kName = "LevelGuideLv1";

  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<LevelGuideLv1>();
  }

  void RestoreCanvas(int type) { (void)type; ++restores_; }
  void JudgeItem50(GameItem* item) { (void)item; }
  void JudgeAllItem50() {}
  void JudgeItem70(GameItem* item) { (void)item; }
  int Restores() const { return restores_; }

 private:
  int restores_ = 0;
};

}  // namespace brelm
