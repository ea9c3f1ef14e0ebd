/*
 * Ties the win panel, the reward counters and the win-count bar to factories under their own
 * names.
 */
#include "src/Script/UIScript/level/RegisterWinTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/Script/UIScript/level/LevelReward.h"
#include "src/Script/UIScript/level/LvWinGift.h"
#include "src/Script/UIScript/level/UIGameWin.h"

namespace brelm {

// A factory hands over ownership of each component through the unique_ptr it returns.
void RegisterWinTypes() {
  auto& reg = engine::ComponentRegistry::Get();
  reg.Register(UIGameWin::kName, [] { return std::make_unique<UIGameWin>(); });
  reg.Register(LevelReward::kName, [] { return std::make_unique<LevelReward>(); });
  reg.Register(LvWinGift::kName, [] { return std::make_unique<LvWinGift>(); });
}

}  // namespace brelm
