#pragma once
// Static references to a few live screens, each set by the component itself when it starts or is
// shown (empty otherwise). Controllers reach those screens through them.
#include "engine/core/core.h"
#include "src/app/Singleton.h"

namespace brelm {

class LevelReward;
class UIShop;
class UITeams;
class UIMainControl;
class LevelGuideLv1;

class ScriptUtil : public Singleton<ScriptUtil> {
 public:
  inline static engine::Handle<brelm::LevelReward> LevelReward;
  inline static engine::Handle<brelm::UIShop> UIShop;
  inline static engine::Handle<brelm::UITeams> UITeams;
  inline static engine::Handle<brelm::UIMainControl> UIMainControl;
  inline static engine::Handle<brelm::LevelGuideLv1> LevelGuideLv1;
};

}  // namespace brelm
